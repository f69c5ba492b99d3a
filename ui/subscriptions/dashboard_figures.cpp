/*
 * Turns a vault's subscriptions and items into the sums, lists and alerts of the dashboard. Work
 * on subscriptions runs in two steps: one walks the schedules and notes charges by position,
 * without prices, and the other applies prices and settings to those notes and sums them. Runs of
 * subscriptions can go through the first step separately and be joined in list order before the
 * second. Card totals wait under card ids until the items are at hand, and alerts are added last
 * from the security report. Positions hold only for the very list they were taken from.
 */
#include "dashboard_figures.h"

#include "clock.h"
#include "schedule.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace lonta {

namespace {

constexpr int kActualMonths = 6;
constexpr int kProjectedMonths = 6;
// Also has to reach the end of the current month, because leftThisMonth is summed from this
// window. 30 is just enough: from 1 January it ends on 31 January.
constexpr int kUpcomingDays = 30;
constexpr int kTrialAlertDays = 7;

// A single NaN or infinity would spoil every sum it is added to, and NaN would break the ordering
// the sorts rely on, so such an amount counts as 0.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Checked twice: the stored price before it is converted, and the result after, since a conversion
// can itself overflow.
double priceInBase(const Subscription& subscription, const Settings& settings)
{
    return finiteOrZero(toBaseCurrency(finiteOrZero(subscription.price), subscription.currency, settings));
}

double monthlyInBase(const Subscription& subscription, const Settings& settings)
{
    return finiteOrZero(toBaseCurrency(monthlyCost(subscription), subscription.currency, settings));
}

QString monthKey(QDate first)
{
    return QStringLiteral("%1-%2")
        .arg(first.year(), 4, 10, QLatin1Char('0'))
        .arg(first.month(), 2, 10, QLatin1Char('0'));
}

QDate lastOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

// Goes to the 1st before adding the month, so that a day late in the month is never clipped: 31
// January gives 1 February.
QDate firstProjectedMonth(QDate today)
{
    return QDate(today.year(), today.month(), 1).addMonths(1);
}

// The charges of the live subscriptions from `first` to `last`, by
// subscription, then date.
QList<UpcomingPayment> chargesBetween(const SubscriptionList& subscriptions, QDate first, QDate last)
{
    QList<UpcomingPayment> charges;
    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        for (const QDate date : occurrencesBetween(subscriptions.at(i), first, last))
            charges.append({i, date});
    }
    return charges;
}

// The sort is stable, so payments on the same date keep the order of the subscriptions.
void byDate(QList<UpcomingPayment>& charges)
{
    std::stable_sort(charges.begin(), charges.end(),
        [](const UpcomingPayment& a, const UpcomingPayment& b) { return a.date < b.date; });
}

// The twelve bars of the spending chart: the payments of the last six
// months, the current one including what is still due in it (`leftThisMonth`),
// then six months projected from the live schedules and prices.
QList<MonthTotal> spendingSeries(const SubscriptionList& subscriptions, const Settings& settings,
    const SubscriptionParts& parts, double leftThisMonth)
{
    QList<MonthTotal> series = monthTotals(subscriptions, settings, parts.paid, parts.today, kActualMonths);
    if (!series.isEmpty())
        series.last().total += leftThisMonth;

    const QDate firstProjected = firstProjectedMonth(parts.today);
    double totals[kProjectedMonths] = {};
    // Charges come grouped by subscription, so remembering the last one priced means one
    // conversion for each group. No position is -1, so the first charge always sets the price.
    qsizetype priced = -1;
    double price = 0;
    for (const SubscriptionParts::Charge& charge : parts.projected) {
        if (charge.subscription != priced) {
            priced = charge.subscription;
            price = priceInBase(subscriptions.at(priced), settings);
        }
        // The month indexes the array unchecked; subscriptionParts lets through only 0 to 5.
        totals[charge.month] += price;
    }
    // A month without charges still gets its entry, with a total of 0. With today in November
    // 2025, the keys run from 2025-12 to 2026-05.
    for (int t = 0; t < kProjectedMonths; ++t)
        series.append({monthKey(firstProjected.addMonths(t)), totals[t], true});
    return series;
}

} // namespace

QString greetingKey(int hour)
{
    if (hour < 6)
        return QStringLiteral("dash.greeting.night");
    if (hour < 12)
        return QStringLiteral("dash.greeting.morning");
    if (hour < 18)
        return QStringLiteral("dash.greeting.day");
    return QStringLiteral("dash.greeting.evening");
}

QList<UpcomingPayment> upcomingPayments(const SubscriptionList& subscriptions, QDate first, QDate last)
{
    QList<UpcomingPayment> upcoming = chargesBetween(subscriptions, first, last);
    byDate(upcoming);
    return upcoming;
}

QList<DashboardAlert> dashboardAlerts(const VaultDocument& document, const SecurityReport& security)
{
    QList<DashboardAlert> alerts;
    for (const Subscription& subscription : document.subscriptions()) {
        if (subscription.status != QLatin1String("trial"))
            continue;
        const auto days = daysUntilDue(subscription);
        // A trial with no due date is passed over. Seven days ahead still alerts, eight does not.
        if (!days || *days > kTrialAlertDays)
            continue;
        alerts.append({DashboardAlert::Kind::Trial, subscription.name, *days, 0,
            QStringLiteral("subscriptions"), subscription.id});
    }
    for (const qsizetype position : security.expiringCards) {
        const VaultItem& card = security.item(position);
        alerts.append({DashboardAlert::Kind::Card, card.name, 0, 0, QStringLiteral("wallet"), card.id});
    }
    if (!security.weak.isEmpty()) {
        alerts.append({DashboardAlert::Kind::Weak, QString(), 0, int(security.weak.size()),
            QStringLiteral("security"), QString()});
    }
    if (!security.reused.isEmpty()) {
        alerts.append({DashboardAlert::Kind::Reused, QString(), 0, security.reusedCount(),
            QStringLiteral("security"), QString()});
    }
    return alerts;
}

void SubscriptionParts::append(const SubscriptionParts& next)
{
    // Taken before `live` grows: it is the number of subscriptions already here. With three here,
    // position 0 of `next` becomes 3. `today` is not copied from `next`, so it must already be
    // set.
    const qsizetype shift = qsizetype(live.size());
    live.insert(live.end(), next.live.begin(), next.live.end());
    upcoming.reserve(upcoming.size() + next.upcoming.size());
    for (const UpcomingPayment& charge : next.upcoming)
        upcoming.append({charge.subscription + shift, charge.date});
    projected.reserve(projected.size() + next.projected.size());
    for (const Charge& charge : next.projected)
        projected.push_back({charge.subscription + shift, charge.month});
    paid.reserve(paid.size() + next.paid.size());
    for (const PaymentInMonth& payment : next.paid)
        paid.push_back({payment.subscription + shift, payment.payment, payment.month});
}

SubscriptionParts subscriptionParts(const SubscriptionList& subscriptions, QDate today)
{
    SubscriptionParts parts;
    parts.today = today;
    parts.live.reserve(subscriptions.size());
    // Subscriptions that are not live get an entry too, which keeps the size equal to the list's;
    // append relies on that for its shift.
    for (const Subscription& subscription : subscriptions)
        parts.live.push_back(isLive(subscription));
    parts.upcoming = chargesBetween(subscriptions, today, today.addDays(kUpcomingDays));

    // One walk per subscription over all the projected months, each charge
    // counted into its month.
    const QDate firstProjected = firstProjectedMonth(today);
    // For a day in November 2025, the range is 1 December 2025 to 31 May 2026.
    const QDate lastProjected = lastOfMonth(firstProjected.addMonths(kProjectedMonths - 1));
    parts.projected.reserve(subscriptions.size() * kProjectedMonths);
    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        for (const QDate date : occurrencesBetween(subscriptions.at(i), firstProjected, lastProjected)) {
            // Counts across the turn of the year: February 2026 from December 2025 is 1 * 12 + (2
            // - 12) = 2.
            const int month
                = (date.year() - firstProjected.year()) * 12 + (date.month() - firstProjected.month());
            if (month >= 0 && month < kProjectedMonths)
                parts.projected.push_back({i, month});
        }
    }
    parts.paid = paymentsInMonths(subscriptions, today, kActualMonths);
    return parts;
}

SubscriptionFigures subscriptionFigures(
    const SubscriptionList& subscriptions, const Settings& settings, QDate today)
{
    return subscriptionFigures(subscriptions, settings, subscriptionParts(subscriptions, today));
}

// Takes the parts by value, so that the upcoming list can be moved out of them instead of copied.
SubscriptionFigures subscriptionFigures(
    const SubscriptionList& subscriptions, const Settings& settings, SubscriptionParts parts)
{
    Q_ASSERT(qsizetype(parts.live.size()) == subscriptions.size());
    SubscriptionFigures partial;
    DashboardFigures& figures = partial.figures;
    const QDate today = parts.today;
    const QDate monthEnd = lastOfMonth(today);
    figures.today = today;

    QList<CategoryTotal> categories;
    // Finds a category's place in `categories`, while the list itself keeps the order in which
    // categories first appear; the stable sort below leaves equal totals in that order.
    QHash<QString, qsizetype> categoryAt;
    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        if (!parts.live[i])
            continue;
        const Subscription& subscription = subscriptions.at(i);
        ++figures.liveCount;
        const double monthly = monthlyInBase(subscription, settings);
        figures.monthlySpend += monthly;

        auto at = categoryAt.constFind(subscription.category);
        if (at == categoryAt.constEnd()) {
            // The size before the append is the position the new category is about to take.
            categoryAt.insert(subscription.category, categories.size());
            categories.append({subscription.category, monthly});
        } else {
            categories[*at].total += monthly;
        }

        if (!subscription.cardId.isEmpty()) {
            // Creates a zeroed entry at a card's first subscription. Its position in the items
            // means nothing until cardTotals supplies it.
            CardTotal& card = partial.byCardId[subscription.cardId];
            ++card.count;
            card.total += monthly;
        }
    }
    std::stable_sort(categories.begin(), categories.end(),
        [](const CategoryTotal& a, const CategoryTotal& b) { return a.total > b.total; });
    figures.byCategory = std::move(categories);

    figures.upcoming = std::move(parts.upcoming);
    byDate(figures.upcoming);
    for (const UpcomingPayment& payment : figures.upcoming) {
        // Stopping here is right only because the list has just been sorted by date. On 20 April
        // the window runs to 20 May, and the first payment in May ends the sum.
        if (payment.date > monthEnd)
            break;
        figures.leftThisMonth += priceInBase(subscriptions.at(payment.subscription), settings);
        ++figures.paymentsThisMonth;
    }

    // Has to follow the loop above, which completes leftThisMonth. The upcoming list has been
    // moved out of `parts` by now, but the series reads only the paid and projected charges and
    // the day.
    figures.series = spendingSeries(subscriptions, settings, parts, figures.leftThisMonth);
    return partial;
}

QList<CardTotal> cardTotals(const SubscriptionFigures& partial, const ItemList& items)
{
    QList<CardTotal> byCard;
    if (partial.byCardId.isEmpty())
        return byCard;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).isCard())
            continue;
        const auto found = partial.byCardId.constFind(items.at(i).id);
        // Walking the items rather than the hash gives each card its position and a steady order
        // for equal totals. A card id that matches no card item drops out here, so these totals
        // can add up to less than the monthly spend.
        if (found == partial.byCardId.constEnd())
            continue;
        byCard.append({i, found->count, found->total});
    }
    std::stable_sort(byCard.begin(), byCard.end(),
        [](const CardTotal& a, const CardTotal& b) { return a.total > b.total; });
    return byCard;
}

DashboardFigures withItemFigures(const SubscriptionFigures& partial, const ItemList& items)
{
    // Works on a copy, so the same partial figures can be combined again when only the items
    // change.
    DashboardFigures figures = partial.figures;
    figures.itemCount = int(items.size());
    figures.byCard = cardTotals(partial, items);
    return figures;
}

DashboardFigures dashboardFiguresExceptAlerts(const VaultDocument& document)
{
    // Reads the clock once, so all these figures are for the same day even if midnight passes
    // meanwhile.
    return withItemFigures(
        subscriptionFigures(document.subscriptions(), document.settings(), Clock::today()), document.items());
}

DashboardFigures dashboardFigures(const VaultDocument& document, const SecurityReport& security)
{
    DashboardFigures figures = dashboardFiguresExceptAlerts(document);
    figures.alerts = dashboardAlerts(document, security);
    return figures;
}

} // namespace lonta
