#include "schedule.h"

#include "clock.h"
#include "vault_document.h"

#include <QHash>
#include <QJsonObject>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <limits>

namespace lonta {

namespace {

constexpr int kCatchUpSteps = 1000;
constexpr int kScheduleSteps = 400;
// Keeps a nonsense custom length from overflowing the day arithmetic.
constexpr double kMaxCycleDays = 1'000'000;

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2)
        return days[month - 1];
    if (year <= 0) // no year 0 in QDate's calendar: leave the rule to it
        return QDate(year, 2, 1).daysInMonth();
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
}

// How many charges from `due` up to today a run will record, for reserving.
qsizetype chargesDue(const BillingCycle& cycle, QDate due, QDate today)
{
    qint64 steps = 0;
    if (cycle.days() > 0) {
        steps = (due.daysTo(today) + cycle.days() - 1) / cycle.days();
    } else {
        const qint64 months = (today.year() - due.year()) * 12 + today.month() - due.month();
        steps = months / cycle.months() + 1;
    }
    return qsizetype(std::clamp<qint64>(steps, 0, kScheduleSteps));
}

} // namespace

bool isLive(const Subscription& subscription)
{
    return subscription.status == QLatin1String("active") || subscription.status == QLatin1String("trial");
}

double customCycleDays(const Subscription& subscription)
{
    const double days = subscription.cycleDays;
    if (!std::isfinite(days) || days == 0)
        return 30;
    return std::max(days, 1.0);
}

BillingCycle::BillingCycle(const Subscription& subscription)
{
    const QString& cycle = subscription.cycle;
    if (cycle == QLatin1String("monthly"))
        m_months = 1;
    else if (cycle == QLatin1String("quarterly"))
        m_months = 3;
    else if (cycle == QLatin1String("semiannual"))
        m_months = 6;
    else if (cycle == QLatin1String("yearly"))
        m_months = 12;
    else if (cycle == QLatin1String("weekly"))
        m_days = 7;
    else // custom, and any value this version does not know
        m_days = int(std::floor(std::min(customCycleDays(subscription), kMaxCycleDays)));

    if (m_months > 0) {
        // An unreadable start date anchors like an empty one: on the given day.
        const QDate start = dayFromString(subscription.startDate);
        m_anchorDay = start.isValid() ? start.day() : 0;
    }
}

QDate BillingCycle::advance(QDate day) const
{
    if (!day.isValid())
        return {};
    if (m_months == 0)
        return day.addDays(m_days);
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    const int months = month - 1 + m_months;
    year += months / 12;
    month = months % 12 + 1;
    const int anchor = m_anchorDay > 0 ? m_anchorDay : dayOfMonth;
    return QDate(year, month, std::min(anchor, daysInMonth(year, month)));
}

QDate advanceBillingDate(QDate day, const Subscription& subscription)
{
    return BillingCycle(subscription).advance(day);
}

QString advanceBillingDate(const QString& day, const Subscription& subscription)
{
    return dayToString(advanceBillingDate(dayFromString(day), subscription));
}

QString catchUpDate(const QString& day, const Subscription& subscription)
{
    const QDate today = Clock::today();
    QDate current = dayFromString(day);
    if (!current.isValid())
        return dayToString(today);
    if (current >= today)
        return day;
    const BillingCycle cycle(subscription);
    for (int step = 0; step < kCatchUpSteps && current.isValid() && current < today; ++step)
        current = cycle.advance(current);
    return current.isValid() ? dayToString(current) : day;
}

int daysBetween(QDate first, QDate second)
{
    // Days read from text lie within years 1 to 9999, but a computed one may
    // not: keep the difference from wrapping.
    return int(std::clamp<qint64>(
        first.daysTo(second), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> daysBetween(const QString& first, const QString& second)
{
    const QDate a = dayFromString(first);
    const QDate b = dayFromString(second);
    if (!a.isValid() || !b.isValid())
        return std::nullopt;
    return daysBetween(a, b);
}

std::optional<int> daysUntilDue(const Subscription& subscription)
{
    const QDate due = dayFromString(subscription.nextBillingDate);
    if (!due.isValid())
        return std::nullopt;
    return daysBetween(Clock::today(), due);
}

QList<QDate> occurrencesBetween(const Subscription& subscription, QDate first, QDate last)
{
    QList<QDate> result;
    if (!isLive(subscription) || !last.isValid())
        return result;
    QDate current = dayFromString(subscription.nextBillingDate);
    if (!current.isValid())
        return result;
    const BillingCycle cycle(subscription);
    for (int step = 0; step < kScheduleSteps && current.isValid() && current <= last; ++step) {
        if (!first.isValid() || current >= first)
            result.append(current);
        current = cycle.advance(current);
    }
    return result;
}

QStringList occurrencesBetween(const Subscription& subscription, const QString& first, const QString& last)
{
    const auto dates = occurrencesBetween(subscription, dayFromString(first), dayFromString(last));
    QStringList result;
    result.reserve(dates.size());
    for (const QDate d : dates)
        result.append(dayToString(d));
    return result;
}

Payment newPayment(const QString& day, double amount, const QString& currency, bool isAuto)
{
    // Every new payment starts from the same stored form (shared, not
    // copied), so that all of its members are written out.
    static const QJsonObject blank{
        {QLatin1String("id"), QString()},
        {QLatin1String("date"), QString()},
        {QLatin1String("amount"), 0},
        {QLatin1String("currency"), QString()},
        {QLatin1String("note"), QString()},
        {QLatin1String("auto"), false},
    };
    Payment payment;
    payment.id = newId();
    payment.date = day;
    payment.amount = amount;
    payment.currency = currency;
    payment.isAuto = isAuto;
    payment.source = blank;
    return payment;
}

std::optional<SubscriptionList> rollOverDue(const SubscriptionList& subscriptions)
{
    return rollOverDue(subscriptions, Clock::now());
}

std::optional<SubscriptionList> rollOverDue(
    const SubscriptionList& subscriptions, const QDateTime& moment)
{
    const QDate today = moment.toLocalTime().date();
    std::optional<SubscriptionList> result;
    QString now;
    // Subscriptions left overdue together fall due on the same days again and
    // again: each day's text is made once per run and shared by its payments.
    QHash<qint64, QString> dayTexts;
    const auto dayText = [&dayTexts](QDate day) {
        auto found = dayTexts.constFind(day.toJulianDay());
        if (found == dayTexts.constEnd())
            found = dayTexts.insert(day.toJulianDay(), dayToString(day));
        return *found;
    };

    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        const Subscription& original = subscriptions[i];
        if (!isLive(original) || original.nextBillingDate.isEmpty())
            continue;
        QDate due = dayFromString(original.nextBillingDate);
        if (!due.isValid() || due >= today)
            continue;

        if (!result) {
            result = subscriptions;
            now = moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
        }
        Subscription& sub = (*result)[i];
        if (sub.status == QLatin1String("trial"))
            sub.status = QStringLiteral("active");

        const BillingCycle cycle(sub);
        // A price that is not a number is charged as 0 rather than written
        // out as a broken amount.
        const double amount = std::isfinite(sub.price) ? sub.price : 0.0;
        sub.payments.reserve(sub.payments.size() + chargesDue(cycle, due, today));
        for (int step = 0; step < kScheduleSteps && due.isValid() && due < today; ++step) {
            sub.payments.append(newPayment(dayText(due), amount, sub.currency, true));
            due = cycle.advance(due);
        }
        if (due.isValid())
            sub.nextBillingDate = dayToString(due);
        sub.updatedAt = now;
    }
    return result;
}

} // namespace lonta
