// Pictures of the search palette and the settings, beyond what the page shows as it opens.

#include "app_harness.h"
#include "backup_actions.h"
#include "password_change.h"
#include "root_state.h"
#include "screenshots.h"
#include "settings_model.h"
#include "vault_store.h"

#include <QMetaObject>
#include <QQuickItem>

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

    settings->setSection(SettingsModel::Section::General);
}

} // namespace lonta::testing
