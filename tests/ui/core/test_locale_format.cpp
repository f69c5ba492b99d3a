// Dates, months, relative days, ages, percentages, casing, search folding and
// name order in tr-TR and en-US.

#include "clock.h"
#include "translator.h"

#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <unicode/timezone.h>

namespace lonta {
namespace {

// Reads a literal as UTF-8, which the Turkish letters and the dash in the expected texts need.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Covers both how a day is written and what happens to text that is no day.
TEST(LocaleFormat, FormatDateByLanguageAndFormat)
{
    struct Case {
        const char* language;
        const char* format;
        const char* day;
        const char* expected;
    };
    // The "ymd" format hands the text back as it was given, so "2025-3-5" keeps its single digits,
    // while "long" reads the same text as March 5. Empty text gives a dash, text that cannot be
    // read comes back unchanged, and an unknown format is treated as "long".
    const Case cases[] = {
        {"tr", "long", "2025-03-05", "5 Mart 2025"},
        {"en", "long", "2025-03-05", "March 5, 2025"},
        {"tr", "dmy", "2025-03-05", "05/03/2025"},
        {"en", "dmy", "2025-03-05", "05/03/2025"},
        {"tr", "mdy", "2025-03-05", "03/05/2025"},
        {"en", "mdy", "2025-03-05", "03/05/2025"},
        {"en", "ymd", "2025-03-05", "2025-03-05"},
        {"en", "ymd", "2025-3-5", "2025-3-5"},
        {"en", "long", "2025-3-5", "March 5, 2025"},
        {"tr", "long", "2024-02-29", "29 Şubat 2024"},
        {"tr", "long", "1940-01-01", "1 Ocak 1940"},
        {"en", "long", "2025-12-31", "December 31, 2025"},
        {"en", "dmy", "2025-12", "01/12/2025"}, // a missing day counts as 1
        {"en", "long", "", "—"},
        {"en", "dmy", "", "—"},
        {"en", "ymd", "", "—"},
        {"en", "long", "someday", "someday"},
        {"en", "long", "2025-aa-01", "2025-aa-01"},
        {"en", "unknown", "2025-03-05", "March 5, 2025"},
    };
    for (const Case& c : cases) {
        // Created anew for each row, so a row runs in its own language whatever the one before it
        // used.
        ScopedLanguage scoped(c.language);
        EXPECT_EQ(Translator::formatDate(c.day, c.format), u8(c.expected))
            << c.language << " " << c.format << " " << c.day;
    }
}

TEST(LocaleFormat, FormatDateFollowsTheCurrentDateFormat)
{
    const char* expected[][2]
        = {{"long", "March 5, 2025"}, {"dmy", "05/03/2025"}, {"mdy", "03/05/2025"}, {"ymd", "2025-03-05"}};
    for (const auto& [format, text] : expected) {
        // The second argument sets the current date format, which formatDate uses below because it
        // is called without one.
        ScopedLanguage scoped("en", format);
        EXPECT_EQ(Translator::dateFormat(), format);
        EXPECT_EQ(Translator::formatDate("2025-03-05"), text) << format;
        EXPECT_EQ(Translator::formatShortDate("2025-03-05"), "Mar 5") << format; // never follows the setting
    }
}

// A day is a calendar day: a zone far behind or ahead of UTC must not move it.
TEST(LocaleFormat, DaysDoNotShiftWithTheTimeZone)
{
    // createDefault returns a copy that the caller owns, hence the unique_ptr.
    std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    // Stays null if TZ was not set, which is not the same as set but empty. The end of the test
    // depends on the difference.
    const QByteArray savedTz = qgetenv("TZ");
    for (const char* zone : {"Pacific/Honolulu", "Pacific/Kiritimati", "America/Los_Angeles", "Asia/Tokyo"}) {
        // ICU keeps its own default zone apart from the TZ variable, so both are switched.
        // adoptDefault takes ownership of the new zone, so nothing here deletes it.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        qputenv("TZ", zone);
        ScopedLanguage scoped("en");
        // Honolulu is ten hours behind UTC, so midnight UTC on March 5 is still 14:00 on March 4
        // there. Kiritimati is fourteen hours ahead, so its midnight is 10:00 UTC on the day
        // before. A day turned into an instant in one zone and read in another would come out one
        // day early.
        EXPECT_EQ(Translator::formatDate("2025-03-05"), "March 5, 2025") << zone;
        // On the first of January a shift would change the month and the year as well.
        EXPECT_EQ(Translator::formatShortDate("2025-01-01"), "Jan 1") << zone;
        EXPECT_EQ(Translator::formatMonth("2025-01", "long"), "January 2025") << zone;
    }
    // setDefault copies the zone, so saved still frees its own. The checks above are EXPECT and
    // not ASSERT, so a failure does not skip this restoring.
    icu::TimeZone::setDefault(*saved);
    // Setting TZ to an empty value would not restore an unset one, so it is removed in that case.
    if (savedTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
}

TEST(LocaleFormat, ShortDatesAndMonths)
{
    struct Case {
        const char* language;
        const char* expectedShortDate; // of 2025-03-05
        const char* shortMonth; // of 2025-08
        const char* longMonth; // of 2025-08
    };
    const Case cases[] = {
        {"tr", "5 Mar", "Ağu", "Ağustos 2025"},
        {"en", "Mar 5", "Aug", "August 2025"},
    };
    for (const Case& c : cases) {
        ScopedLanguage scoped(c.language);
        EXPECT_EQ(Translator::formatShortDate("2025-03-05"), u8(c.expectedShortDate));
        EXPECT_EQ(Translator::formatShortDate(""), u8("—"));
        // Without a style the month is short, the same as when "short" is asked for. The short
        // form leaves the year out and the long form includes it.
        EXPECT_EQ(Translator::formatMonth("2025-08"), u8(c.shortMonth));
        EXPECT_EQ(Translator::formatMonth("2025-08-31"), u8(c.shortMonth)); // only YYYY-MM is read
        EXPECT_EQ(Translator::formatMonth("2025-08", "short"), u8(c.shortMonth));
        EXPECT_EQ(Translator::formatMonth("2025-08", "long"), u8(c.longMonth));
        EXPECT_EQ(Translator::formatMonth(""), u8("—"));
    }
}

TEST(LocaleFormat, RelativeDaysAreCapitalised)
{
    struct Case {
        // Days counted from today: negative is past, positive is future.
        int days;
        const char* tr;
        const char* en;
    };
    // The words change at different distances: Turkish starts counting at three days, English
    // already at two. Both ends of each range are listed for that reason.
    const Case cases[] = {
        {-3, "3 gün önce", "3 days ago"},
        {-2, "Evvelsi gün", "2 days ago"}, // Turkish has words for two days off as well
        {-1, "Dün", "Yesterday"},
        {0, "Bugün", "Today"},
        {1, "Yarın", "Tomorrow"},
        {2, "Öbür gün", "In 2 days"},
        {3, "3 gün sonra", "In 3 days"},
        {30, "30 gün sonra", "In 30 days"},
    };
    for (const Case& c : cases) {
        // Both language scopes live until the end of the pass. The second takes effect over the
        // first, and they are destroyed in reverse order.
        ScopedLanguage tr("tr");
        EXPECT_EQ(Translator::formatRelativeDay(c.days), u8(c.tr)) << c.days;
        ScopedLanguage en("en");
        EXPECT_EQ(Translator::formatRelativeDay(c.days), u8(c.en)) << c.days;
    }
}

TEST(LocaleFormat, AgeInDaysThenMonthsThenYears)
{
    // A fixed noon in UTC, so the stamps below do not depend on when or where the test runs.
    const QDateTime now(QDate(2025, 6, 15), QTime(12, 0), QTimeZone::utc());
    ScopedClock clock(now);
    // Writes the moment that lies the given milliseconds before the fixed clock. A negative value
    // gives a moment after it.
    const auto ago = [&](qint64 ms) { return now.addMSecs(-ms).toString(Qt::ISODateWithMs); };
    // 24 * 60 * 60 * 1000 milliseconds.
    const qint64 day = 86400000;

    struct Case {
        qint64 elapsedMs;
        const char* tr;
        const char* en;
    };
    // Age is counted in full 24-hour spans and not in calendar days: one millisecond less than a
    // day before noon falls on the previous date but is still "today". From 30 days on, months are
    // 30 days long, so 59 / 30 gives 1 and 60 / 30 gives 2. From 365 days on, years are 365 days
    // long, which is why 364 days are 12 months, and 800 / 365 gives 2 years.
    const Case cases[] = {
        {0, "bugün", "today"}, {day - 1, "bugün", "today"}, {day, "dün", "yesterday"},
        {29 * day, "29 gün önce", "29 days ago"}, {30 * day, "geçen ay", "last month"},
        {59 * day, "geçen ay", "last month"}, {60 * day, "2 ay önce", "2 months ago"},
        {364 * day, "12 ay önce", "12 months ago"}, {365 * day, "geçen yıl", "last year"},
        {400 * day, "geçen yıl", "last year"}, {800 * day, "2 yıl önce", "2 years ago"},
        {-5, "bugün", "today"}, // a stamp slightly ahead of the clock
    };
    for (const Case& c : cases) {
        const QString stamp = ago(c.elapsedMs);
        ScopedLanguage tr("tr");
        EXPECT_EQ(Translator::formatAge(stamp), u8(c.tr)) << stamp.toStdString();
        ScopedLanguage en("en");
        EXPECT_EQ(Translator::formatAge(stamp), u8(c.en)) << stamp.toStdString();
    }
    ScopedLanguage en("en");
    // From January 31 to June 15 is 135 full days, and 135 / 30 gives 4.
    EXPECT_EQ(Translator::formatAge("2025-01-31T09:05:07.123Z"), "4 months ago");
    EXPECT_EQ(Translator::formatAge(""), u8("—"));
    // Text that is no time becomes a dash here, whereas formatDate would return it unchanged.
    EXPECT_EQ(Translator::formatAge("not a time"), u8("—"));
}

TEST(LocaleFormat, PercentWithoutFractionDigits)
{
    struct Case {
        double fraction;
        const char* tr;
        const char* en;
    };
    // 0.125 is exact in binary, so 12.5 is a true half: rounding to the even neighbour would give
    // 12, not 13. The last row, 1250 percent, shows the grouping mark of each language, and the
    // Turkish sign stands in front of the number.
    const Case cases[] = {
        {0.25, "%25", "25%"},
        {0, "%0", "0%"},
        {1, "%100", "100%"},
        {0.125, "%13", "13%"}, // halves round away from zero
        {0.994, "%99", "99%"},
        {12.5, "%1.250", "1,250%"},
    };
    for (const Case& c : cases) {
        ScopedLanguage tr("tr");
        EXPECT_EQ(Translator::formatPercent(c.fraction), u8(c.tr)) << c.fraction;
        ScopedLanguage en("en");
        EXPECT_EQ(Translator::formatPercent(c.fraction), u8(c.en)) << c.fraction;
    }
}

TEST(LocaleFormat, CasingFollowsTheCurrentLanguage)
{
    struct Case {
        const char* language;
        const char* text;
        const char* capitalised;
        const char* upper;
        const char* lower;
    };
    // Turkish pairs i with İ and ı with I, English pairs i with I. So "istanbul" has a different
    // capital in each language, and "Işık" in lower case starts with ı in Turkish and with i in
    // English. The character outside the BMP takes two UTF-16 units, so capitalising by the first
    // QChar alone would cut it in half.
    const Case cases[] = {
        {"tr", "istanbul", "İstanbul", "İSTANBUL", "istanbul"},
        {"en", "istanbul", "Istanbul", "ISTANBUL", "istanbul"},
        {"tr", "ılık", "Ilık", "ILIK", "ılık"},
        {"tr", "Işık", "Işık", "IŞIK", "ışık"},
        {"en", "Işık", "Işık", "IŞIK", "işık"},
        {"tr", "çay saati", "Çay saati", "ÇAY SAATİ", "çay saati"},
        {"en", "𝓍yz", "𝓍yz", "𝓍YZ", "𝓍yz"}, // a character outside the BMP stays whole
        {"en", "", "", "", ""},
    };
    for (const Case& c : cases) {
        ScopedLanguage scoped(c.language);
        // capitalise changes only the first letter: "çay saati" keeps its small s.
        EXPECT_EQ(Translator::capitalise(u8(c.text)), u8(c.capitalised)) << c.language << " " << c.text;
        EXPECT_EQ(Translator::toUpper(u8(c.text)), u8(c.upper)) << c.language << " " << c.text;
        EXPECT_EQ(Translator::toLower(u8(c.text)), u8(c.lower)) << c.language << " " << c.text;
    }
}

TEST(LocaleFormat, FoldForSearchIgnoresCaseDotsAndAccentsInEitherLanguage)
{
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"İ I ı i", "i i i i"},
        {"Şişli Çağrı", "sisli cagri"},
        {"ıcloud", "icloud"},
        {"iCloud+", "icloud+"},
        {"ÜNLÜ ÖĞRENCİ", "unlu ogrenci"},
        {"Crème Brûlée", "creme brulee"},
        {"Ångström", "angstrom"},
        {"", ""},
    };
    // Runs the whole table in both languages, since text saved under one language must still be
    // found under the other.
    for (const char* language : {"tr", "en"}) {
        ScopedLanguage scoped(language);
        for (const Case& c : cases)
            EXPECT_EQ(Translator::foldForSearch(u8(c.text)), u8(c.folded)) << language << " " << c.text;
    }
}

TEST(LocaleFormat, NamesSortByTheLocale)
{
    struct Case {
        const char* locale;
        QStringList names;
        QStringList sorted;
    };
    // Case does not decide the order either: "apple" comes before "Banana", while comparing
    // character codes would put the capital first.
    const Case cases[] = {
        // Turkish has Ç after C and ı before i; English files Ç under C.
        {"tr-TR", {u8("Çilek"), "Cilt", "Deniz", u8("ılık"), "ilik", "Hız"},
            {"Cilt", u8("Çilek"), "Deniz", "Hız", u8("ılık"), "ilik"}},
        {"en-US", {u8("Çilek"), "Cilt", "Deniz", "apple", "Banana"},
            {"apple", "Banana", u8("Çilek"), "Cilt", "Deniz"}},
    };
    for (const Case& c : cases) {
        // The table is const, so the sorting is done on a copy.
        QStringList names = c.names;
        // The comparison must be strict, so equal names have to answer false; hence < 0 and not <=
        // 0.
        std::stable_sort(names.begin(), names.end(),
            [&](const QString& a, const QString& b) { return Translator::compareNames(a, b, c.locale) < 0; });
        EXPECT_EQ(names, c.sorted) << c.locale << ": " << names.join(',').toStdString();
    }
    // Without a locale argument the current language decides. The pair is chosen to show it:
    // Turkish puts "Cilt" first, while the English table above puts "Çilek" first.
    ScopedLanguage scoped("tr");
    EXPECT_LT(Translator::compareNames("Cilt", u8("Çilek")), 0);
    EXPECT_EQ(Translator::compareNames("Netflix", "Netflix"), 0);
}

} // namespace
} // namespace lonta
