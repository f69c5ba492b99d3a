#include "subscription_list.h"

#include "collation.h"
#include "money.h"
#include "schedule.h"
#include "translator.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lonta {

namespace {

const QString kSeparator = QStringLiteral(" · ");

// Sorts the positions of `list` by a key made once per subscription, so
// that costly keys (conversions, collation) are not rebuilt per comparison.
template <typename Key, typename Less>
SubscriptionList sortedBy(const SubscriptionList& list, Key key, Less less)
{
    using K = decltype(key(list.first()));
    std::vector<std::pair<K, qsizetype>> keyed;
    keyed.reserve(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        keyed.emplace_back(key(list.at(i)), i);
    std::stable_sort(
        keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    SubscriptionList out;
    out.reserve(list.size());
    for (const auto& entry : keyed)
        out.appendShared(list, entry.second);
    return out;
}

} // namespace

QString subscriptionSearchText(const Subscription& subscription)
{
    return Translator::foldForSearch(subscription.name + QLatin1Char(' ') + subscription.plan
        + QLatin1Char(' ') + subscription.category + QLatin1Char(' ') + subscription.url);
}

bool subscriptionMatches(
    const Subscription& subscription, const SubscriptionFilter& filter, const QString& foldedQuery)
{
    if (filter.status != QLatin1String("all") && filter.status != subscription.status)
        return false;
    if (!filter.category.isEmpty() && filter.category != subscription.category)
        return false;
    return foldedQuery.isEmpty() || subscriptionSearchText(subscription).contains(foldedQuery);
}

SubscriptionList visibleSubscriptions(const VaultDocument& document, const SubscriptionFilter& filter)
{
    const QString query = Translator::foldForSearch(filter.query.trimmed());
    const SubscriptionList& all = document.subscriptions();
    SubscriptionList shown;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (subscriptionMatches(all.at(i), filter, query))
            shown.appendShared(all, i);
    }

    if (filter.sort == QLatin1String("price")) {
        const Settings& settings = document.settings();
        return sortedBy(
            shown,
            [&](const Subscription& s) {
                const double monthly = toBaseCurrency(monthlyCost(s), s.currency, settings);
                return std::isfinite(monthly) ? monthly : 0.0;
            },
            [](double a, double b) { return a > b; });
    }
    if (filter.sort == QLatin1String("name")) {
        const NameCollator collator(Translator::currentLocale());
        shown.stableSort(
            [&](const Subscription& a, const Subscription& b) { return collator(a.name, b.name); });
        return shown;
    }
    // next: live first, then by day as text (an empty day sorts first).
    return sortedBy(
        shown, [](const Subscription& s) { return std::make_pair(!isLive(s), s.nextBillingDate); },
        [](const auto& a, const auto& b) { return a < b; });
}

QStringList usedCategories(const SubscriptionList& subscriptions)
{
    QStringList categories;
    QSet<QString> seen;
    for (const Subscription& s : subscriptions) {
        if (!seen.contains(s.category)) {
            seen.insert(s.category);
            categories.append(s.category);
        }
    }
    const NameCollator collator(QStringLiteral("tr-TR"));
    std::stable_sort(categories.begin(), categories.end(),
        [&](const QString& a, const QString& b) { return collator(a, b); });
    return categories;
}

SubscriptionSummary subscriptionSummary(const VaultDocument& document)
{
    SubscriptionSummary summary;
    const SubscriptionList& subscriptions = document.subscriptions();
    summary.liveCount = int(std::count_if(subscriptions.begin(), subscriptions.end(), isLive));
    summary.monthly = liveMonthlyTotal(subscriptions, document.settings());
    summary.yearly = summary.monthly * 12;
    return summary;
}

QString subscriptionSummaryText(const VaultDocument& document)
{
    const SubscriptionSummary summary = subscriptionSummary(document);
    const QString base = document.settings().baseCurrency;
    return translate(QStringLiteral("subs.summary"),
        {{QStringLiteral("count"), summary.liveCount},
            {QStringLiteral("monthly"), formatMoney(summary.monthly, base)},
            {QStringLiteral("yearly"), formatMoney(summary.yearly, base)}});
}

QString knownCycle(const QString& cycle)
{
    static const QStringList known{QStringLiteral("weekly"), QStringLiteral("monthly"),
        QStringLiteral("quarterly"), QStringLiteral("semiannual"), QStringLiteral("yearly"),
        QStringLiteral("custom")};
    return known.contains(cycle) ? cycle : QStringLiteral("custom");
}

QString cycleName(const Subscription& subscription)
{
    return translate(QStringLiteral("cycle.") + knownCycle(subscription.cycle));
}

QString priceWithCycle(const Subscription& subscription)
{
    return formatMoney(subscription.price, subscription.currency) + QLatin1Char('/')
        + translate(QStringLiteral("cycleShort.") + knownCycle(subscription.cycle));
}

QString approxMonthlyText(const Subscription& subscription, const Settings& settings)
{
    if (subscription.cycle == QLatin1String("monthly") && subscription.currency == settings.baseCurrency)
        return {};
    const double monthly = toBaseCurrency(monthlyCost(subscription), subscription.currency, settings);
    return translate(QStringLiteral("subs.approxMonthly"),
        {{QStringLiteral("value"), formatMoney(monthly, settings.baseCurrency)}});
}

QString categoryLine(const Subscription& subscription)
{
    return subscription.plan.isEmpty() ? subscription.category
                                       : subscription.category + kSeparator + subscription.plan;
}

bool isDueSoon(const Subscription& subscription)
{
    if (!isLive(subscription))
        return false;
    const std::optional<int> days = daysUntilDue(subscription);
    return days && *days <= 3;
}

} // namespace lonta
