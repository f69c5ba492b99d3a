/*
 * Exercises NativeBridge from both sides: C++ callers and QML code. A call goes through the bridge
 * to a fake vault that records the command and gives a prepared answer, and the result comes back
 * later through a callback, so the tests run the event loop until it arrives. Clipboard, file
 * dialogs and link opening are fakes as well. The language, the clock and the installed bridge
 * instance are shared by the process, so tests that change them put them back before they end.
 */
#include "clock.h"
#include "fakes_bridge.h"
#include "native_bridge.h"
#include "translator.h"

#include <QJSEngine>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The QML module is linked in statically, and this reference makes its plugin part of the program.
// Without it, "import Lonta.Core" in the QML tests could not be resolved. It stands outside any
// namespace because the macro declares a global symbol.
Q_IMPORT_QML_PLUGIN(Lonta_CorePlugin)

using namespace lonta;
using lonta::testing::FakeClipboard;
using lonta::testing::FakeFileDialogs;
using lonta::testing::FakeUrlOpener;
using lonta::testing::FakeVault;

namespace {

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lonta::testing::ensureApp();
        // Several tests switch the language, and one that stops early may leave it switched, so
        // the starting point is set before each test.
        Translator::setLanguage(QStringLiteral("en"));
    }

    // Turns an operation with a callback into a plain call. It passes in a callback that stores
    // the result, then runs the event loop until there is one or five seconds have passed. On a
    // timeout the test is marked as failed and an empty result is returned, so the caller can go
    // on without reading a missing value.
    BridgeResult wait(const std::function<void(BridgeCallback)>& call)
    {
        std::optional<BridgeResult> got;
        call([&](const BridgeResult& r) { got = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 5000));
        return got.value_or(BridgeResult{});
    }

    FakeVault vault;
    FakeClipboard clipboard;
    FakeFileDialogs dialogs;
    FakeUrlOpener opener;
    // Points at the fakes declared above, so it has to come after them and must not outlive them.
    PlatformServices services{&clipboard, &dialogs, nullptr, &opener};
};

struct OperationCase {
    const char* label;
    // Wraps operations with different parameters in one signature, so a single loop can run them.
    std::function<void(NativeBridge&, BridgeCallback)> call;
    std::string command;
    // Compared as a whole, so an extra or missing argument fails as well as a wrong value.
    vault::CommandArgs args;
};

} // namespace

// Each operation sends exactly one command, by name, with its named arguments.
TEST_F(NativeBridgeTest, EachOperationSendsItsCommand)
{
    // The expected password is spelled in bytes: ä must arrive as C3 A4 and ö as C3 B6, so the
    // text is sent as UTF-8. A password encoded in another way would be a different one to the
    // vault.
    const OperationCase cases[] = {
        {"status", [](NativeBridge& b, BridgeCallback d) { b.status(d); }, "vault_status", {}},
        {"create", [](NativeBridge& b, BridgeCallback d) { b.create("pässwörd", "{\"v\":1}", d); },
            "vault_create", {{"password", "p\xc3\xa4ssw\xc3\xb6rd"}, {"data", "{\"v\":1}"}}},
        {"unlock", [](NativeBridge& b, BridgeCallback d) { b.unlock("secret12", d); }, "vault_unlock",
            {{"password", "secret12"}}},
        {"lock", [](NativeBridge& b, BridgeCallback d) { b.lock(d); }, "vault_lock", {}},
        {"save", [](NativeBridge& b, BridgeCallback d) { b.save(QStringLiteral("{}"), d); }, "vault_save",
            {{"data", "{}"}}},
        {"changePassword",
            [](NativeBridge& b, BridgeCallback d) { b.changePassword("old-pass", "new-pass", d); },
            "vault_change_password", {{"current", "old-pass"}, {"next", "new-pass"}}},
        {"exportTo", [](NativeBridge& b, BridgeCallback d) { b.exportTo("/tmp/b.lonta", d); }, "vault_export",
            {{"path", "/tmp/b.lonta"}}},
        {"importFrom",
            [](NativeBridge& b, BridgeCallback d) { b.importFrom("/tmp/b.lonta", "backup-pw", d); },
            "vault_import", {{"path", "/tmp/b.lonta"}, {"password", "backup-pw"}}},
    };
    for (const auto& c : cases) {
        // A new vault for each row, so its list of calls holds only what this operation sent.
        FakeVault fresh;
        NativeBridge bridge(services, fresh.runner());
        const BridgeResult result = wait([&](BridgeCallback done) { c.call(bridge, done); });
        EXPECT_TRUE(result.ok) << c.label;
        const auto calls = fresh.calls();
        // An ASSERT, because the lines below read the first call and must not run on an empty
        // list.
        ASSERT_EQ(calls.size(), 1u) << c.label;
        EXPECT_EQ(calls[0].name, c.command) << c.label;
        EXPECT_EQ(calls[0].args, c.args) << c.label;
    }
}

TEST_F(NativeBridgeTest, AnswersArriveAsJsonValuesOrErrorCodes)
{
    NativeBridge bridge(services, vault.runner());
    // The answer is itself JSON: a string whose content is the document, hence the two levels of
    // quotes.
    vault.answer("vault_unlock", vault::CommandResult::success("\"{\\\"version\\\":1}\""));
    vault.answer("vault_status",
        vault::CommandResult::success(R"({"exists":true,"unlocked":false,"path":"/x/vault.lonta"})"));
    vault.answer(
        "vault_save", vault::CommandResult::failure("write_failed:No space left on device (os error 28)"));

    const BridgeResult unlocked = wait([&](BridgeCallback d) { bridge.unlock("whatever", d); });
    ASSERT_TRUE(unlocked.ok);
    // A document comes back in text and leaves value null; the status below is an object and comes
    // back in value.
    EXPECT_EQ(unlocked.text.text(), QStringLiteral("{\"version\":1}"));
    EXPECT_TRUE(unlocked.value.isNull());

    const BridgeResult status = wait([&](BridgeCallback d) { bridge.status(d); });
    ASSERT_TRUE(status.ok);
    EXPECT_TRUE(status.value.toObject().value("exists").toBool());
    EXPECT_EQ(status.value.toObject().value("path").toString(), QStringLiteral("/x/vault.lonta"));

    // No answer was prepared for locking. The fake then reports success, and there is no value.
    const BridgeResult locked = wait([&](BridgeCallback d) { bridge.lock(d); });
    EXPECT_TRUE(locked.ok);
    EXPECT_TRUE(locked.value.isNull());

    const BridgeResult saved = wait([&](BridgeCallback d) { bridge.save(QStringLiteral("{}"), d); });
    EXPECT_FALSE(saved.ok);
    // The code and its detail are passed on together and unshortened. Splitting them is left to
    // errorMessage.
    EXPECT_EQ(saved.error, QStringLiteral("write_failed:No space left on device (os error 28)"));
}

// Without the desktop shell, backup and restore fail with "desktop_only" and
// never reach the vault; the rest still works.
// The document text of an unlock is read from its JSON string straight into
// the answer (no general parser keeps copies of it); what is not a
// well-formed string fails.
TEST_F(NativeBridgeTest, DocumentAnswersAreReadAsJsonStrings)
{
    struct Case {
        const char* label;
        std::string answer;
        std::optional<QString> text; // nothing: the answer fails
    };
    // The control escape is written as two literals because C++ would otherwise read \x01b as one
    // character. The escaped pair d83d and de42 joins into U+1F642. Among the failing rows, e2 82
    // lacks its third byte, c0 af spends two bytes on a character that fits in one, ed a0 80
    // encodes half of a surrogate pair, and "a"b" has text left after its closing quote.
    const Case cases[] = {
        {"plain", R"("{\"a\":1}")", QStringLiteral("{\"a\":1}")},
        {"empty", R"("")", QString()},
        {"short_escapes", R"("\\ \/ \b\f\n\r\t")", QStringLiteral("\\ / \b\f\n\r\t")},
        {"control_escape", R"("a\u0001b\u001F")",
            QString::fromLatin1("a\x01"
                                "b\x1f")},
        {"utf8", "\"\xc5\x9fifre \xe2\x82\xac \xf0\x9f\x99\x82\"", QStringLiteral("şifre € \U0001F642")},
        {"escaped_pair", R"("\ud83d\ude42")", QStringLiteral("\U0001F642")},
        {"raw_control", "\"a\nb\"", std::nullopt},
        {"bad_escape", R"("\x41")", std::nullopt},
        {"short_unicode", R"("\u00")", std::nullopt},
        {"cut_utf8", "\"\xe2\x82\"", std::nullopt},
        {"overlong_utf8", "\"\xc0\xaf\"", std::nullopt},
        {"encoded_surrogate", "\"\xed\xa0\x80\"", std::nullopt},
        {"lone_quote", R"(")", std::nullopt},
        {"inner_quote", R"("a"b")", std::nullopt},
    };
    for (const Case& c : cases) {
        FakeVault fresh;
        fresh.answer("vault_unlock", vault::CommandResult::success(c.answer));
        NativeBridge bridge(services, fresh.runner());
        const BridgeResult result = wait([&](BridgeCallback d) { bridge.unlock("pw", d); });
        // The text is optional in the table, so its presence also says whether the answer should
        // succeed.
        EXPECT_EQ(result.ok, c.text.has_value()) << c.label;
        if (c.text)
            EXPECT_EQ(result.text.text(), *c.text) << c.label;
        else
            EXPECT_TRUE(result.error.startsWith(QStringLiteral("invalid answer"))) << c.label;
    }
}

// unlockDocument and importDocument hand over the document opened on the
// worker, from the text as the vault gives it or from a JSON string. Text
// that does not open leaves the answer ok (the vault did open) with the
// parser's message; an answer that is no text at all fails. The defaults
// filled in are those of the language in effect at the call.
TEST_F(NativeBridgeTest, DocumentAnswersAreOpenedOnTheWorker)
{
    struct Case {
        const char* label;
        vault::CommandResult answer;
        bool ok;
        // The first category tells where the document came from: "Mine" is in the text itself,
        // "Eğlence" is a default that was filled in.
        std::optional<QString> firstCategory; // nothing: no document
    };
    // document() hands over plain text and success() a JSON string, and both ways must lead to a
    // document. The extra key "later" does not stop the first one from opening. The second has no
    // categories, so it gets the Turkish defaults.
    const Case cases[] = {
        {"text", vault::CommandResult::document(R"({"categories":["Mine"],"later":1})"), true,
            QStringLiteral("Mine")},
        {"json_string", vault::CommandResult::success(R"("{\"version\":1}")"), true,
            QStringLiteral("Eğlence")},
        {"not_json", vault::CommandResult::document("{not json"), true, std::nullopt},
        {"not_an_object", vault::CommandResult::success(R"("[1]")"), true, std::nullopt},
        {"not_text", vault::CommandResult::success("null"), false, std::nullopt},
        {"failed", vault::CommandResult::failure("wrong_password"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Unlocking and importing are given the same answers and must treat them alike.
        for (const std::string command : {"vault_unlock", "vault_import"}) {
            FakeVault fresh;
            fresh.answer(command, c.answer);
            NativeBridge bridge(services, fresh.runner());
            // Turkish is in effect only during the call and English is back before the wait. A
            // default taken when the worker finishes, and not at the call, would therefore show up
            // as an English category.
            Translator::setLanguage(QStringLiteral("tr"));
            std::optional<BridgeResult> got;
            const BridgeCallback done = [&](const BridgeResult& r) { got = r; };
            if (command == "vault_unlock")
                bridge.unlockDocument(QStringLiteral("pw"), done);
            else
                bridge.importDocument(QStringLiteral("/tmp/b.lonta"), QStringLiteral("pw"), done);
            Translator::setLanguage(QStringLiteral("en"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 5000)) << c.label;
            EXPECT_EQ(got->ok, c.ok) << c.label << command;
            // The text is not handed over next to the document, and not when opening fails either.
            EXPECT_TRUE(got->text.isNull()) << c.label << command;
            EXPECT_EQ(got->document.has_value(), c.firstCategory.has_value()) << c.label << command;
            if (got->document) {
                EXPECT_EQ(got->document->categories().value(0), *c.firstCategory) << c.label << command;
                // Neither of the texts that open names a currency, so this too is a default.
                EXPECT_EQ(got->document->settings().baseCurrency, QStringLiteral("TRY")) << c.label;
            } else {
                // Holds for the rows with ok set as well: there the vault opened and the message
                // tells why the text did not.
                EXPECT_FALSE(got->error.isEmpty()) << c.label << command;
            }
        }
    }
}

// Wiping overwrites a buffer that is ours alone, and leaves one that another
// holder shares; copies of a SecretText share its one buffer.
TEST(SecretTextTest, WipesOnlyWhatItAloneHolds)
{
    // repeated() builds a new buffer on the heap. A bare QStringLiteral would point at constant
    // data that cannot be overwritten in place.
    QString mine = QStringLiteral("wipe me").repeated(3);
    wipe(mine);
    // The length is kept and each character is zero, so the buffer was overwritten and not just
    // let go.
    EXPECT_EQ(mine, QString(mine.size(), QChar(0)));

    QString shared = QStringLiteral("shared secret").repeated(2);
    // Copying a QString shares its buffer until one side writes. Overwriting it in place would
    // destroy the text of this second holder too.
    const QString other = shared;
    wipe(shared);
    EXPECT_EQ(other, QStringLiteral("shared secret").repeated(2));

    // The same for the overload that takes bytes.
    QByteArray bytes = QByteArrayLiteral("wipe me too").repeated(2);
    wipe(bytes);
    EXPECT_EQ(bytes, QByteArray(bytes.size(), '\0'));

    const SecretText held(QStringLiteral("one buffer").repeated(2));
    const SecretText copy = held; // NOLINT(performance-unnecessary-copy-initialization)
    // Compares addresses, not contents: equal text in two buffers would leave a second copy of the
    // secret in memory.
    EXPECT_EQ(copy.text().constData(), held.text().constData());
}

TEST_F(NativeBridgeTest, WithoutNativeBridgeBackupAndRestoreAreDesktopOnly)
{
    // The vault is still given, so a refused backup comes from the flag and not from having nobody
    // to ask.
    NativeBridge bridge(services, vault.runner(), false);
    EXPECT_FALSE(bridge.hasNativeBridge());
    const BridgeResult exported = wait([&](BridgeCallback d) { bridge.exportTo("/tmp/x.lonta", d); });
    const BridgeResult imported = wait([&](BridgeCallback d) { bridge.importFrom("/tmp/x.lonta", "pw", d); });
    EXPECT_EQ(exported.error, QStringLiteral("desktop_only"));
    EXPECT_EQ(imported.error, QStringLiteral("desktop_only"));
    EXPECT_TRUE(wait([&](BridgeCallback d) { bridge.status(d); }).ok);
    // Only the status command is listed, so the two refused operations were stopped before the
    // vault.
    EXPECT_EQ(vault.names(), std::vector<std::string>{"vault_status"});
    EXPECT_EQ(
        bridge.errorMessage(exported.error), QStringLiteral("This feature only works in the desktop app"));
}

TEST_F(NativeBridgeTest, OpenExternalAddsHttpsOnlyWithoutScheme)
{
    NativeBridge bridge(services, vault.runner());
    const std::pair<const char*, const char*> cases[] = {
        {"example.com/login?next=/home", "https://example.com/login?next=/home"},
        {"www.example.com", "https://www.example.com"}, {"http://example.com", "http://example.com"},
        {"https://example.com/a", "https://example.com/a"},
        {"ftp://files.example.com", "ftp://files.example.com"},
        {"example.com/?u=https://other", "example.com/?u=https://other"}, // "://" anywhere counts
    };
    for (const auto& [typed, opened] : cases)
        bridge.openExternal(QString::fromUtf8(typed));
    // The sizes must match before the loop below pairs what was typed with what was opened by
    // position.
    ASSERT_EQ(opener.opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(opener.opened[int(i)], QString::fromUtf8(cases[i].second));
}

TEST_F(NativeBridgeTest, DefaultBackupNameFollowsLanguageAndDay)
{
    NativeBridge bridge(services, vault.runner());
    // One minute before midnight, local time. In zones behind UTC the UTC date is already March 6,
    // so a name built from UTC would show the wrong day there.
    ScopedClock clock(QDateTime(QDate(2025, 3, 5), QTime(23, 59)));
    EXPECT_EQ(bridge.defaultBackupFileName(), QStringLiteral("lonta-backup-2025-03-05.lonta"));
    Translator::setLanguage(QStringLiteral("tr"));
    EXPECT_EQ(bridge.defaultBackupFileName(), QStringLiteral("lonta-yedek-2025-03-05.lonta"));
    Translator::setLanguage(QStringLiteral("en"));
}

TEST_F(NativeBridgeTest, FileDialogsUseTheBackupFilterAndReportCancel)
{
    NativeBridge bridge(services, vault.runner());
    // Starts with a value, so that an empty result can only come from the callback having run.
    std::optional<QString> picked = QStringLiteral("untouched");
    dialogs.answer = std::nullopt;
    bridge.pickSaveFile(
        QStringLiteral("lonta-backup-2025-03-05.lonta"), [&](std::optional<QString> p) { picked = p; });
    // Checked without waiting: the fake dialog answers during the call itself.
    EXPECT_FALSE(picked.has_value());
    EXPECT_EQ(dialogs.lastDefaultName, QStringLiteral("lonta-backup-2025-03-05.lonta"));
    EXPECT_EQ(dialogs.lastFilter.name, QStringLiteral("Lonta backup"));
    EXPECT_EQ(dialogs.lastFilter.extension, QStringLiteral("lonta"));

    dialogs.answer = QStringLiteral("/home/me/old.lonta");
    bridge.pickOpenFile([&](std::optional<QString> p) { picked = p; });
    EXPECT_EQ(picked, QStringLiteral("/home/me/old.lonta"));
}

TEST_F(NativeBridgeTest, ServicesMissingAnswerSafely)
{
    // Each service is null here, while the vault is present. A call that needs a missing service
    // must still answer its caller, so that no screen waits for ever.
    NativeBridge bridge({}, vault.runner());
    // Writing to the clipboard reports its outcome as a returned code, without a callback.
    EXPECT_EQ(bridge.writeClipboard(QStringLiteral("x")), QStringLiteral("desktop_only"));
    std::optional<bool> granted;
    bridge.notificationPermissionGranted([&](bool g) { granted = g; });
    // Not granted is a definite answer; an empty optional would mean that the callback had not
    // been called.
    EXPECT_EQ(granted, false);
    std::optional<QString> cancelled = QStringLiteral("untouched");
    bridge.pickOpenFile([&](std::optional<QString> p) { cancelled = p; });
    EXPECT_FALSE(cancelled.has_value());
    bridge.openExternal(QStringLiteral("example.com")); // nothing to open with, nothing breaks
    bridge.clearClipboard();
}

// The QML face: the installed instance is the singleton, each operation
// answers its callback with { ok, value, error }, and the engine does not
// take the bridge over.
TEST_F(NativeBridgeTest, QmlSingletonAnswersCallbacks)
{
    vault.answer("vault_unlock", vault::CommandResult::failure("wrong_password"));
    vault.answer(
        "vault_status", vault::CommandResult::success(R"({"exists":false,"unlocked":false,"path":"p"})"));
    NativeBridge bridge(services, vault.runner());
    // Must come before the QML below is created, because that is when the singleton is looked up.
    NativeBridge::setInstance(&bridge);
    {
        // The inner block makes the engine end before the bridge is checked again.
        QQmlEngine engine;
        // The module's files are in the program's resources, and the engine has to be told to look
        // there.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // Both operations start while the object is being completed, unlock first. The screen
        // turns the error code into text through the same bridge, as real screens do.
        component.setData(R"(
            import QtQml
            import Lonta.Core
            QtObject {
                property var unlockAnswer
                property var statusAnswer
                property string shown
                property bool desktop: NativeBridge.hasNativeBridge
                Component.onCompleted: {
                    NativeBridge.unlock("not it", function (r) {
                        unlockAnswer = r
                        shown = NativeBridge.errorMessage(r.error)
                    })
                    NativeBridge.status(function (r) { statusAnswer = r })
                    NativeBridge.openExternal("example.org")
                }
            })",
            QUrl(QStringLiteral("qrc:/test/Bridge.qml")));
        // Declared after the engine, so the object is destroyed first.
        std::unique_ptr<QObject> root(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        // The property is undefined until the callback runs and reads as null until then. Only the
        // second answer is waited for, so the checks on unlockAnswer rely on answers arriving in
        // the order of the calls.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !root->property("statusAnswer").isNull(); }, 5000));
        const QVariantMap unlockAnswer = root->property("unlockAnswer").toMap();
        EXPECT_EQ(unlockAnswer.value("ok"), false);
        EXPECT_EQ(unlockAnswer.value("error"), QStringLiteral("wrong_password"));
        EXPECT_EQ(root->property("shown").toString(), QStringLiteral("Incorrect master password"));
        const QVariantMap status = root->property("statusAnswer").toMap();
        EXPECT_EQ(status.value("ok"), true);
        // The JSON object of the answer reaches QML as an ordinary object, which is read back here
        // as a map.
        EXPECT_EQ(status.value("value").toMap().value("exists"), false);
        EXPECT_TRUE(root->property("desktop").toBool());
        EXPECT_EQ(opener.opened, QStringList{QStringLiteral("https://example.org")});
        const auto calls = vault.calls();
        ASSERT_EQ(calls.size(), 2u);
        // The password typed in QML is the one that the first command carried.
        EXPECT_EQ(calls[0].args.at("password"), "not it");
    }
    // The engine is gone and the bridge is still ours.
    EXPECT_EQ(NativeBridge::instance(), &bridge);
    // A deleted bridge could not answer, so a working call shows that the engine left it alone.
    EXPECT_TRUE(wait([&](BridgeCallback d) { bridge.lock(d); }).ok);
    // The bridge is a local variable and is about to go. The pointer must not outlive it, and the
    // next test expects no instance.
    NativeBridge::setInstance(nullptr);
}

// Screens loaded without the desktop shell still get a bridge: it has no
// vault, and every operation fails with "desktop_only".
TEST_F(NativeBridgeTest, QmlWithoutShellGetsADevelopmentBridge)
{
    // The test is only meaningful if no earlier test left a bridge installed.
    ASSERT_EQ(NativeBridge::instance(), nullptr);
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Lonta.Core
            QtObject {
                property bool desktop: NativeBridge.hasNativeBridge
                property string exportError
                Component.onCompleted: NativeBridge.exportTo("/tmp/x.lonta", function (r) { exportError = r.error })
            })",
            QUrl(QStringLiteral("qrc:/test/Dev.qml")));
        std::unique_ptr<QObject> root(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        EXPECT_FALSE(root->property("desktop").toBool());
        // Even a refusal arrives through the callback, so the property is empty until then and the
        // test waits for it.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !root->property("exportError").toString().isEmpty(); }, 5000));
        EXPECT_EQ(root->property("exportError").toString(), QStringLiteral("desktop_only"));
    }
    EXPECT_EQ(NativeBridge::instance(), nullptr); // went with its engine
}
