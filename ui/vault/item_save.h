#pragma once

#include "vault_document.h"

#include <QString>
#include <QStringList>

namespace lonta {

// The rules of saving an item from its editor.

inline constexpr int kPasswordHistoryLimit = 10;
inline constexpr int kCardNumberMaxLength = 23;

// Whether the item may be saved: a name that is not blank.
bool itemNameGiven(const VaultItem& working);

// The item as it is stored: the name trimmed and updatedAt now; for a login
// the addresses trimmed with empty ones dropped and, when an existing login's
// non-empty password was replaced, the old one appended to the history (the
// last 10 kept) and passwordUpdatedAt now. `initial` is the item as it was
// when the editor opened.
VaultItem itemToStore(const VaultItem& initial, const VaultItem& working, bool isNew, const QString& now);

// Writes the item into the document: in place of the item with its id, or at
// the end when there is none (a new item, or one deleted while it was being
// edited, whose input is kept rather than lost).
VaultDocument storeItem(const VaultDocument& document, const VaultItem& item);
DocumentChange storeItem(const VaultItem& item);

// The card number as typed, reduced to digits and spaces and cut to 23.
QString cardNumberInput(const QString& text);
// The security code as typed: digits only, at most 4.
QString cvvInput(const QString& text);
// The brand after the number changed: the detected one, or the current one
// when the number matches no brand (so a hand-chosen brand stays).
QString brandAfterNumber(const QString& number, const QString& currentBrand);

// The expiry years offered: two years before `currentYear` to twelve after.
QStringList expiryYears(int currentYear);

} // namespace lonta
