#pragma once

#include "vault_document.h"

#include <QDate>

namespace lonta::bench {

// A vault as a heavy user keeps it, for every benchmark at scale: `items`
// items of every type (7 in 10 logins, then cards, identities and notes; some
// favourites, some in folders, logins with addresses, one-time codes, custom
// fields and password history, a share of weak and reused passwords),
// `folders` folders and `subscriptions` subscriptions of every cycle and
// status with a year of payments each, some tied to a card and a login.
// The same arguments always give the same document; `today` anchors every
// date.
struct LargeDocumentShape {
    int items = 10000;
    int folders = 40;
    int subscriptions = 1000;
    int paymentsPerSubscription = 12;
    QDate today = QDate(2026, 5, 14);
};

VaultDocument makeLargeDocument(const LargeDocumentShape& shape = {});
// The document of the default shape, made once per process.
const VaultDocument& defaultLargeDocument();

// `count` live subscriptions, each `cycles` cycles overdue on `today`, on
// daily, weekly, monthly and quarterly schedules in turn: a vault left closed
// for years, as the rollover meets it.
SubscriptionList makeOverdueSubscriptions(int count, int cycles, QDate today);

} // namespace lonta::bench
