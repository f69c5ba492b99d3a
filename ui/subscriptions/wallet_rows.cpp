#include "wallet_rows.h"

namespace lonta {

int WalletRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WalletRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WalletRow& row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case AmountRole:
        return row.amount;
    case AddressRole:
        return row.address;
    case ActiveRole:
        return row.active;
    case AutomaticRole:
        return row.automatic;
    case FocusIdRole:
        return row.focusId;
    default:
        return {};
    }
}

QHash<int, QByteArray> WalletRowsModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {AmountRole, "amount"},
        {AddressRole, "address"},
        {ActiveRole, "active"},
        {AutomaticRole, "automatic"},
        {FocusIdRole, "focusId"},
    };
}

void WalletRowsModel::setRows(QList<WalletRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const WalletRow& row) { return row.key; });
}

} // namespace lonta
