#pragma once

#include "vault_document.h"
#include "vault_store.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace lonta {

// Display values of items. Helpers that take a card number read only its
// ASCII digits, so "4111-1111 1111 1111" and "4111111111111111" are the same.

// The host of a web address, lower case, international names in their ASCII
// form, without a leading "www."; "" when it cannot be parsed. An address
// without "://" is read as https.
QString siteHost(const QString& address);

// The first character of each word, at most two, upper-cased by the current
// locale; "?" for a blank name.
QString initialsOf(const QString& name);

QString cardDigits(const QString& number);
// "•••• 1234", or "••••" with fewer than four digits.
QString maskCardNumber(const QString& number);
// "4111 1111 1111 1111"; a 15-digit number ends with a group of three.
QString groupCardNumber(const QString& number);
// "Visa", "Mastercard", "Amex", "Troy", "Discover" or "".
QString detectCardBrand(const QString& number);
// At least 12 digits passing the Luhn check.
bool luhnValid(const QString& number);

// Whole months from this month (shared clock, local calendar) to the expiry
// month: 0 in the expiry month, negative once expired; nothing when the month
// or year is missing, zero or not a number. A two-digit year is 20xx.
std::optional<int> cardMonthsLeft(const QString& expMonth, const QString& expYear);
std::optional<int> cardMonthsLeft(const QString& expMonth, const QString& expYear, QDate today);
std::optional<int> cardMonthsLeft(const VaultItem& card);
std::optional<int> cardMonthsLeft(const VaultItem& card, QDate today);

// The number on the card picture: grouped when revealed, otherwise
// "•••• •••• •••• " and the last four digits, or "••••" without digits.
QString cardNumberText(const QString& number, bool reveal);
// "07/28", or "—" unless both month and year are set.
QString cardExpiryText(const QString& expMonth, const QString& expYear);

// The icon name of an item type: globe, credit-card, id-card, file-text.
QString itemTypeIcon(const QString& type);

// The favicon service's address for a host; empty for an empty host.
QUrl faviconUrl(const QString& host);

// Flips `favorite` of the item with this id; updatedAt stays. The same
// document when there is no such item.
VaultDocument toggleFavourite(const VaultDocument& document, const QString& itemId);
DocumentChange toggleFavourite(const QString& itemId);

// Removes the item and sets to none every subscription's cardId and loginId
// that pointed to it, in one change. The same document when nothing refers
// to the id.
VaultDocument deleteItem(const VaultDocument& document, const QString& itemId);
DocumentChange deleteItem(const QString& itemId);

// The helpers for QML (VaultItems.siteHost(address), ...). The two document
// operations act on the open vault's store and return false when no vault
// is open.
class VaultItemsSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VaultItems)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString siteHost(const QString& address) const;
    Q_INVOKABLE QString initialsOf(const QString& name) const;
    Q_INVOKABLE QString maskCardNumber(const QString& number) const;
    Q_INVOKABLE QString groupCardNumber(const QString& number) const;
    Q_INVOKABLE QString detectCardBrand(const QString& number) const;
    Q_INVOKABLE bool luhnValid(const QString& number) const;
    // A number, or null when there is no result.
    Q_INVOKABLE QVariant cardMonthsLeft(const QString& expMonth, const QString& expYear) const;
    Q_INVOKABLE QString cardNumberText(const QString& number, bool reveal) const;
    Q_INVOKABLE QString cardExpiryText(const QString& expMonth, const QString& expYear) const;
    Q_INVOKABLE QString typeIcon(const QString& type) const;
    Q_INVOKABLE QUrl faviconUrl(const QString& host) const;
    // Whether a login's totp text gives a usable code (the editor's hint).
    Q_INVOKABLE bool totpKeyValid(const QString& key) const;

    // Changes through the store the screen was given; false without one.
    Q_INVOKABLE bool toggleFavourite(lonta::VaultStore* store, const QString& itemId) const;
    Q_INVOKABLE bool deleteItem(lonta::VaultStore* store, const QString& itemId) const;
};

} // namespace lonta
