#include "wallet_figures.h"

#include "clock.h"
#include "money.h"
#include "schedule.h"
#include "vault_items.h"

#include <algorithm>
#include <cmath>

namespace lonta {

namespace {

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

WalletFigures walletFigures(const VaultDocument& document, const QString& cardId)
{
    WalletFigures figures;
    if (cardId.isEmpty())
        return figures;
    const SubscriptionList& subscriptions = document.subscriptions();
    const Settings& settings = document.settings();
    const QDate yearAgo = Clock::today().addYears(-1);

    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        const Subscription& subscription = subscriptions.at(i);
        if (subscription.cardId != cardId)
            continue;
        figures.subscriptions.append(i);
        if (isLive(subscription))
            figures.monthlyLoad
                += finiteOrZero(toBaseCurrency(monthlyCost(subscription), subscription.currency, settings));
        for (qsizetype p = 0; p < subscription.payments.size(); ++p) {
            const Payment& payment = subscription.payments.at(p);
            figures.charges.append({i, p});
            const QDate day = dayFromString(payment.date);
            if (day.isValid() && day > yearAgo)
                figures.last12
                    += finiteOrZero(toBaseCurrency(finiteOrZero(payment.amount), payment.currency, settings));
        }
    }
    auto dateOf = [&](const WalletCharge& charge) -> const QString& {
        return subscriptions.at(charge.subscription).payments.at(charge.payment).date;
    };
    std::stable_sort(figures.charges.begin(), figures.charges.end(),
        [&](const WalletCharge& a, const WalletCharge& b) { return dateOf(a) > dateOf(b); });

    if (const VaultItem* card = document.findItem(cardId))
        figures.monthsLeft = cardMonthsLeft(*card);
    return figures;
}

int liveSubscriptionCount(const SubscriptionList& subscriptions, const QString& cardId)
{
    if (cardId.isEmpty())
        return 0;
    return int(std::count_if(subscriptions.begin(), subscriptions.end(),
        [&](const Subscription& s) { return s.cardId == cardId && isLive(s); }));
}

qsizetype selectedCardPosition(const ItemList& items, const QString& selectedId)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).isCard())
            continue;
        if (!selectedId.isEmpty() && items.at(i).id == selectedId)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

QString walletNumberText(const QString& number, bool reveal)
{
    if (reveal)
        return groupCardNumber(number);
    return QStringLiteral("\u2022\u2022\u2022\u2022 ") + cardDigits(number).right(4);
}

QString walletExpiryText(const QString& expMonth, const QString& expYear)
{
    if (expMonth.isEmpty() || expYear.isEmpty())
        return QStringLiteral("\u2014");
    return expMonth.rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') + expYear;
}

QString walletExpiryCopy(const QString& expMonth, const QString& expYear)
{
    if (expMonth.isEmpty() || expYear.isEmpty())
        return QString();
    return expMonth + QLatin1Char('/') + expYear.right(2);
}

ExpiryBadge expiryBadge(std::optional<int> monthsLeft)
{
    if (!monthsLeft)
        return ExpiryBadge::None;
    if (*monthsLeft < 0)
        return ExpiryBadge::Expired;
    if (*monthsLeft == 0)
        return ExpiryBadge::EndsThisMonth;
    if (*monthsLeft <= 2)
        return ExpiryBadge::Soon;
    return ExpiryBadge::Valid;
}

} // namespace lonta
