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
constexpr int kUpcomingDays = 30;
constexpr int kTrialAlertDays = 7;

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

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
    QList<UpcomingPayment> upcoming;
    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        for (const QDate date : occurrencesBetween(subscriptions.at(i), first, last))
            upcoming.append({i, date});
    }
    std::stable_sort(upcoming.begin(), upcoming.end(),
        [](const UpcomingPayment& a, const UpcomingPayment& b) { return a.date < b.date; });
    return upcoming;
}

QList<MonthTotal> spendingSeries(
    const SubscriptionList& subscriptions, const Settings& settings, double leftThisMonth)
{
    QList<MonthTotal> series = monthlyPaymentTotals(subscriptions, settings, kActualMonths);
    if (!series.isEmpty())
        series.last().total += leftThisMonth;

    const QDate today = Clock::today();
    const QDate firstProjected = QDate(today.year(), today.month(), 1).addMonths(1);
    const QDate lastProjected = lastOfMonth(firstProjected.addMonths(kProjectedMonths - 1));
    double totals[kProjectedMonths] = {};
    // One walk per subscription over all six months, counted into its month.
    for (const Subscription& subscription : subscriptions) {
        const QList<QDate> dates = occurrencesBetween(subscription, firstProjected, lastProjected);
        if (dates.isEmpty())
            continue;
        const double price = priceInBase(subscription, settings);
        for (const QDate date : dates) {
            const int slot
                = (date.year() - firstProjected.year()) * 12 + (date.month() - firstProjected.month());
            if (slot >= 0 && slot < kProjectedMonths)
                totals[slot] += price;
        }
    }
    for (int t = 0; t < kProjectedMonths; ++t)
        series.append({monthKey(firstProjected.addMonths(t)), totals[t], true});
    return series;
}

QList<DashboardAlert> dashboardAlerts(const VaultDocument& document, const SecurityReport& security)
{
    QList<DashboardAlert> alerts;
    for (const Subscription& subscription : document.subscriptions()) {
        if (subscription.status != QLatin1String("trial"))
            continue;
        const auto days = daysUntilDue(subscription);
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

SubscriptionFigures subscriptionFigures(
    const SubscriptionList& subscriptions, const Settings& settings, QDate today)
{
    SubscriptionFigures partial;
    DashboardFigures& figures = partial.figures;
    const QDate monthEnd = lastOfMonth(today);
    figures.today = today;

    QList<CategoryTotal> categories;
    QHash<QString, qsizetype> categoryAt;
    for (const Subscription& subscription : subscriptions) {
        if (!isLive(subscription))
            continue;
        ++figures.liveCount;
        const double monthly = monthlyInBase(subscription, settings);
        figures.monthlySpend += monthly;

        auto at = categoryAt.constFind(subscription.category);
        if (at == categoryAt.constEnd()) {
            categoryAt.insert(subscription.category, categories.size());
            categories.append({subscription.category, monthly});
        } else {
            categories[*at].total += monthly;
        }

        if (!subscription.cardId.isEmpty()) {
            CardTotal& card = partial.byCardId[subscription.cardId];
            ++card.count;
            card.total += monthly;
        }
    }
    std::stable_sort(categories.begin(), categories.end(),
        [](const CategoryTotal& a, const CategoryTotal& b) { return a.total > b.total; });
    figures.byCategory = std::move(categories);

    figures.upcoming = upcomingPayments(subscriptions, today, today.addDays(kUpcomingDays));
    for (const UpcomingPayment& payment : figures.upcoming) {
        if (payment.date > monthEnd)
            break;
        figures.leftThisMonth += priceInBase(subscriptions.at(payment.subscription), settings);
        ++figures.paymentsThisMonth;
    }

    figures.series = spendingSeries(subscriptions, settings, figures.leftThisMonth);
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
    DashboardFigures figures = partial.figures;
    figures.itemCount = int(items.size());
    figures.byCard = cardTotals(partial, items);
    return figures;
}

DashboardFigures dashboardFiguresExceptAlerts(const VaultDocument& document)
{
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
