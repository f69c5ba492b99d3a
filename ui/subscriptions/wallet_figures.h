#pragma once

#include "vault_document.h"

#include <QList>
#include <QString>
#include <optional>

namespace lonta {

// The wallet's figures for one card. Payments belong to a card only through
// their subscription's current cardId, so moving a subscription to another
// card takes its history along. Positions name records in the document's
// lists.

struct WalletCharge {
    qsizetype subscription;
    qsizetype payment; // in that subscription's payments

    bool operator==(const WalletCharge&) const = default;
};

struct WalletFigures {
    QList<qsizetype> subscriptions; // charged to the card, every status, document order
    double monthlyLoad = 0; // the live ones' monthly cost, base currency
    QList<WalletCharge> charges; // every payment of those, newest first
    double last12 = 0; // charges dated after the day one year before today, base currency
    std::optional<int> monthsLeft; // until expiry; none without month or year
};

WalletFigures walletFigures(const VaultDocument& document, const QString& cardId);

// The live subscriptions charged to a card (the count under its picture).
int liveSubscriptionCount(const SubscriptionList& subscriptions, const QString& cardId);

// The position of the card to show for a selected id: that card, else the
// first card, else -1 when the vault has none.
qsizetype selectedCardPosition(const ItemList& items, const QString& selectedId);

// What the details show and copy.
// "•••• " and the last four digits, or the grouped number when revealed.
QString walletNumberText(const QString& number, bool reveal);
// The month with two digits and the year as stored ("07/2027"), or "—".
QString walletExpiryText(const QString& expMonth, const QString& expYear);
// The month as stored and the year's last two characters ("7/27"); nothing
// unless both are set.
QString walletExpiryCopy(const QString& expMonth, const QString& expYear);

// The expiry badge by months left.
enum class ExpiryBadge { None, Expired, EndsThisMonth, Soon, Valid };
ExpiryBadge expiryBadge(std::optional<int> monthsLeft);

} // namespace lonta
