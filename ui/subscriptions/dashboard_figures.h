#pragma once

#include "money.h"
#include "security_report.h"
#include "vault_document.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace lonta {

// The dashboard's figures, all computed from the document and the shared
// clock; nothing here is stored. Amounts are in the base currency unless
// said otherwise. Subscriptions and cards are named by their position in the
// document's lists.

// One payment due in the next 30 days.
struct UpcomingPayment {
    qsizetype subscription;
    QDate date;

    bool operator==(const UpcomingPayment&) const = default;
};

struct CategoryTotal {
    QString category;
    double total = 0; // monthly, base currency

    bool operator==(const CategoryTotal&) const = default;
};

struct CardTotal {
    qsizetype card; // position in items
    int count = 0; // live subscriptions charged to it
    double total = 0; // their monthly cost, base currency

    bool operator==(const CardTotal&) const = default;
};

// Something that needs the user: in the order built, trials first.
struct DashboardAlert {
    enum class Kind { Trial, Card, Weak, Reused };
    Kind kind;
    QString name; // the subscription's or the card's
    int days = 0; // Trial: days until the first charge
    int count = 0; // Weak, Reused: logins
    QString page; // where it leads
    QString focusId;

    bool danger() const { return kind == Kind::Weak || kind == Kind::Reused; }
    bool operator==(const DashboardAlert&) const = default;
};

struct DashboardFigures {
    QDate today;
    int itemCount = 0;
    int liveCount = 0;
    double monthlySpend = 0;
    QList<UpcomingPayment> upcoming; // by date, then document order
    double leftThisMonth = 0;
    int paymentsThisMonth = 0; // upcoming payments not after the month's end
    QList<CategoryTotal> byCategory; // largest first
    QList<CardTotal> byCard; // largest first, cards without a live subscription left out
    QList<DashboardAlert> alerts; // all of them; the page shows four
    QList<MonthTotal> series; // six actual months to this one, six projected
};

// The catalogue key of the greeting for a local hour (0 to 23).
QString greetingKey(int hour);

// The payments of the live subscriptions from `first` to `last`, by date.
QList<UpcomingPayment> upcomingPayments(const SubscriptionList& subscriptions, QDate first, QDate last);

QList<DashboardAlert> dashboardAlerts(const VaultDocument& document, const SecurityReport& security);

// The figures of the subscriptions alone on `today`: every one but the item
// count, the card totals and the alerts. What each card's live subscriptions
// cost is kept by the card's id until the items are known.
struct SubscriptionFigures {
    DashboardFigures figures;
    QHash<QString, CardTotal> byCardId; // `card` unset
};
SubscriptionFigures subscriptionFigures(
    const SubscriptionList& subscriptions, const Settings& settings, QDate today);

// What those figures take from each subscription of a list on one day, the
// settings aside: which are live, their charges in the coming days and the
// projected months, and their payments in the chart's months. Worked out
// wherever a list is at hand (an opening, for each run of subscriptions as
// it reads them) and joined end to end, it leaves the figures to sum what
// they need, in the subscriptions' own order, as they do from the list.
struct SubscriptionParts {
    struct Charge {
        qsizetype subscription;
        int month; // of the projected months, 0 the first
    };

    QDate today;
    std::vector<char> live; // one for each subscription
    QList<UpcomingPayment> upcoming; // by subscription, then date
    std::vector<Charge> projected; // likewise
    std::vector<PaymentInMonth> paid;

    // `next` of the subscriptions that follow these, on the same day.
    void append(const SubscriptionParts& next);
};
SubscriptionParts subscriptionParts(const SubscriptionList& subscriptions, QDate today);
// From the parts of these very subscriptions, on the day they were worked
// out for.
SubscriptionFigures subscriptionFigures(
    const SubscriptionList& subscriptions, const Settings& settings, SubscriptionParts parts);

// The card totals of `items`, largest first: a walk over every item.
QList<CardTotal> cardTotals(const SubscriptionFigures& partial, const ItemList& items);
// `partial` with the item count and the card totals of `items`.
DashboardFigures withItemFigures(const SubscriptionFigures& partial, const ItemList& items);

// Every figure but the alerts, which need the vault's security analysis, for
// the current day of the shared clock.
DashboardFigures dashboardFiguresExceptAlerts(const VaultDocument& document);

// Every figure at once, for the current day of the shared clock.
DashboardFigures dashboardFigures(const VaultDocument& document, const SecurityReport& security);

} // namespace lonta
