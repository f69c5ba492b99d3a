// Pictures of the dashboard, the security report and the wallet, beyond what the page shows as it opens.

#include "app_harness.h"
#include "screenshots.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QQuickItem>

namespace lonta::testing {

namespace {

QObject* shownPage(const AppHarness& app)
{
    QQuickItem* loader = app.item(QStringLiteral("pageLoader"));
    return loader ? loader->property("item").value<QObject*>() : nullptr;
}

QObject* pageModel(const AppHarness& app, const char* name)
{
    QObject* page = shownPage(app);
    return page ? page->property(name).value<QObject*>() : nullptr;
}

// Brings an item of the shown page into view.
void reveal(const AppHarness& app, const QString& objectName)
{
    QObject* page = shownPage(app);
    QQuickItem* item = app.item(objectName);
    if (page && item)
        QMetaObject::invokeMethod(page, "reveal", Q_ARG(QVariant, QVariant::fromValue(item)));
}

// A vault without a blemish: fresh, strong, different passwords, each with a
// one-time-code key and a secure address.
VaultDocument perfectVault(const VaultDocument& current)
{
    const struct {
        const char* name;
        const char* url;
        const char* password;
    } logins[] = {
        {"GitHub", "https://github.com", "q7#Rw!vP2m$L-8xa"},
        {"Proton Mail", "https://proton.me", "Vx!82kd-Lm0q#Tz"},
        {"Garanti BBVA", "https://sube.garantibbva.com.tr", "t9&Hq2!xZr8w@Np"},
        {"Figma", "https://figma.com", "Lk4$wq!9Zm2#Rv"},
    };
    ItemList items;
    for (const auto& l : logins) {
        VaultItem item = newItem(QStringLiteral("login"));
        item.name = QString::fromUtf8(l.name);
        item.urls = {QString::fromUtf8(l.url)};
        item.password = QString::fromUtf8(l.password);
        item.totp = QStringLiteral("JBSWY3DPEHPK3PXP");
        items.append(item);
    }
    return current.withItems(items).withSubscriptions({});
}

} // namespace

void shootReportViews(Shooter& shooter, AppHarness& app, const QString& suffix)
{
    VaultStore* store = app.store();
    if (!store) {
        shooter.fail("no open vault for the report views" + suffix);
        return;
    }
    const VaultDocument demo = store->data();

    // The chart with a month under the pointer: the first projected one.
    store->navigate(QStringLiteral("dashboard"));
    AppHarness::settle();
    reveal(app, QStringLiteral("spendingChart"));
    if (QQuickItem* chart = app.item(QStringLiteral("spendingChart"))) {
        chart->setProperty("highlighted", 6);
        shooter.shoot(app, "dashboard-chart" + suffix);
        chart->setProperty("highlighted", -1);
    } else {
        shooter.fail("no spending chart" + suffix);
    }

    // The panels below the chart.
    reveal(app, QStringLiteral("cardPanel"));
    shooter.shoot(app, "dashboard-lower" + suffix);

    // The report with its first sections open.
    store->navigate(QStringLiteral("security"));
    AppHarness::settle();
    if (QObject* security = pageModel(app, "security")) {
        for (int section = 0; section < 7; ++section)
            QMetaObject::invokeMethod(security, "toggle", Q_ARG(int, section));
        shooter.shoot(app, "security-open" + suffix);
    } else {
        shooter.fail("no security model" + suffix);
    }

    // The wallet with the details revealed, then the card dialog.
    store->navigate(QStringLiteral("wallet"));
    AppHarness::settle();
    if (QObject* wallet = pageModel(app, "wallet")) {
        wallet->setProperty("reveal", true);
        shooter.shoot(app, "wallet-revealed" + suffix);
        wallet->setProperty("reveal", false);
    }
    if (QQuickItem* edit = app.item(QStringLiteral("editCardButton"))) {
        app.click(edit);
        shooter.shoot(app, "wallet-dialog" + suffix);
        if (QObject* dialog = app.find(QStringLiteral("cardDialog")))
            QMetaObject::invokeMethod(dialog, "close");
        AppHarness::settle();
    }

    // A perfect vault, then an empty one, without saving either.
    store->replaceData(perfectVault(demo));
    store->navigate(QStringLiteral("security"));
    shooter.shoot(app, "security-perfect" + suffix);

    store->replaceData(demo.withItems({}).withSubscriptions({}));
    store->navigate(QStringLiteral("dashboard"));
    AppHarness::settle();
    reveal(app, QStringLiteral("readyPanel"));
    shooter.shoot(app, "dashboard-empty" + suffix);
    store->navigate(QStringLiteral("wallet"));
    shooter.shoot(app, "wallet-empty" + suffix);

    store->replaceData(demo);
    store->navigate(QStringLiteral("dashboard"));
    AppHarness::settle();
}

} // namespace lonta::testing
