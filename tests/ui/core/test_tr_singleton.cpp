// The QML face of the Translator, driven from script as screens call it.

#include "tr_singleton.h"
#include "translator.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace lonta {
namespace {

// Runs short scripts in a QJSEngine that sees a TrSingleton as the global `Tr`, and compares the
// results, turned into text, with expected strings. The language and date format are not held per
// test but in the Translator's static state, so a change made from script shows in C++ and the
// other way round. The fixture therefore pins the language for the length of a test, and the
// second test follows changes in both directions through the singleton's signals.
bool haveApplication()
{
    // Qt allows one application object per process, so later tests reuse the first.
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc and the argv pointer, so they have to live as
        // long as it does.
        static int argc = 1;
        static char name[] = "test_ui_core";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives until the process ends
    }
    return true;
}

class TrSingletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        js.globalObject().setProperty("Tr", js.newQObject(&tr));
        // A QObject without a parent that is handed to script belongs to the engine by default,
        // and the garbage collector could then delete `tr`, which is a member here.
        QJSEngine::setObjectOwnership(&tr, QJSEngine::CppOwnership);
    }

    // A script that throws yields an error value, which fails the test with the script's text but
    // lets the remaining cases run.
    QString eval(const char* script)
    {
        const QJSValue value = js.evaluate(QString::fromUtf8(script));
        EXPECT_FALSE(value.isError()) << script << ": " << value.toString().toStdString();
        return value.toString();
    }

    // Members are built in this order and destroyed in reverse: the application must exist before
    // the engine, and the engine goes before the object it exposes.
    bool application = haveApplication();
    ScopedLanguage language{"en", "long"};
    TrSingleton tr;
    QJSEngine js;
};

TEST_F(TrSingletonTest, ScriptCallsReachTheTranslator)
{
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"Tr.t('nav.vault')", "Vault"},
        {"Tr.t('cal.more', {count: 3})", "+3 more"},
        {"Tr.t('subs.daysBefore', {count: 1})", "1 day before"},
        {"Tr.t('cal.dayTotal', {count: 2, total: '$5.00'})", "2 payments · $5.00"},
        {"Tr.t('cal.dayTotal', {count: 2.5})", "2.5 payments · {total}"},
        {"Tr.lookupText('cycle.yearly')", "Yearly"},
        {"Tr.lookupText('nope')", "nope"},
        {"Tr.lookupText('nope', '')", ""},
        {"Tr.lookupText('nope', undefined)", "nope"},
        {"Tr.formatDate('2025-03-05')", "March 5, 2025"},
        {"Tr.formatDate('2025-03-05', 'dmy')", "05/03/2025"},
        {"Tr.formatShortDate('2025-03-05')", "Mar 5"},
        {"Tr.formatMonth('2025-03')", "Mar"},
        {"Tr.formatMonth('2025-03', 'long')", "March 2025"},
        {"Tr.formatRelativeDay(1)", "Tomorrow"},
        {"Tr.formatPercent(0.25)", "25%"},
        {"Tr.capitalise('in 3 days')", "In 3 days"},
        {"Tr.foldForSearch('Şişli')", "sisli"},
        {"Tr.languages.map(l => l.code + ':' + l.label).join(',')", "tr:Türkçe,en:English"},
        {"Tr.languageLabel('tr')", "Türkçe"},
        {"Tr.locale", "en-US"},
        {"String(Tr.compareNames('a', 'b') < 0)", "true"},
    };
    // An explicit '' counts as a fallback and is returned, while undefined acts as if none was
    // given and the key comes back.
    for (const Case& c : cases)
        EXPECT_EQ(eval(c.script), QString::fromUtf8(c.expected)) << c.script;
}

TEST_F(TrSingletonTest, AnnouncesLanguageAndDateFormatChanges)
{
    QSignalSpy languageSpy(&tr, &TrSingleton::languageChanged);
    QSignalSpy formatSpy(&tr, &TrSingleton::dateFormatChanged);

    eval("Tr.language = 'tr'");
    EXPECT_EQ(Translator::currentLanguage(), "tr");
    EXPECT_EQ(eval("Tr.t('nav.vault')"), "Kasa");
    EXPECT_EQ(languageSpy.count(), 1);

    // The count goes from 1 to 2 although no script took part.
    Translator::setLanguage("en"); // a change from C++ reaches QML too
    EXPECT_EQ(languageSpy.count(), 2);
    EXPECT_EQ(eval("Tr.language"), "en");

    eval("Tr.dateFormat = 'ymd'");
    EXPECT_EQ(formatSpy.count(), 1);
    EXPECT_EQ(eval("Tr.formatDate('2025-3-5')"), "2025-3-5");
    // Setting the same format again is no change, so the count stays at 1.
    eval("Tr.dateFormat = 'ymd'");
    EXPECT_EQ(formatSpy.count(), 1);
}

} // namespace
} // namespace lonta
