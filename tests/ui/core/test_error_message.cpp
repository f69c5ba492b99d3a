/*
 * Checks how a failure coming from JavaScript turns into the sentence the user reads. The table
 * cases are evaluated in a QJSEngine, reduced to text by failureText and then mapped by
 * errorMessage through a small local catalogue, so they do not depend on the real wording. A
 * separate test goes through NativeBridge and the real texts instead. That one switches the
 * Translator's language, which is shared by the whole process, and ends by setting it to English.
 */
#include "error_message.h"
#include "fakes_bridge.h"
#include "native_bridge.h"
#include "translator.h"

#include <QJSEngine>
#include <gtest/gtest.h>

using namespace lonta;

namespace {

// A small catalogue: enough to tell a found code from an unknown one.
QString lookup(const QString& key, const QString& fallback)
{
    // Built on the first call and kept, since the table cases all read the same map. A key that is
    // not listed gives the caller's fallback.
    static const QMap<QString, QString> texts{
        {"errors.unknown", "Something went wrong"},
        {"errors.wrong_password", "Wrong password"},
        {"errors.write_failed", "Could not write"},
        {"errors.read_failed", "Could not read"},
        {"errors.vault_locked", "Locked"},
    };
    return texts.value(key, fallback);
}

struct Case {
    // Escapes are undone twice, first by C++ and then by JavaScript: four backslashes in the
    // source reach the engine as two and end as one, and \\t ends as a tab.
    const char* failure; // a JavaScript expression for the failure value
    const char* expected;
};

// Failures as QML hands them over: strings, Error objects and other values.
const Case cases[] = {
    {"'wrong_password'", "Wrong password"},
    {"'write_failed:Disk full (os error 28)'", "Could not write: Disk full (os error 28)"},
    {"'write_failed:  padded detail \\t'", "Could not write: padded detail"},
    {"'write_failed:'", "Could not write"}, {"'write_failed:   '", "Could not write"},
    {"'read_failed:C:\\\\Users\\\\me: no such file: (os error 2)'",
        "Could not read: C:\\Users\\me: no such file: (os error 2)"},
    {"'no_such_code:some detail'", "no_such_code:some detail"},
    {"'Unexpected end of input'", "Unexpected end of input"},
    {"' wrong_password'", " wrong_password"}, // the code is taken as it is
    {"'WRONG_PASSWORD'", "WRONG_PASSWORD"}, {"''", "Something went wrong"},
    {"new Error('vault_locked')", "Locked"}, {"new Error('write_failed: busy')", "Could not write: busy"},
    {"new Error('')", "Something went wrong"}, {"new Error()", "Something went wrong"},
    {"42", "Something went wrong"}, {"null", "Something went wrong"}, {"undefined", "Something went wrong"},
    {"({ message: 'wrong_password' })", "Something went wrong"}, // not an Error
};

// GoogleTest finds this by argument lookup and prints the failing expression instead of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.failure;
}

class ErrorMessageTest : public ::testing::TestWithParam<Case> {
protected:
    // QJSEngine needs an application object, so this has to run before the test body creates one.
    void SetUp() override { lonta::testing::ensureApp(); }
};

} // namespace

TEST_P(ErrorMessageTest, MapsFailureToDisplayText)
{
    QJSEngine engine;
    // The parentheses make the engine read the text as an expression, whose value is then the
    // result.
    const QJSValue failure
        = engine.evaluate(QStringLiteral("(%1)").arg(QString::fromUtf8(GetParam().failure)));
    // Several cases yield an Error object on purpose, so isError alone would reject them. Only
    // together with hasError does it mean that the expression itself threw.
    ASSERT_FALSE(failure.isError() && engine.hasError()) << GetParam().failure;
    EXPECT_EQ(errorMessage(failureText(failure), lookup), QString::fromUtf8(GetParam().expected))
        << GetParam().failure;
}

// Names by position: CTest runs each case on its own by name.
INSTANTIATE_TEST_SUITE_P(Failures, ErrorMessageTest, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// A plain TEST without the fixture, so it has to ask for the application itself.
TEST(ErrorMessage, BridgeUsesTheCatalogueOfTheCurrentLanguage)
{
    lonta::testing::ensureApp();
    // No services and no command runner are given: mapping a message needs neither.
    NativeBridge bridge({}, NativeBridge::CommandRunner{});
    Translator::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(
        bridge.errorMessage(QStringLiteral("wrong_password")), QStringLiteral("Incorrect master password"));
    EXPECT_EQ(bridge.errorMessage(QStringLiteral("write_failed: Disk full")),
        QStringLiteral("Could not write the vault: Disk full"));
    EXPECT_EQ(bridge.errorMessage(QString()), QStringLiteral("An unexpected error occurred"));

    QJSEngine engine;
    EXPECT_EQ(bridge.errorMessage(engine.evaluate(QStringLiteral("new Error('vault_exists')"))),
        QStringLiteral("A vault already exists"));

    Translator::setLanguage(QStringLiteral("tr"));
    // The expected text is read from the catalogue, so a reworded translation does not break the
    // test. The check after it makes sure that this is not simply the English sentence.
    EXPECT_EQ(bridge.errorMessage(QStringLiteral("vault_locked")),
        lookupText(QStringLiteral("errors.vault_locked"), QString()));
    EXPECT_NE(bridge.errorMessage(QStringLiteral("vault_locked")), QStringLiteral("The vault is locked"));
    // Tests run in one process share the language, so Turkish would otherwise leak into later
    // ones.
    Translator::setLanguage(QStringLiteral("en"));
}
