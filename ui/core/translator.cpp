#include "translator.h"

#include "catalogue.h"
#include "clock.h"
#include "collation.h"
#include "day_string.h"
#include "locale_format.h"
#include "text_case.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <atomic>
#include <cmath>
#include <optional>

namespace lonta {
namespace Translator {

namespace {

Q_LOGGING_CATEGORY(lcTranslator, "lonta.translator")

const QString kTurkish = QStringLiteral("tr");
const QString kEnglish = QStringLiteral("en");
const QString kDash = QStringLiteral("—");

enum Language : int { Unset = -1, Turkish = 0, English = 1 };
enum class Format : int { Long, Dmy, Mdy, Ymd };

std::atomic<int> g_language{Unset};
std::atomic<int> g_dateFormat{static_cast<int>(Format::Long)};

const Catalogue& builtIn(Language language)
{
    static const auto load = [](const QString& path) {
        QString error;
        std::optional<Catalogue> catalogue = Catalogue::fromFile(path, &error);
        if (!catalogue) {
            qCCritical(lcTranslator) << "cannot read catalogue" << path << error;
            return Catalogue();
        }
        return *catalogue;
    };
    static const Catalogue turkish = load(QStringLiteral(":/i18n/tr.json"));
    static const Catalogue english = load(QStringLiteral(":/i18n/en.json"));
    return language == English ? english : turkish;
}

std::optional<Language> languageOf(const QString& code)
{
    if (code == kTurkish)
        return Turkish;
    if (code == kEnglish)
        return English;
    return std::nullopt;
}

Language current()
{
    int value = g_language.load();
    if (value == Unset) {
        const int detected = detectLanguage() == kTurkish ? Turkish : English;
        // Another thread may have set the language meanwhile; keep its choice.
        g_language.compare_exchange_strong(value, detected);
        value = g_language.load();
    }
    return static_cast<Language>(value);
}

QString codeOf(Language language)
{
    return language == English ? kEnglish : kTurkish;
}

std::optional<QString> findWithFallback(
    const Catalogue& catalogue, const Catalogue& fallback, const QString& key)
{
    if (auto text = catalogue.find(key))
        return text;
    if (&fallback != &catalogue)
        return fallback.find(key);
    return std::nullopt;
}

std::optional<QString> findWithFallback(Language language, const QString& key)
{
    return findWithFallback(builtIn(language), builtIn(Turkish), key);
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString plainNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString plainText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QString::number(value.toULongLong());
    default:
        if (isNumber(value))
            return QString::number(value.toLongLong());
        return value.toString();
    }
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

Format formatOf(const QString& format)
{
    if (format == QLatin1String("dmy"))
        return Format::Dmy;
    if (format == QLatin1String("mdy"))
        return Format::Mdy;
    if (format == QLatin1String("ymd"))
        return Format::Ymd;
    return Format::Long;
}

QString nameOf(Format format)
{
    switch (format) {
    case Format::Dmy:
        return QStringLiteral("dmy");
    case Format::Mdy:
        return QStringLiteral("mdy");
    case Format::Ymd:
        return QStringLiteral("ymd");
    case Format::Long:
        break;
    }
    return QStringLiteral("long");
}

QString formatDateAs(const QString& day, Format format)
{
    if (day.isEmpty())
        return kDash;
    if (format == Format::Ymd)
        return day;
    const QDate date = dayFromString(day);
    if (!date.isValid())
        return day;
    switch (format) {
    case Format::Dmy:
        return twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month()) + QLatin1Char('/')
            + QString::number(date.year());
    case Format::Mdy:
        return twoDigits(date.month()) + QLatin1Char('/') + twoDigits(date.day()) + QLatin1Char('/')
            + QString::number(date.year());
    case Format::Long:
    case Format::Ymd:
        break;
    }
    return locale_format::longDate(date, currentLocale());
}

} // namespace

QString detectLanguage(const QStringList& preferred)
{
    for (const QString& entry : preferred) {
        const QString lower = entry.toLower();
        qsizetype end = lower.indexOf(QLatin1Char('-'));
        // Some systems write locales with "_" (tr_TR); read those alike.
        const qsizetype underscore = lower.indexOf(QLatin1Char('_'));
        if (underscore >= 0 && (end < 0 || underscore < end))
            end = underscore;
        const QString language = end < 0 ? lower : lower.left(end);
        if (language == kTurkish || language == kEnglish)
            return language;
    }
    return kEnglish;
}

QString detectLanguage()
{
    const QLocale system = QLocale::system();
    QStringList preferred = system.uiLanguages();
    preferred.append(system.bcp47Name());
    return detectLanguage(preferred);
}

QString resolveLanguage(const QString& setting)
{
    if (languageOf(setting))
        return setting;
    return detectLanguage();
}

void setLanguage(const QString& language)
{
    const std::optional<Language> chosen = languageOf(language);
    if (!chosen) {
        qCWarning(lcTranslator) << "unknown language" << language;
        return;
    }
    const int previous = g_language.exchange(*chosen);

    const QLocale locale(localeFor(language));
    if (QLocale() != locale)
        QLocale::setDefault(locale);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->setLayoutDirection(locale.textDirection());

    if (previous != *chosen)
        emit notifier()->languageChanged(language);
}

QString currentLanguage()
{
    return codeOf(current());
}

QString localeFor(const QString& language)
{
    return language == kEnglish ? QStringLiteral("en-US") : QStringLiteral("tr-TR");
}

QString currentLocale()
{
    return localeFor(currentLanguage());
}

QList<LanguageOption> languages()
{
    return {{kTurkish, QStringLiteral("Türkçe")}, {kEnglish, QStringLiteral("English")}};
}

QString languageLabel(const QString& language)
{
    for (const LanguageOption& option : languages()) {
        if (option.code == language)
            return option.label;
    }
    return language;
}

QString translateFrom(
    const Catalogue& catalogue, const Catalogue& fallback, const QString& key, const QVariantMap& params)
{
    std::optional<QString> text;
    const auto count = params.constFind(QStringLiteral("count"));
    if (count != params.constEnd() && isNumber(*count)) {
        // Plural forms come from the current language only: a Turkish form
        // in an English sentence would read worse than the plain English key.
        const QString suffix = count->toDouble() == 1 ? QStringLiteral("_one") : QStringLiteral("_other");
        text = catalogue.find(key + suffix);
    }
    if (!text)
        text = findWithFallback(catalogue, fallback, key);
    if (!text)
        return key;
    return params.isEmpty() ? *text : fillPlaceholders(*text, params);
}

QString translate(const QString& key, const QVariantMap& params)
{
    return translateFrom(builtIn(current()), builtIn(Turkish), key, params);
}

QString translateIn(const QString& language, const QString& key, const QVariantMap& params)
{
    return translateFrom(builtIn(languageOf(language).value_or(Turkish)), builtIn(Turkish), key, params);
}

QString fillPlaceholders(const QString& text, const QVariantMap& params)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), i);
        if (open < 0)
            break;
        qsizetype end = open + 1;
        while (end < text.size() && isNameChar(text.at(end)))
            ++end;
        out.append(QStringView(text).mid(i, open - i));
        if (end < text.size() && text.at(end) == QLatin1Char('}') && end > open + 1) {
            const auto value = params.constFind(text.mid(open + 1, end - open - 1));
            if (value != params.constEnd()) {
                out.append(plainText(*value));
                i = end + 1;
                continue;
            }
        }
        // Not a placeholder we fill: keep the brace and read on after it.
        out.append(QLatin1Char('{'));
        i = open + 1;
    }
    out.append(QStringView(text).mid(i));
    return out;
}

QString lookupText(const QString& key)
{
    return findWithFallback(current(), key).value_or(key);
}

QString lookupText(const QString& key, const QString& fallback)
{
    return findWithFallback(current(), key).value_or(fallback);
}

QString lookupTextIn(const QString& language, const QString& key)
{
    return findWithFallback(languageOf(language).value_or(Turkish), key).value_or(key);
}

void setDateFormat(const QString& format)
{
    const int chosen = static_cast<int>(formatOf(format));
    if (g_dateFormat.exchange(chosen) != chosen)
        emit notifier()->dateFormatChanged(nameOf(static_cast<Format>(chosen)));
}

QString dateFormat()
{
    return nameOf(static_cast<Format>(g_dateFormat.load()));
}

QString formatDate(const QString& day)
{
    return formatDateAs(day, static_cast<Format>(g_dateFormat.load()));
}

QString formatDate(const QString& day, const QString& format)
{
    return formatDateAs(day, format.isEmpty() ? static_cast<Format>(g_dateFormat.load()) : formatOf(format));
}

QString formatShortDate(const QString& day)
{
    if (day.isEmpty())
        return kDash;
    const QDate date = dayFromString(day);
    if (!date.isValid())
        return day;
    return locale_format::shortDate(date, currentLocale());
}

QString formatMonth(const QString& yearMonth, const QString& width)
{
    if (yearMonth.isEmpty())
        return kDash;
    const QString head = yearMonth.left(7);
    const QDate date = dayFromString(head);
    if (!date.isValid())
        return yearMonth;
    if (width == QLatin1String("long"))
        return locale_format::longMonth(date, currentLocale());
    return locale_format::shortMonth(date, currentLocale());
}

QString formatRelativeDay(int days)
{
    return capitalise(locale_format::relativeTime(days, locale_format::TimeUnit::Day, currentLocale()));
}

QString formatAge(const QString& isoTimestamp)
{
    const QDateTime at = QDateTime::fromString(isoTimestamp, Qt::ISODateWithMs);
    if (!at.isValid())
        return kDash;
    // A stamp from a clock that was ahead counts as today, not as "tomorrow".
    const qint64 elapsed = std::max<qint64>(0, at.msecsTo(Clock::now()));
    const qint64 days = elapsed / 86400000;
    const QString locale = currentLocale();
    using locale_format::TimeUnit;
    if (days < 30)
        return locale_format::relativeTime(-static_cast<int>(days), TimeUnit::Day, locale);
    if (days < 365)
        return locale_format::relativeTime(-static_cast<int>(days / 30), TimeUnit::Month, locale);
    return locale_format::relativeTime(
        -static_cast<int>(std::min<qint64>(days / 365, 1000000)), TimeUnit::Year, locale);
}

QString formatPercent(double fraction)
{
    return locale_format::percent(fraction, currentLocale());
}

QString capitalise(const QString& text)
{
    return text_case::capitalise(text, currentLocale());
}

QString toUpper(const QString& text)
{
    return text_case::toUpper(text, currentLocale());
}

QString toLower(const QString& text)
{
    return text_case::toLower(text, currentLocale());
}

QString foldForSearch(const QString& text)
{
    return text_case::foldForSearch(text);
}

int compareNames(const QString& a, const QString& b)
{
    return compareNames(a, b, currentLocale());
}

int compareNames(const QString& a, const QString& b, const QString& locale)
{
    thread_local QString cachedLocale;
    thread_local std::optional<NameCollator> collator;
    if (!collator || cachedLocale != locale) {
        collator.emplace(locale);
        cachedLocale = locale;
    }
    return collator->compare(a, b);
}

TranslatorNotifier* notifier()
{
    static auto* instance = new TranslatorNotifier();
    return instance;
}

} // namespace Translator

ScopedLanguage::ScopedLanguage(const QString& language, const QString& dateFormat)
    : m_language(Translator::currentLanguage())
    , m_dateFormat(Translator::dateFormat())
{
    Translator::setLanguage(language);
    Translator::setDateFormat(dateFormat);
}

ScopedLanguage::~ScopedLanguage()
{
    Translator::setLanguage(m_language);
    Translator::setDateFormat(m_dateFormat);
}

} // namespace lonta
