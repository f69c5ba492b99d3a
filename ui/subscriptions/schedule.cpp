#include "schedule.h"

#include "clock.h"
#include "vault_document.h"

#include <QJsonObject>
#include <QStringView>
#include <algorithm>
#include <cmath>

namespace lonta {

namespace {

constexpr int kCatchUpSteps = 1000;
constexpr int kScheduleSteps = 400;
// Keeps a nonsense custom length from overflowing the day arithmetic.
constexpr double kMaxCycleDays = 1'000'000;

// Digits only, no sign or spaces; an empty part is "missing".
std::optional<int> readPart(QStringView part, int missing)
{
    if (part.isEmpty())
        return missing;
    if (part.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

void appendTwoDigits(QString& out, int n)
{
    out.append(QLatin1Char(char('0' + n / 10)));
    out.append(QLatin1Char(char('0' + n % 10)));
}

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

QDate dayFromString(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QStringView view(text);
    const qsizetype firstDash = view.indexOf(QLatin1Char('-'));
    const QStringView yearPart = firstDash < 0 ? view : view.left(firstDash);
    QStringView monthPart;
    QStringView dayPart;
    if (firstDash >= 0) {
        const QStringView rest = view.mid(firstDash + 1);
        const qsizetype secondDash = rest.indexOf(QLatin1Char('-'));
        monthPart = secondDash < 0 ? rest : rest.left(secondDash);
        if (secondDash >= 0) {
            dayPart = rest.mid(secondDash + 1);
            if (dayPart.contains(QLatin1Char('-')))
                return {};
        }
    }
    if (yearPart.isEmpty())
        return {};
    const auto year = readPart(yearPart, 1);
    const auto month = readPart(monthPart, 1);
    const auto day = readPart(dayPart, 1);
    if (!year || !month || !day || *year < 1 || *year > 9999)
        return {};
    if (*month >= 1 && *month <= 12 && *day >= 1 && *day <= 28)
        return QDate(*year, *month, *day);
    // Out-of-range parts carry over the way a calendar counts.
    return QDate(*year, 1, 1).addMonths(*month - 1).addDays(*day - 1);
}

QString dayToString(QDate day)
{
    if (!day.isValid())
        return {};
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    if (year >= 1000 && year <= 9999) {
        // The common case, written in place: the rollover writes one per payment.
        QString out(10, Qt::Uninitialized);
        QChar* p = out.data();
        p[0] = QLatin1Char(char('0' + year / 1000));
        p[1] = QLatin1Char(char('0' + year / 100 % 10));
        p[2] = QLatin1Char(char('0' + year / 10 % 10));
        p[3] = QLatin1Char(char('0' + year % 10));
        p[4] = QLatin1Char('-');
        p[5] = QLatin1Char(char('0' + month / 10));
        p[6] = QLatin1Char(char('0' + month % 10));
        p[7] = QLatin1Char('-');
        p[8] = QLatin1Char(char('0' + dayOfMonth / 10));
        p[9] = QLatin1Char(char('0' + dayOfMonth % 10));
        return out;
    }
    QString out = QString::number(year);
    out.reserve(out.size() + 6);
    out.append(QLatin1Char('-'));
    appendTwoDigits(out, month);
    out.append(QLatin1Char('-'));
    appendTwoDigits(out, dayOfMonth);
    return out;
}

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
    return int(first.daysTo(second));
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

std::optional<QList<Subscription>> rollOverDue(const QList<Subscription>& subscriptions)
{
    const QDate today = Clock::today();
    std::optional<QList<Subscription>> result;
    QString now;

    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        const Subscription& original = subscriptions[i];
        if (!isLive(original) || original.nextBillingDate.isEmpty())
            continue;
        QDate due = dayFromString(original.nextBillingDate);
        if (!due.isValid() || due >= today)
            continue;

        if (!result) {
            result = subscriptions;
            now = nowTimestamp();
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
            sub.payments.append(newPayment(dayToString(due), amount, sub.currency, true));
            due = cycle.advance(due);
        }
        if (due.isValid())
            sub.nextBillingDate = dayToString(due);
        sub.updatedAt = now;
    }
    return result;
}

} // namespace lonta
