#pragma once

#include "vault_document.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lonta {

class NativeBridge;

// Reminders of coming charges, ending trials and expiring cards. Each is
// shown once: its key goes into the document's `notified` list, and a key
// names the date or expiry it is about, so a moved date reminds again.

inline constexpr int kNotifiedLimit = 500;

struct Reminder {
    QString key;
    QString title;
    QString body;
    bool operator==(const Reminder&) const = default;
};

// "<id>:<nextBillingDate>".
QString subscriptionReminderKey(const Subscription& subscription);
// "card:<id>:<expYear>-<expMonth>", the expiry exactly as stored.
QString cardReminderKey(const VaultItem& card);

// Whether any of the three reminder switches is on; with none, no scan runs.
bool remindersWanted(const Settings& settings);

// The reminders due today (shared clock) and not shown yet, in document
// order: subscriptions, then cards. The caller has already learnt that
// notifications may be shown.
QList<Reminder> reminderScan(const VaultDocument& document);

// `notified` followed by those of `keys` it lacks, keeping the last 500.
QStringList appendNotified(const QStringList& notified, const QStringList& keys);
// Records shown keys in whatever document is current when it applies.
DocumentChange recordNotified(QStringList keys);

// One scan as the open vault runs it: asks whether notifications may be
// shown, then shows what reminderScan finds in `document` and hands the
// change that records their keys to `update`. Nothing is asked or shown
// without a native bridge. When the answer comes, `current` gives the open
// document (nothing once the vault has closed: then nothing is shown), whose
// `notified` is read again so that two overlapping scans show a reminder once.
using ReminderUpdate = std::function<void(const DocumentChange&)>;
using CurrentDocument = std::function<std::optional<VaultDocument>()>;
void runReminderScan(
    NativeBridge& bridge, const VaultDocument& document, CurrentDocument current, ReminderUpdate update);

} // namespace lonta
