// Language detection and the look-up rules: plurals, placeholders, fallbacks.

#include "catalogue.h"
#include "translator.h"

#include <QLocale>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace lonta {
namespace {

// Checks the Translator's static functions, mostly with tables of inputs and expected texts: which
// language is chosen, how a key and its parameters become a text, and what comes back when
// something is absent. The current language and date format are shared by the whole process, so
// tests that depend on them hold a ScopedLanguage, which puts the former state back when it goes
// out of scope. The fallback rules are tried on small catalogues passed in directly, which need no
// current language.
std::string str(const QString& s)
{
    return s.toStdString();
}

TEST(Translator, DetectsTheFirstPreferredLanguageItSpeaks)
{
    struct Case {
        QStringList preferred;
        const char* expected;
    };
    // The order of the list decides, so "en-US" before "tr-TR" gives "en", while "de-DE" is passed
    // over for the "tr-TR" after it. Case does not matter and the region may follow a hyphen or an
    // underscore. The language part must match whole: "trk" and "tur" are not "tr". With no match,
    // or an empty list, the answer is "en".
    const Case cases[] = {
        {{"de-DE", "tr-TR"}, "tr"},
        {{"de-DE"}, "en"},
        {{"TR"}, "tr"},
        {{"en-GB"}, "en"},
        {{"en-US", "tr-TR"}, "en"},
        {{"fr-FR", "EN"}, "en"},
        {{"tr_TR"}, "tr"},
        {{"trk", "tur"}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translator::detectLanguage(c.preferred), QLatin1String(c.expected))
            << str(c.preferred.join(','));
}

TEST(Translator, ResolvesTheLanguageSetting)
{
    // The result depends on the machine's own settings, so it can only be narrowed to the two
    // languages and then serves as the expected value below.
    const QString detected = Translator::detectLanguage();
    EXPECT_TRUE(detected == "tr" || detected == "en");
    EXPECT_EQ(Translator::resolveLanguage("tr"), "tr");
    EXPECT_EQ(Translator::resolveLanguage("en"), "en");
    EXPECT_EQ(Translator::resolveLanguage("system"), detected);
    EXPECT_EQ(Translator::resolveLanguage(""), detected);
    EXPECT_EQ(Translator::resolveLanguage("de"), detected); // never a language without a catalogue
}

TEST(Translator, SetLanguageSetsLocaleAndAnnouncesOnlyChanges)
{
    // Starting from "tr" makes the first switch to "en" a real change whatever language was
    // current before. The spy is created after it, so this setting is not counted.
    ScopedLanguage scoped("tr");
    QSignalSpy spy(Translator::notifier(), &TranslatorNotifier::languageChanged);

    Translator::setLanguage("en");
    EXPECT_EQ(Translator::currentLanguage(), "en");
    EXPECT_EQ(Translator::currentLocale(), "en-US");
    // Qt's default locale moves along with the language. QLocale writes the name with an
    // underscore, the Translator with a hyphen.
    EXPECT_EQ(QLocale().name(), "en_US");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "en");

    Translator::setLanguage("en"); // the root applies it on every redraw
    EXPECT_EQ(spy.count(), 1);

    // An unknown code is ignored here and leaves "en" in place, whereas resolveLanguage answers it
    // with the detected language.
    Translator::setLanguage("de");
    EXPECT_EQ(Translator::currentLanguage(), "en");
    EXPECT_EQ(spy.count(), 1);

    Translator::setLanguage("tr");
    EXPECT_EQ(Translator::currentLocale(), "tr-TR");
    EXPECT_EQ(QLocale().name(), "tr_TR");
    EXPECT_EQ(spy.count(), 2);
}

// Order and labels stay fixed, each language named in itself, so users can find their own whatever
// is currently shown.
TEST(Translator, LanguageListIsTheSameInBothLanguages)
{
    for (const char* language : {"tr", "en"}) {
        ScopedLanguage scoped(language);
        const QList<LanguageOption> list = Translator::languages();
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0].code, "tr");
        EXPECT_EQ(list[0].label, QString::fromUtf8("Türkçe"));
        EXPECT_EQ(list[1].code, "en");
        EXPECT_EQ(list[1].label, "English");
    }
}

TEST(Translator, TranslatesBuiltInTexts)
{
    struct Case {
        const char* language;
        const char* key;
        QVariantMap params;
        const char* expected;
    };
    // In English only a numeric count equal to 1 picks the singular: 1 and 1.0 do, while 0, 1.5
    // and -1 do not. Without a count the placeholder stays in the text. A key that is only the
    // beginning of others ("settings") or runs past one ("nav.vault.extra") counts as missing and
    // comes back itself. An empty English text is a translation like any other, so
    // "item.defaultCountry" gives "" and not the Turkish "Türkiye".
    const Case cases[] = {
        {"en", "subs.daysBefore", {{"count", 1}}, "1 day before"},
        {"en", "subs.daysBefore", {{"count", 0}}, "0 days before"},
        {"en", "subs.daysBefore", {{"count", 2}}, "2 days before"},
        {"en", "subs.daysBefore", {{"count", 1.5}}, "1.5 days before"},
        {"en", "subs.daysBefore", {{"count", -1}}, "-1 days before"},
        {"en", "subs.daysBefore", {{"count", 1.0}}, "1 day before"},
        {"en", "subs.daysBefore", {}, "{count} days before"},
        // A count that is not a number picks no plural form.
        {"en", "subs.daysBefore", {{"count", "1"}}, "1 days before"},
        {"tr", "subs.daysBefore", {{"count", 1}}, "1 gün önce"},
        {"en", "cal.more", {{"count", 3}}, "+3 more"},
        {"en", "cal.more", {}, "+{count} more"},
        {"en", "cal.dayTotal", {{"count", 2}}, "2 payments · {total}"},
        {"en", "cal.dayTotal", {{"count", 1}, {"total", "₺100,00"}}, "1 payment · ₺100,00"},
        {"en", "wallet.validFor", {{"count", 1}}, "Valid for 1 more month"},
        {"en", "wallet.validFor", {{"count", 7}}, "Valid for 7 more months"},
        // Plural sets without a plain key need a count.
        {"en", "sec.items", {}, "sec.items"},
        {"en", "no.such.key", {{"count", 1}}, "no.such.key"},
        {"en", "settings", {}, "settings"},
        {"en", "settings.security", {}, "settings.security"},
        {"en", "nav.vault.extra", {}, "nav.vault.extra"},
        {"en", "item.defaultCountry", {}, ""},
        {"tr", "item.defaultCountry", {}, "Türkiye"},
        {"en", "dash.healthSub", {{"weak", 2}, {"reused", 0}}, "2 weak · 0 reused"},
        {"en", "settings.general.systemLanguage", {{"name", "Türkçe"}}, "System language (Türkçe)"},
        {"tr", "subs.summary", {{"count", 2}, {"monthly", "₺890,00"}, {"yearly", "₺10.680,00"}},
            "2 aktif abonelik · aylık ₺890,00 · yıllık ₺10.680,00"},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from the language that was set
        // before the test.
        ScopedLanguage scoped(c.language);
        EXPECT_EQ(Translator::translate(c.key, c.params), QString::fromUtf8(c.expected))
            << c.language << " " << c.key;
    }
}

TEST(Translator, TranslateInAnyLanguageLeavesTheCurrentOneAlone)
{
    ScopedLanguage scoped("tr");
    EXPECT_EQ(Translator::translateIn("en", "cal.more", {{"count", 2}}), "+2 more");
    EXPECT_EQ(Translator::lookupTextIn("en", "cycle.monthly"), "Monthly");
    EXPECT_EQ(Translator::currentLanguage(), "tr");
    // Reads the same key without naming a language, to show that the look-ups in English did not
    // switch the texts either.
    EXPECT_EQ(Translator::translate("cal.more", {{"count", 2}}), "+2 daha");
}

// Small catalogues that hold what the real ones must not: a key only in
// Turkish, a plural form only in Turkish.
TEST(Translator, FallsBackToTurkishForKeysButNotForPluralForms)
{
    // The suffixes _one and _other mark the plural forms of a key. "x.items" has a plain text and
    // a singular but no _other, "y.items" has plural forms but no plain text.
    const auto tr = Catalogue::fromJson(R"json({
        "only.turkish": "Sadece Türkçe {name}",
        "x.items": "{count} öğe (düz)", "x.items_one": "{count} öğe (tekil)",
        "y.items_one": "{count} şey", "y.items_other": "{count} şey",
        "empty": "dolu"
    })json");
    const auto en = Catalogue::fromJson(R"json({"x.items": "{count} items (plain)", "empty": ""})json");
    // Both results are dereferenced below, so a catalogue that failed to parse has to end the test
    // here.
    ASSERT_TRUE(tr && en);

    struct Case {
        const char* key;
        QVariantMap params;
        const char* expected;
    };
    // With count 1, "x.items" finds no x.items_one in English and takes the English plain text,
    // although Turkish has a singular. "y.items" exists in Turkish only as plural forms, which are
    // not borrowed, so the key itself comes back. "only.turkish" is a plain key and is borrowed,
    // with its placeholder filled. The empty English text of "empty" wins over "dolu".
    const Case cases[] = {
        {"only.turkish", {{"name", "A"}}, "Sadece Türkçe A"},
        {"x.items", {{"count", 1}}, "1 items (plain)"},
        {"y.items", {{"count", 1}}, "y.items"},
        {"empty", {}, ""},
        {"missing", {}, "missing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translator::translateFrom(*en, *tr, c.key, c.params), QString::fromUtf8(c.expected))
            << c.key;
    // With Turkish as the main catalogue its own forms do apply: count 1 takes x.items_one, while
    // count 2 finds no x.items_other and falls back to the plain text.
    EXPECT_EQ(
        Translator::translateFrom(*tr, *tr, "x.items", {{"count", 1}}), QString::fromUtf8("1 öğe (tekil)"));
    EXPECT_EQ(
        Translator::translateFrom(*tr, *tr, "x.items", {{"count", 2}}), QString::fromUtf8("2 öğe (düz)"));
}

TEST(Translator, FillsPlaceholdersAsPlainText)
{
    struct Case {
        const char* text;
        QVariantMap params;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Numbers are written without grouping or exponent, so 1e21 is spelled out in full, and -0.0
    // loses its sign. The integer -9007199254740993 is one beyond 2^53 in size, which a double
    // cannot hold, so it comes out right only if it is never converted to one. Names are
    // case-sensitive, and braces around spaces, a hyphen or nothing are left as text; in
    // "{{name}}" just the inner pair is replaced. A null value fills in as empty, unlike an absent
    // one, which leaves the placeholder.
    const Case cases[] = {
        {"{count} payments · {total}", {{"count", 3}}, "3 payments · {total}"},
        {"{a}{a} {b}", {{"a", "x"}, {"b", "y"}}, "xx y"}, {"{count}", {{"count", 1234567}}, "1234567"},
        {"{count}", {{"count", 10680.0}}, "10680"}, {"{count}", {{"count", 0.1}}, "0.1"},
        {"{count}", {{"count", 1e21}}, "1000000000000000000000"}, {"{count}", {{"count", -0.0}}, "0"},
        {"{count}", {{"count", nan}}, "NaN"},
        {"{count}", {{"count", qlonglong(-9007199254740993)}}, "-9007199254740993"},
        {"{flag}", {{"flag", true}}, "true"}, {"{name}", {{"name", QVariant()}}, ""},
        {"{ name } {} {na-me} {{name}}", {{"name", "N"}}, "{ name } {} {na-me} {N}"},
        {"{unclosed", {{"unclosed", "U"}}, "{unclosed"}, {"{isim_2}", {{"isim_2", "ok"}}, "ok"},
        {"{name}", {{"Name", "N"}}, "{name}"},
        {"{value} / month", {{"value", "$1,250.00"}}, "$1,250.00 / month"},
        {"{x}", {{"x", "{y}"}, {"y", "no"}}, "{y}"}, // values are not read again
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Translator::fillPlaceholders(QString::fromUtf8(c.text), c.params), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(Translator, LookupTextSkipsPluralsAndPlaceholders)
{
    struct Case {
        const char* language;
        const char* key;
        const char* fallback; // nullptr: none given
        const char* expected;
    };
    // No count is passed, so "cal.more" keeps its {count}. The fallback is used only when the key
    // is missing: "item.defaultCountry" is present but empty in English, and its "" is returned
    // rather than "fallback".
    const Case cases[] = {
        {"en", "cycle.monthly", nullptr, "Monthly"},
        {"tr", "status.cancelled", nullptr, "İptal edildi"},
        {"en", "strength.4", nullptr, "Very strong"},
        {"en", "cal.more", nullptr, "+{count} more"},
        {"en", "cycle.fortnightly", nullptr, "cycle.fortnightly"},
        {"en", "cycle.fortnightly", "Custom text", "Custom text"},
        {"en", "errors.disk_on_fire", "", ""},
        {"en", "errors.wrong_password", "unused", "Incorrect master password"},
        {"en", "item.defaultCountry", "fallback", ""},
    };
    for (const Case& c : cases) {
        ScopedLanguage scoped(c.language);
        // A null pointer has to take the call without a fallback, which answers with the key. An
        // empty string is a fallback that was given, and answers with "".
        const QString got = c.fallback ? Translator::lookupText(c.key, QString::fromUtf8(c.fallback))
                                       : Translator::lookupText(c.key);
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.language << " " << c.key;
    }
}

TEST(Translator, ScopedLanguageRestoresLanguageAndDateFormat)
{
    // The outer scope sets values that differ from the inner ones in both language and format, so
    // the checks at the end show that the inner scope restored what it found and not some default.
    ScopedLanguage outer("tr", "dmy");
    {
        ScopedLanguage inner("en", "ymd");
        EXPECT_EQ(Translator::currentLanguage(), "en");
        EXPECT_EQ(Translator::dateFormat(), "ymd");
    }
    EXPECT_EQ(Translator::currentLanguage(), "tr");
    EXPECT_EQ(Translator::dateFormat(), "dmy");
}

} // namespace
} // namespace lonta
