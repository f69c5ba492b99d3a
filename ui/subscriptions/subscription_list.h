#pragma once

#include "vault_document.h"
#include "vault_records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lonta {

// The subscriptions page's list: which subscriptions show and in what order,
// the categories its filter offers, the header's figures and the texts of a
// row. Display texts follow the current language and the shared clock.

struct SubscriptionFilter {
    QString status = QStringLiteral("all"); // all, active, trial, paused, cancelled
    QString category; // empty: every category
    QString sort = QStringLiteral("next"); // next, price, name
    QString query; // as typed

    bool operator==(const SubscriptionFilter&) const = default;
};

// The folded text a search runs over: name, plan, category and address
// joined with single spaces.
QString subscriptionSearchText(const Subscription& subscription);

// Whether the subscription passes the status and category filters and holds
// `foldedQuery` (already trimmed and folded) as one piece.
bool subscriptionMatches(
    const Subscription& subscription, const SubscriptionFilter& filter, const QString& foldedQuery);

// The filtered list, sorted; ties keep the document's order. `next`: live
// ones first, each group by next billing day; `price`: by monthly cost in the
// base currency, largest first; `name`: by the current language's collation.
SubscriptionList visibleSubscriptions(const VaultDocument& document, const SubscriptionFilter& filter);

// Every category some subscription uses, once, in Turkish order whatever the
// interface language (the filter's select).
QStringList usedCategories(const SubscriptionList& subscriptions);

struct SubscriptionSummary {
    int liveCount = 0;
    double monthly = 0; // base currency
    double yearly = 0;
};
SubscriptionSummary subscriptionSummary(const VaultDocument& document);
// The header's line: "2 active · ₺890,00 monthly · ₺10.680,00 yearly".
QString subscriptionSummaryText(const VaultDocument& document);

// The catalogue id of a cycle for its names: a stored value this version does
// not know is shown (and costed) as custom.
QString knownCycle(const QString& cycle);
// "Monthly".
QString cycleName(const Subscription& subscription);
// "₺99,00/mo".
QString priceWithCycle(const Subscription& subscription);
// "≈ $21.71/mo" in the base currency, or "" for a monthly price in the base
// currency, where it would repeat the price.
QString approxMonthlyText(const Subscription& subscription, const Settings& settings);
// "Music · Family", or the category alone without a plan.
QString categoryLine(const Subscription& subscription);
// Amber in the list and the side panel: a live subscription due in 3 days or
// less (overdue included).
bool isDueSoon(const Subscription& subscription);

} // namespace lonta
