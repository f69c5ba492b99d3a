// Pictures of the subscriptions page, its editor and the calendar, beyond what the page shows as it opens.

#include "app_harness.h"
#include "calendar_model.h"
#include "screenshots.h"
#include "subscriptions_model.h"
#include "vault_store.h"

#include <QMetaObject>

namespace lonta::testing {

namespace {

// Spotify in the demo vault: a family plan with a card, a login and payments.
const QString kSpotify = QStringLiteral("6b7c8d9e-0f1a-4b2c-9d3e-4f5a6b7c8d9e");

} // namespace

void shootSubscriptionViews(Shooter& shooter, AppHarness& app, const QString& suffix)
{
    VaultStore* store = app.store();
    if (!store) {
        shooter.fail("no open vault for the subscription views" + suffix);
        return;
    }

    // The side panel of one subscription.
    store->navigate(QStringLiteral("subscriptions"), kSpotify);
    shooter.shoot(app, "subscriptions-detail" + suffix);

    // The editor on a new subscription, with the quick picks.
    QObject* page = app.find(QStringLiteral("subscriptionsPage"));
    if (!page) {
        shooter.fail("no subscriptions page" + suffix);
        return;
    }
    QMetaObject::invokeMethod(page, "openEditor", Q_ARG(QVariant, QString()));
    shooter.shoot(app, "subscriptions-editor" + suffix);
    if (QObject* editor = app.find(QStringLiteral("subscriptionEditor")))
        QMetaObject::invokeMethod(editor, "close");

    // And on the selected one.
    QMetaObject::invokeMethod(page, "openEditor", Q_ARG(QVariant, kSpotify));
    shooter.shoot(app, "subscriptions-edit" + suffix);
    if (QObject* editor = app.find(QStringLiteral("subscriptionEditor")))
        QMetaObject::invokeMethod(editor, "close");

    // The first-run state, then the vault as it was.
    const VaultDocument before = store->data();
    store->navigate(QStringLiteral("subscriptions"));
    store->update([](const VaultDocument& document) { return document.withSubscriptions({}); });
    shooter.shoot(app, "subscriptions-empty" + suffix);
    store->update([before](const VaultDocument&) { return before; });

    // The calendar with a day chosen.
    store->navigate(QStringLiteral("calendar"));
    if (QObject* calendarPage = app.find(QStringLiteral("calendarPage"))) {
        if (auto* calendar = calendarPage->property("calendar").value<CalendarModel*>())
            calendar->selectDay(QStringLiteral("2026-05-18"));
    }
    shooter.shoot(app, "calendar-day" + suffix);
}

} // namespace lonta::testing
