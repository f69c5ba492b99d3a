// The settings page and the search palette through the real app, over the
// real vault commands in a temporary folder: backup, password change and
// restore; Ctrl+S; Ctrl+K and its keys.

#include "app_harness.h"
#include "backup_actions.h"
#include "settings_model.h"
#include "translator.h"
#include "vault_store.h"

#include <QAccessible>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::accessibleAction;
using lonta::testing::accessibleName;
using lonta::testing::AppHarness;

namespace {

// Each test writes a new vault under kPassword, unlocks it through the root state, then sends
// keys, clicks and model calls to the running application. Results are read in two places: the
// properties of the objects on screen and the document held by the store. The helpers need an
// order: openVault first, then navigation, then AppHarness::settle, before a page's objects are
// looked up. The fixture is built anew for each test, so neither vault nor backup carries over
// from one to the next.
const QString kPassword = QStringLiteral("correct horse 42");
// Must differ from kPassword: after the restore, which of the two opens the vault shows whose
// master password is in force.
const QString kNewPassword = QStringLiteral("battery staple 7");

// Starts from the default document and replaces just its items, so the rest stays as a new vault
// has it. The second login is left without a password on purpose, to give the palette's copy key
// nothing to copy.
QByteArray documentWithLogins()
{
    QJsonObject document = QJsonDocument::fromJson(defaultDocument().toJson()).object();
    VaultItem mail = newItem(QStringLiteral("login"));
    mail.name = QStringLiteral("Mail");
    mail.username = QStringLiteral("deniz");
    mail.password = QStringLiteral("mail secret");
    VaultItem bare = newItem(QStringLiteral("login"));
    bare.name = QStringLiteral("Bare");
    bare.username = QStringLiteral("nobody");
    document.insert("items", QJsonArray{mail.toJson(), bare.toJson()});
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// The declaration order of the members matters here: the language is set before the application is
// built, and the application is destroyed before the language object.
class SettingsFlow : public ::testing::Test {
protected:
    SettingsFlow()
        : app(options())
    {
    }

    // Static because the constructor calls it while app is still being initialised. The
    // preferences fix language and theme, so the theme test knows that it starts from light.
    static AppHarness::Options options()
    {
        AppHarness::Options o;
        o.prefsText = QStringLiteral(R"({"language":"en","theme":"light"})");
        return o;
    }

    // The chain stops at the first step that fails, so a false result leaves the later steps
    // untried. The vault has to exist before the application loads.
    bool openVault(const QByteArray& document)
    {
        return app.createVault(kPassword, document) && app.load() && unlock(kPassword);
    }

    // Waits for the lock screen before submitting, so it can follow a start, a lock or a refused
    // password. The main layout is required as well as the state, because callers go on to look up
    // objects inside it.
    bool unlock(const QString& password)
    {
        if (!app.waitForState("locked"))
            return false;
        app.rootState()->submit(password);
        return app.waitForState("unlocked") && app.item(QStringLiteral("mainLayout"));
    }

    // Null when no such object is found or when it has another type, so tests assert the result
    // before using it.
    SettingsModel* settings() const
    {
        return qobject_cast<SettingsModel*>(app.find(QStringLiteral("settingsModel")));
    }

    // The text input inside a PasswordField.
    QQuickItem* passwordInput(const char* name) const
    {
        // The named object is the wrapper; its `input` property holds the item that takes focus
        // and text.
        QQuickItem* scope = app.item(QString::fromLatin1(name));
        return scope ? scope->property("input").value<QQuickItem*>() : nullptr;
    }

    // Clears the field first because typing adds to what is there: the second attempt at a new
    // password would otherwise follow the seven characters of the first. A failed assertion here
    // returns from this helper alone, and the test goes on.
    void typePassword(const char* field, const QString& text)
    {
        QQuickItem* input = passwordInput(field);
        ASSERT_TRUE(input) << field;
        input->setProperty("text", QString());
        app.typeInto(input, text);
    }

    bool visible(const char* name) const
    {
        // Dialogs are popups, not items: ask for the property.
        QObject* object = app.find(QString::fromLatin1(name));
        // An object that does not exist counts as not visible, so a wait for a dialog to close
        // also ends if the dialog is destroyed.
        return object && object->property("visible").toBool();
    }

    // Keeps the event loop running for up to ten seconds while it polls the save state, so queued
    // work can finish meanwhile.
    bool savedToDisk() const
    {
        return QTest::qWaitFor(
            [&] { return app.store() && app.store()->saveStateText() == QLatin1String("saved"); }, 10000);
    }

    ScopedLanguage language{QStringLiteral("en")};
    AppHarness app;
    // The folder and the backup in it are removed when the fixture is destroyed.
    QTemporaryDir backups;
};

TEST_F(SettingsFlow, BackupPasswordChangeAndRestore)
{
    ASSERT_TRUE(openVault(defaultDocument().toJson()));
    app.store()->navigate(QStringLiteral("settings"));
    AppHarness::settle();
    SettingsModel* model = settings();
    ASSERT_TRUE(model);

    // A backup of the vault as it is now.
    model->setSection(SettingsModel::Section::Backup);
    AppHarness::settle();
    ASSERT_TRUE(app.item("exportButton"));
    EXPECT_TRUE(app.item("exportButton")->isEnabled());
    // This just builds the path; the file comes into being with the export, which is why its
    // existence is checked afterwards.
    const QString backup = backups.filePath(QStringLiteral("lonta-backup.lonta"));
    model->backup()->exportTo(backup);
    // The export ends later than the call returns, so the test waits for the flag to drop before
    // it looks for the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->backup()->exporting(); }, 10000));
    ASSERT_TRUE(QFile::exists(backup));

    // A new master password: seven characters are refused before any call.
    model->setSection(SettingsModel::Section::Security);
    AppHarness::settle();
    app.click(app.item("changePasswordButton"));
    AppHarness::settle();
    ASSERT_TRUE(visible("changePasswordDialog"));
    EXPECT_TRUE(passwordInput("currentPassword")->hasActiveFocus());
    typePassword("currentPassword", kPassword);
    typePassword("newPassword", QStringLiteral("1234567"));
    typePassword("repeatPassword", QStringLiteral("1234567"));
    app.click(app.item("changeSubmit"));
    // Read straight after the click with no wait, so the refusal has to come at once.
    EXPECT_EQ(app.find("changeError")->property("text").toString(), translate("lock.tooShort"));
    EXPECT_TRUE(visible("changePasswordDialog"));

    // The current password is still in its field from the refused attempt; the two new fields are
    // all that has to be retyped.
    typePassword("newPassword", kNewPassword);
    typePassword("repeatPassword", kNewPassword);
    app.key(Qt::Key_Return); // Enter in the repeat field submits
    // Closing is the sign of success, since the refused attempt left the dialog open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visible("changePasswordDialog"); }, 30000));
    EXPECT_TRUE(model->passwordChange()->current().isEmpty()) << "closed, the fields are empty";

    // An item added after the backup.
    app.store()->update([](const VaultDocument& doc) {
        // The updater receives the document as const and returns a changed one. The vault had no
        // items, so the count is now 1, and that number tells the states before and after the
        // restore apart.
        VaultItem note = newItem(QStringLiteral("note"));
        note.name = QStringLiteral("After the backup");
        return doc.withItems({note});
    });
    // The note has to be in the vault before the restore starts, so that its absence later is the
    // work of the restore.
    ASSERT_TRUE(savedToDisk());

    // Restoring with a wrong password: the dialog stays, nothing changes.
    model->setSection(SettingsModel::Section::Backup);
    AppHarness::settle();
    model->backup()->openRestore(backup);
    AppHarness::settle();
    ASSERT_TRUE(visible("restoreDialog"));
    EXPECT_EQ(app.find("restorePath")->property("text").toString(), backup);
    typePassword("restorePassword", QStringLiteral("not the password"));
    app.click(app.item("restoreSubmit"));
    // A refused restore keeps the dialog open, so the end of the attempt is read from the flag and
    // not from the dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->backup()->restoring(); }, 30000));
    EXPECT_EQ(app.find("restoreError")->property("text").toString(), translate("errors.wrong_password"));
    EXPECT_TRUE(visible("restoreDialog"));
    ASSERT_EQ(app.store()->data().items().size(), 1);

    // With the backup's password: the item is gone.
    typePassword("restorePassword", kPassword);
    app.click(app.item("restoreSubmit"));
    // Waits for the path to be cleared, because restoring() also goes back to false after a failed
    // attempt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->backup()->restorePath().isEmpty(); }, 30000));
    EXPECT_TRUE(app.store()->data().items().isEmpty());
    // The settings page keeps a working copy; after the restore it must match the new document and
    // not count as unsaved changes.
    EXPECT_FALSE(model->dirty());

    // The backup's master password is the vault's again.
    app.store()->lock();
    ASSERT_TRUE(app.waitForState("locked"));
    // The changed password was set after the backup, so the restored vault must refuse it: the
    // state remains locked and an error is shown.
    app.rootState()->submit(kNewPassword);
    ASSERT_TRUE(app.waitForState("locked"));
    EXPECT_FALSE(app.rootState()->errorMessage().isEmpty());
    ASSERT_TRUE(unlock(kPassword));
    EXPECT_TRUE(app.store()->data().items().isEmpty());
}

TEST_F(SettingsFlow, CtrlSSavesTheWorkingCopy)
{
    ASSERT_TRUE(openVault(defaultDocument().toJson()));
    app.store()->navigate(QStringLiteral("settings"));
    AppHarness::settle();
    SettingsModel* model = settings();
    ASSERT_TRUE(model);

    model->setSection(SettingsModel::Section::Appearance);
    AppHarness::settle();
    // Changes the working copy alone. The applied theme stays light and the footer reports unsaved
    // changes until the save.
    model->setTheme(QStringLiteral("dark"));
    AppHarness::settle();
    EXPECT_FALSE(app.singletonProperty("Theme", "dark").toBool()) << "not before it is saved";
    EXPECT_EQ(app.find("footerState")->property("text").toString(), translate("settings.unsaved"));

    app.key(Qt::Key_S, Qt::ControlModifier);
    AppHarness::settle();
    // Three places must agree after the save: the stored document, the applied theme and the
    // footer text.
    EXPECT_EQ(app.store()->data().settings().theme, QStringLiteral("dark"));
    EXPECT_TRUE(app.singletonProperty("Theme", "dark").toBool());
    EXPECT_EQ(app.find("footerState")->property("text").toString(), translate("settings.allSaved"));

    // Each section's menu entry works by the accessibility press action.
    ASSERT_TRUE(accessibleAction(app.item("menu_backup"), QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(model->section(), SettingsModel::Section::Backup);
}

TEST_F(SettingsFlow, ThePaletteFindsOpensAndCopies)
{
    ASSERT_TRUE(openVault(documentWithLogins()));
    AppHarness::settle();

    app.key(Qt::Key_K, Qt::ControlModifier);
    AppHarness::settle();
    QQuickItem* input = app.item("paletteInput");
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->hasActiveFocus());
    // Part of the word is enough: Enter, with no arrow key before it, opens the highlighted
    // result, which has to be the settings page.
    app.typeInto(input, QStringLiteral("sett"));
    AppHarness::settle(100);
    app.key(Qt::Key_Return);
    AppHarness::settle();
    EXPECT_FALSE(app.rootState()->paletteOpen());
    EXPECT_EQ(app.store()->page(), QStringLiteral("settings"));

    // Reopened, the query is empty again; Escape closes.
    app.key(Qt::Key_K, Qt::ControlModifier);
    AppHarness::settle();
    // Looked up again instead of reusing the pointer from the first opening, which may no longer
    // be valid.
    input = app.item("paletteInput");
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->property("text").toString().isEmpty());
    app.key(Qt::Key_Escape);
    AppHarness::settle();
    EXPECT_FALSE(app.rootState()->paletteOpen());

    // Ctrl+B on the highlighted login copies its user name and closes.
    app.key(Qt::Key_K, Qt::ControlModifier);
    AppHarness::settle();
    app.typeInto(app.item("paletteInput"), QStringLiteral("mail"));
    AppHarness::settle(100);
    app.key(Qt::Key_B, Qt::ControlModifier);
    AppHarness::settle();
    EXPECT_FALSE(app.rootState()->paletteOpen());
    // Compares the whole list of writes, so a second or a different copy would fail too.
    EXPECT_EQ(app.clipboard().writes, QStringList{QStringLiteral("deniz")});

    // Ctrl+C on a login without a password closes and copies nothing.
    app.key(Qt::Key_K, Qt::ControlModifier);
    AppHarness::settle();
    app.typeInto(app.item("paletteInput"), QStringLiteral("bare"));
    AppHarness::settle(100);
    app.key(Qt::Key_Down); // stays on the one result
    app.key(Qt::Key_C, Qt::ControlModifier);
    AppHarness::settle();
    EXPECT_FALSE(app.rootState()->paletteOpen());
    // The single write is still the user name from the step before.
    EXPECT_EQ(app.clipboard().writes.size(), 1);
}

} // namespace
