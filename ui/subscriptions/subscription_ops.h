#pragma once

#include "vault_document.h"
#include "vault_records.h"

#include <QString>

namespace lonta {

// The changes the screens make to a subscription, each a DocumentChange for
// the store's update(): store.update(markPaid(id)). A change applies to the
// document current at that moment, so a rollover that lands between a click
// and its change loses nothing. A change returns the very document it was
// given when it does nothing: the subscription is gone, the operation does not
// apply to its status, or the input is refused. Every change that does
// something sets the subscription's updatedAt to now.

// A live subscription is paid today for its full price: a manual payment, the
// next billing date one cycle after the old one (not after today), and a trial
// becomes active.
DocumentChange markPaid(const QString& subscriptionId);

// Records a manual payment on `day` in the subscription's currency. Refused
// unless `day` is a readable day and `amount` a number of 0 or more. The
// schedule and the status do not move.
DocumentChange addPayment(const QString& subscriptionId, const QString& day, double amount);

DocumentChange deletePayment(const QString& subscriptionId, const QString& paymentId);

// active -> paused.
DocumentChange pauseSubscription(const QString& subscriptionId);

// paused or cancelled -> active; cancelledAt cleared; the next billing date
// caught up to today or later without recording the skipped cycles.
DocumentChange resumeSubscription(const QString& subscriptionId);

// Any status but cancelled -> cancelled on today.
DocumentChange cancelSubscription(const QString& subscriptionId);

// Stores the edited record: name trimmed, updatedAt now, cancelledAt kept (or
// today when empty) if the status is cancelled and empty otherwise. It
// replaces the subscription with the same id, or is appended when there is
// none (a new one). Its category joins the document's categories when it is
// not there yet.
DocumentChange saveSubscription(const Subscription& edited);

// Removes the subscription and its payment history.
DocumentChange deleteSubscription(const QString& subscriptionId);

// The hourly rollover (rollOverDue) as a change: the same document when
// nothing was overdue, so that no save follows.
VaultDocument rollOverDocument(const VaultDocument& document);

} // namespace lonta
