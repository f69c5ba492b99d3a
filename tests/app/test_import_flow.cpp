// Importing another app's export through the real app, over the real vault
// commands in a temporary folder: the preview, Enter, the one save, deleting
// the export, and the login found in the vault browser after locking.

#include "app_harness.h"
#include "import_actions.h"
#include "settings_model.h"
#include "translator.h"
#include "vault_browser_model.h"
#include "vault_store.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lonta;
using lonta::testing::AppHarness;

namespace {

const QString kPassword = QStringLiteral("correct horse 42");

class ImportFlow : public ::testing::Test {
protected:
    ImportFlow()
        : app(options())
    {
    }

    static AppHarness::Options options()
    {
        AppHarness::Options o;
        o.prefsText = QStringLiteral(R"({"language":"en","theme":"light"})");
        return o;
    }

    bool unlock()
    {
        if (!app.waitForState("locked"))
            return false;
        app.rootState()->submit(kPassword);
        return app.waitForState("unlocked") && app.item(QStringLiteral("mainLayout"));
    }

    ImportActions* openImporter()
    {
        app.store()->navigate(QStringLiteral("settings"));
        AppHarness::settle();
        auto* settings = qobject_cast<SettingsModel*>(app.find(QStringLiteral("settingsModel")));
        if (!settings)
            return nullptr;
        settings->setSection(SettingsModel::Section::Backup);
        AppHarness::settle();
        return settings->importer();
    }

    bool visible(const char* name) const
    {
        QObject* object = app.find(QString::fromLatin1(name));
        return object && object->property("visible").toBool();
    }

    QString text(const char* name) const
    {
        QObject* object = app.find(QString::fromLatin1(name));
        return object ? object->property("text").toString() : QString();
    }

    bool waitUntil(const std::function<bool()>& done) const { return QTest::qWaitFor(done, 30000); }

    ScopedLanguage language{QStringLiteral("en")};
    AppHarness app;
    QTemporaryDir exports;
};

TEST_F(ImportFlow, AnExportIsPreviewedImportedInOneSaveAndItsFileDeleted)
{
    ASSERT_TRUE(app.createVault(kPassword, defaultDocument().toJson()) && app.load() && unlock());
    ImportActions* importer = openImporter();
    ASSERT_TRUE(importer);
    ASSERT_TRUE(app.item("importButton"));
    EXPECT_TRUE(app.item("importButton")->isEnabled());

    // A broken file: the reason, and nothing changes.
    const QString broken = exports.filePath(QStringLiteral("broken.json"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"encrypted": true, "passwordProtected": true, "salt": "x", "data": "2.AAA"})");
    }
    importer->openFile(broken);
    ASSERT_TRUE(waitUntil([&] { return visible("importDialog"); }));
    EXPECT_EQ(text("importError"), translate("import.errors.encrypted_export"));
    EXPECT_FALSE(visible("importSubmit"));
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return importer->state() == ImportActions::State::Idle; }));
    EXPECT_TRUE(app.store()->data().items().isEmpty());

    // A KeePassXC export: the preview, then Enter imports.
    const QString path = exports.filePath(QStringLiteral("keepassxc.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LONTA_TEST_DATA "/import/keepassxc.csv"), path));
    importer->openFile(path);
    ASSERT_TRUE(waitUntil([&] { return visible("importDialog"); }));
    AppHarness::settle();
    EXPECT_EQ(text("importFileName"), QStringLiteral("keepassxc.csv"));
    EXPECT_EQ(text("importFormat"), QStringLiteral("Format: KeePassXC (CSV)"));
    EXPECT_EQ(text("importDuplicates"), translate("import.noDuplicates"));
    EXPECT_FALSE(visible("importDuplicateChoice"));
    EXPECT_TRUE(app.item("importSubmit")->hasActiveFocus()) << "Enter imports";
    const QByteArray vaultBefore = [&] {
        QFile file(app.vaultPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    app.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return visible("importDeleteDialog"); }));
    EXPECT_FALSE(visible("importDialog"));
    EXPECT_EQ(app.store()->saveStateText(), QStringLiteral("saved")) << "offered once the vault holds it";
    EXPECT_EQ(app.store()->data().items().size(), 4);
    {
        QFile file(app.vaultPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NE(file.readAll(), vaultBefore);
    }
    EXPECT_TRUE(text("importDeleteText").startsWith(QStringLiteral("keepassxc.csv holds every password")));

    app.click(app.item("importDeleteFile"));
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(path); }));
    EXPECT_FALSE(visible("importDeleteDialog"));

    // After locking, the login is in the vault browser with what it had.
    app.store()->lock();
    ASSERT_TRUE(unlock());
    app.store()->navigate(QStringLiteral("vault"));
    AppHarness::settle();
    QQuickItem* page = app.item(QStringLiteral("vaultPage"));
    ASSERT_TRUE(page);
    auto* browser = page->property("browser").value<VaultBrowserModel*>();
    ASSERT_TRUE(browser);
    browser->setSearchText(QStringLiteral("mail, personal"));
    ASSERT_EQ(browser->items()->rowCount(), 1);
    const VaultItem* mail = app.store()->data().findItem(browser->items()->idAt(0));
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->name, QStringLiteral("Mail, personal"));
    EXPECT_EQ(mail->username, QStringLiteral("ayse@example.com"));
    EXPECT_EQ(mail->password, QStringLiteral("p\"ass,word"));
    EXPECT_EQ(mail->urls.value(0), QStringLiteral("https://mail.example.com/login"));
    EXPECT_EQ(mail->notes, QStringLiteral("first line\nsecond line"));
    EXPECT_FALSE(mail->totp.isEmpty());
}

} // namespace
