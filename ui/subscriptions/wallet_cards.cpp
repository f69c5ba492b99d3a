#include "wallet_cards.h"

namespace lonta {

int WalletCardsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WalletCardsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WalletCardRow& row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case CardRole:
        return row.card;
    case KindRole:
        return row.kind;
    case SubscriptionsRole:
        return row.subscriptions;
    case AccessibleNameRole:
        return row.accessibleName;
    case SelectedRole:
        return row.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> WalletCardsModel::roleNames() const
{
    return {
        {IdRole, "cardId"},
        {CardRole, "card"},
        {KindRole, "kind"},
        {SubscriptionsRole, "subscriptions"},
        {AccessibleNameRole, "accessibleName"},
        {SelectedRole, "selected"},
    };
}

void WalletCardsModel::setRows(QList<WalletCardRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const WalletCardRow& row) { return row.id; });
}

} // namespace lonta
