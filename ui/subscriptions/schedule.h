#pragma once

#include "day_string.h"
#include "vault_records.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lonta {

// Billing schedules. Every day is a local calendar day: arithmetic runs on
// QDate, never on instants, so daylight-saving changes cannot move a date.
// "Today" always comes from the shared Clock.

// Days are read and written by dayFromString and dayToString (day_string.h).

// Active or in trial: charged, reminded and counted in totals.
bool isLive(const Subscription& subscription);

// How one billing cycle of a subscription moves a day. Built once per
// subscription so that loops do not re-read its start date at every step.
class BillingCycle {
public:
    explicit BillingCycle(const Subscription& subscription);

    // The day one cycle after `day`; invalid when `day` is.
    QDate advance(QDate day) const;

    int months() const { return m_months; } // 1, 3, 6 or 12; 0 for day steps
    int days() const { return m_days; } // 7 or the custom length; 0 for month steps

private:
    int m_months = 0;
    int m_days = 0;
    int m_anchorDay = 0; // day of the month of startDate; 0: take the given day's
};

// The length of a custom cycle (or of an unknown cycle value): 0 or no number
// counts as 30, and it is at least 1 day.
double customCycleDays(const Subscription& subscription);

// One cycle after `day`. Month-based cycles land on the day of the month of
// startDate, clamped to the month's last day; weekly and custom ones add
// calendar days. Empty when `day` cannot be read.
QString advanceBillingDate(const QString& day, const Subscription& subscription);
QDate advanceBillingDate(QDate day, const Subscription& subscription);

// The first day on or after today reached from `day` by whole cycles (at most
// 1,000 of them); `day` itself when it is not before today. An empty or
// unreadable `day` starts from today.
QString catchUpDate(const QString& day, const Subscription& subscription);

// Whole calendar days from `first` to `second`, negative when `second` is
// earlier; nothing when either day cannot be read. The QDate form saturates
// at the ends of an int.
std::optional<int> daysBetween(const QString& first, const QString& second);
int daysBetween(QDate first, QDate second);

// daysBetween(today, nextBillingDate): 0 today, 1 tomorrow, negative when
// overdue; nothing without a readable nextBillingDate.
std::optional<int> daysUntilDue(const Subscription& subscription);

// The billing dates from nextBillingDate on that lie within [first, last],
// ascending; at most 400 steps are walked. Empty for a subscription that is
// not live or has no readable nextBillingDate. An empty `first` sets no lower
// bound; an empty `last` gives nothing.
QStringList occurrencesBetween(const Subscription& subscription, const QString& first, const QString& last);
QList<QDate> occurrencesBetween(const Subscription& subscription, QDate first, QDate last);

// Records the charges whose day has passed: every live subscription whose
// nextBillingDate is before today gets an automatic payment per passed billing
// day (at most 400 per run), moves on to today or later, and leaves trial.
// Returns nothing when no subscription was overdue, so that the caller can
// hand back the very same document and no save follows.
std::optional<SubscriptionList> rollOverDue(const SubscriptionList& subscriptions);
// The same at a given moment instead of the shared clock's: safe to run away
// from the GUI thread on a copy of the list.
std::optional<SubscriptionList> rollOverDue(
    const SubscriptionList& subscriptions, const QDateTime& now);

// A new payment as the document stores it, with every member written.
Payment newPayment(const QString& day, double amount, const QString& currency, bool isAuto);

} // namespace lonta
