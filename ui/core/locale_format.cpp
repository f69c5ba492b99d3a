/*
 * Turns calendar days, relative offsets and fractions into text in the conventions of a given
 * locale, using ICU. The four date functions differ only in the skeleton they hand to formatDay,
 * which gets a formatter from dateFormat and feeds it a UTC timestamp. Relative times and
 * percentages keep their own per-thread caches, keyed by locale alone. When ICU fails to build a
 * formatter, callers get plain locale-neutral text instead, and nothing is cached, so the next
 * call tries again.
 */
#include "locale_format.h"

#include "icu_text.h"

#include <cmath>
#include <map>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/numfmt.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <utility>

namespace lonta::locale_format {

namespace {

using icu_text::fromIcu;

// ICU formatters are costly to build and not meant to be shared across
// threads, so each thread keeps its own, one per locale and pattern.
template <typename Formatter> using Cache = std::map<std::pair<QString, QString>, std::unique_ptr<Formatter>>;

// Returns null when ICU cannot supply a pattern or formatter. Otherwise the pointer belongs to
// this thread's cache: callers must not delete it or pass it to another thread.
icu::DateFormat* dateFormat(const QString& locale, const char16_t* skeleton)
{
    thread_local Cache<icu::DateFormat> cache;
    const auto key = std::make_pair(locale, QString::fromUtf16(skeleton));
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second.get();

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc = icu_text::locale(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(loc, status));
    std::unique_ptr<icu::DateFormat> format;
    if (U_SUCCESS(status)) {
        // A skeleton names only the wanted fields and their widths; the generator picks their
        // order and punctuation for the locale.
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
        if (U_SUCCESS(status))
            format = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
    }
    if (U_FAILURE(status) || !format)
        return nullptr;
    // Days are placed at UTC midnight and formatted in UTC, so no offset of
    // the local zone can move them to the day before.
    format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    return cache.emplace(key, std::move(format)).first->second.get();
}

// An invalid day gives an empty string, and a missing formatter gives the ISO form, such as
// 2025-03-05.
QString formatDay(QDate day, const QString& locale, const char16_t* skeleton)
{
    if (!day.isValid())
        return QString();
    icu::DateFormat* format = dateFormat(locale, skeleton);
    if (!format)
        return day.toString(Qt::ISODate);
    // UDate is a double counting milliseconds from the start of 1970 in UTC: 2 January 1970 is 1
    // day, so 86400000. Earlier days come out negative.
    const UDate at = static_cast<UDate>(QDate(1970, 1, 1).daysTo(day)) * U_MILLIS_PER_DAY;
    icu::UnicodeString out;
    format->format(at, out);
    return fromIcu(out);
}

} // namespace

QString longDate(QDate day, const QString& locale)
{
    return formatDay(day, locale, u"yMMMMd");
}

QString shortDate(QDate day, const QString& locale)
{
    return formatDay(day, locale, u"MMMd");
}

QString shortMonth(QDate day, const QString& locale)
{
    return formatDay(day, locale, u"MMM");
}

QString longMonth(QDate day, const QString& locale)
{
    // Four Ms ask for the full month name, three for the abbreviated one.
    return formatDay(day, locale, u"yMMMM");
}

QString relativeTime(int offset, TimeUnit unit, const QString& locale)
{
    thread_local std::map<QString, std::unique_ptr<icu::RelativeDateTimeFormatter>> cache;
    auto it = cache.find(locale);
    if (it == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
            icu_text::locale(locale), nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
        // Without a formatter the bare signed offset is shown, so the unit is lost: -3 days reads
        // "-3".
        if (U_FAILURE(status))
            return QString::number(offset);
        it = cache.emplace(locale, std::move(formatter)).first;
    }
    URelativeDateTimeUnit icuUnit = UDAT_REL_UNIT_DAY;
    switch (unit) {
    case TimeUnit::Day:
        icuUnit = UDAT_REL_UNIT_DAY;
        break;
    case TimeUnit::Month:
        icuUnit = UDAT_REL_UNIT_MONTH;
        break;
    case TimeUnit::Year:
        icuUnit = UDAT_REL_UNIT_YEAR;
        break;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    // format() picks words where the locale has them, so -1 with Day gives "yesterday" in English;
    // formatNumeric() would give "1 day ago".
    it->second->format(static_cast<double>(offset), icuUnit, out, status);
    if (U_FAILURE(status))
        return QString::number(offset);
    return fromIcu(out);
}

QString percent(double fraction, const QString& locale)
{
    thread_local std::map<QString, std::unique_ptr<icu::NumberFormat>> cache;
    auto it = cache.find(locale);
    if (it == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createPercentInstance(icu_text::locale(locale), status));
        if (U_FAILURE(status) || !format)
            return QString::number(std::round(fraction * 100)) + QLatin1Char('%');
        format->setMinimumFractionDigits(0);
        format->setMaximumFractionDigits(0);
        // ICU rounds halves to even by default, which would turn 0.125 into 12%; this mode gives
        // 13%, as std::round does in the fallback above.
        format->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
        it = cache.emplace(locale, std::move(format)).first;
    }
    icu::UnicodeString out;
    // The percent formatter multiplies by 100 itself, so the fraction goes in unscaled.
    it->second->format(fraction, out);
    return fromIcu(out);
}

} // namespace lonta::locale_format
