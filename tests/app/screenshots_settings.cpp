// Pictures of the search palette and the settings, beyond what the page shows as it opens.

#include "app_harness.h"
#include "backup_actions.h"
#include "import_actions.h"
#include "password_change.h"
#include "root_state.h"
#include "screenshots.h"
#include "settings_model.h"
#include "vault_store.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QQuickItem>
#include <QTest>

namespace lonta::testing {

namespace {

const char* sectionId(SettingsModel::Section section)
{
    switch (section) {
    case SettingsModel::Section::General:
        return "general";
    case SettingsModel::Section::Appearance:
        return "appearance";
    case SettingsModel::Section::Notifications:
        return "notifications";
    case SettingsModel::Section::Security:
        return "security";
    case SettingsModel::Section::Subscriptions:
        return "subscriptions";
    case SettingsModel::Section::Backup:
        return "backup";
    }
    return "";
}

void shootPalette(Shooter& shooter, AppHarness& app, const QString& suffix)
{
    app.store()->navigate(QStringLiteral("dashboard"));
    const auto openWith = [&](const QString& query) -> bool {
        app.rootState()->setPaletteOpen(true);
        AppHarness::settle(200);
        QQuickItem* input = app.item(QStringLiteral("paletteInput"));
        if (!input)
            return false;
        input->setProperty("text", query);
        return true;
    };
    if (!openWith(QString()))
        return shooter.fail("no search palette" + suffix);
    shooter.shoot(app, "palette" + suffix);
    app.rootState()->setPaletteOpen(false);
    AppHarness::settle(200);

    if (openWith(QStringLiteral("net")))
        shooter.shoot(app, "palette-query" + suffix);
    app.rootState()->setPaletteOpen(false);
    AppHarness::settle(200);

    if (openWith(QStringLiteral("no such thing")))
        shooter.shoot(app, "palette-empty" + suffix);
    app.rootState()->setPaletteOpen(false);
    AppHarness::settle(200);
}

// A Bitwarden export with one login the demo vault already holds.
const char* kExport = R"({
  "encrypted": false,
  "items": [
    {"type": 1, "name": "GitHub", "login": {"username": "deniz.aydin", "password": "x",
      "uris": [{"uri": "https://github.com"}]}},
    {"type": 1, "name": "Dropbox", "login": {"username": "deniz@example.com", "password": "x",
      "uris": [{"uri": "https://www.dropbox.com"}]}},
    {"type": 1, "name": "Figma", "login": {"username": "deniz@example.com", "password": "x",
      "uris": [{"uri": "https://www.figma.com"}]}},
    {"type": 1, "name": "Trendyol", "login": {"username": "deniz.aydin", "password": "x",
      "uris": [{"uri": "https://www.trendyol.com"}]}},
    {"type": 3, "name": "Enpara", "card": {"cardholderName": "Deniz Aydin", "number": "4000000000000002"}},
    {"type": 2, "name": "Router", "notes": "admin / admin", "secureNote": {"type": 0}}
  ]
})";

void shootImport(Shooter& shooter, AppHarness& app, ImportActions& importer, const QString& suffix)
{
    // A fixed folder: the offer to delete shows the path, and the pictures
    // should not change from run to run.
    QDir dir(QDir::temp().filePath(QStringLiteral("lonta-import-example")));
    dir.mkpath(QStringLiteral("."));
    const auto show = [&](const char* name, const QByteArray& content) -> bool {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(content);
        file.close();
        importer.openFile(path);
        if (!QTest::qWaitFor([&] { return importer.state() != ImportActions::State::Reading; }, 10000))
            return false;
        AppHarness::settle(250);
        return app.find(QStringLiteral("importDialog")) != nullptr;
    };

    if (show("bitwarden_export.json", kExport))
        shooter.shoot(app, "settings-import" + suffix);
    else
        shooter.fail("no import preview" + suffix);
    importer.cancel();
    AppHarness::settle(200);

    if (show("passwords.json", R"({"encrypted": true, "passwordProtected": true, "data": "2.AAA"})"))
        shooter.shoot(app, "settings-import-error" + suffix);
    else
        shooter.fail("no import error" + suffix);
    importer.cancel();
    AppHarness::settle(200);

    // The offer to delete the export needs a real import; it comes last, as
    // only the folded sidebar is shot after the settings.
    if (show("bitwarden_export.json", kExport)) {
        importer.importItems();
        if (QTest::qWaitFor([&] { return importer.state() == ImportActions::State::OfferDelete; }, 10000)) {
            AppHarness::settle(250);
            shooter.shoot(app, "settings-import-delete" + suffix);
        } else {
            shooter.fail("no offer to delete the export" + suffix);
        }
    } else {
        shooter.fail("no import preview" + suffix);
    }
    importer.keepFile();
    importer.cancel();
    AppHarness::settle(200);
    dir.removeRecursively();
}

} // namespace

void shootSettingsViews(Shooter& shooter, AppHarness& app, const QString& suffix)
{
    shootPalette(shooter, app, suffix);

    app.store()->navigate(QStringLiteral("settings"));
    AppHarness::settle(200);
    auto* settings = qobject_cast<SettingsModel*>(app.find(QStringLiteral("settingsModel")));
    if (!settings)
        return shooter.fail("no settings page" + suffix);

    for (const auto section : {SettingsModel::Section::General, SettingsModel::Section::Appearance,
             SettingsModel::Section::Notifications, SettingsModel::Section::Security,
             SettingsModel::Section::Subscriptions, SettingsModel::Section::Backup}) {
        settings->setSection(section);
        shooter.shoot(app, QStringLiteral("settings-") + QLatin1String(sectionId(section)) + suffix);
    }

    // A choice not saved yet: the footer says so.
    settings->setSection(SettingsModel::Section::Appearance);
    settings->setFont(QStringLiteral("jakarta"));
    shooter.shoot(app, "settings-unsaved" + suffix);
    settings->cancel();

    // The change-password dialog, after a refused attempt.
    settings->setSection(SettingsModel::Section::Security);
    AppHarness::settle(200);
    if (QObject* dialog = app.find(QStringLiteral("changePasswordDialog"))) {
        QMetaObject::invokeMethod(dialog, "open");
        PasswordChange* change = settings->passwordChange();
        change->setCurrent(QStringLiteral("demo vault 2026"));
        change->setNext(QStringLiteral("short"));
        change->setRepeat(QStringLiteral("short"));
        change->submit();
        shooter.shoot(app, "settings-password" + suffix);
        QMetaObject::invokeMethod(dialog, "close");
        AppHarness::settle(200);
    } else {
        shooter.fail("no change-password dialog" + suffix);
    }

    // The restore dialog for a chosen file.
    settings->setSection(SettingsModel::Section::Backup);
    AppHarness::settle(200);
    settings->backup()->openRestore(
        QStringLiteral("/home/deniz/Documents/Backups/lonta-backup-2026-03-01.lonta"));
    AppHarness::settle(200);
    if (app.find(QStringLiteral("restoreDialog")))
        shooter.shoot(app, "settings-restore" + suffix);
    else
        shooter.fail("no restore dialog" + suffix);
    settings->backup()->cancelRestore();
    AppHarness::settle(200);

    shootImport(shooter, app, *settings->importer(), suffix);

    settings->setSection(SettingsModel::Section::General);
}

} // namespace lonta::testing
