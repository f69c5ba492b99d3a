// Pictures of the vault browser, the item view and the editor, beyond what the page shows as it opens.

#include "app_harness.h"
#include "screenshots.h"
#include "vault_browser_model.h"
#include "vault_store.h"

#include <QQuickItem>

namespace lonta::testing {

namespace {

VaultBrowserModel* browserOf(AppHarness& app)
{
    QObject* page = app.find(QStringLiteral("vaultPage"));
    return page ? page->property("browser").value<VaultBrowserModel*>() : nullptr;
}

// The first item of the type in the demo document.
QString firstOfType(AppHarness& app, const QString& type)
{
    for (const VaultItem& item : app.store()->data().items()) {
        if (item.type == type)
            return item.id;
    }
    return {};
}

} // namespace

void shootVaultViews(Shooter& shooter, AppHarness& app, const QString& suffix)
{
    app.store()->navigate(QStringLiteral("vault"));
    VaultBrowserModel* browser = browserOf(app);
    if (!browser) {
        shooter.fail("no vault page" + suffix);
        return;
    }

    for (const QString type : {"login", "card", "identity", "note"}) {
        const QString id = firstOfType(app, type);
        if (id.isEmpty()) {
            shooter.fail("no " + type + " in the demo vault" + suffix);
            continue;
        }
        browser->select(id);
        shooter.shoot(app, "vault-" + type + suffix);
        // The lower sections of a card: its details and its subscriptions.
        if (type == QLatin1String("card")) {
            QObject* detail = app.find(QStringLiteral("itemDetail"));
            QObject* flick = detail ? detail->property("flickable").value<QObject*>() : nullptr;
            if (flick) {
                const qreal end
                    = flick->property("contentHeight").toReal() - flick->property("height").toReal();
                flick->setProperty("contentY", std::max<qreal>(0, end));
                shooter.shoot(app, "vault-card-end" + suffix);
                flick->setProperty("contentY", 0);
            }
        }
        browser->editSelected();
        shooter.shoot(app, "vault-" + type + "-editor" + suffix);
        browser->closeEditor();
    }

    // A new login, filed in the first folder.
    browser->setFilter(VaultBrowserModel::FilterKind::Folder, app.store()->data().folders().value(0).id);
    browser->startNew(QStringLiteral("login"));
    shooter.shoot(app, "vault-new-login" + suffix);
    browser->closeEditor();
    browser->setFilter(VaultBrowserModel::FilterKind::All);

    browser->setSearchText(QStringLiteral("no such thing"));
    shooter.shoot(app, "vault-no-results" + suffix);
    browser->setSearchText(QString());
    browser->select(QString());
}

} // namespace lonta::testing
