#include "dashboard_rows.h"

namespace lonta {

int DashboardRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DashboardRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DashboardRow& row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case AmountRole:
        return row.amount;
    case ShareRole:
        return row.share;
    case TooltipRole:
        return row.tooltip;
    case FractionRole:
        return row.fraction;
    case EmphasisRole:
        return row.emphasis;
    case PageRole:
        return row.page;
    case FocusIdRole:
        return row.focusId;
    case AddressRole:
        return row.address;
    case ColorRole:
        return row.color;
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardRowsModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {AmountRole, "amount"},
        {ShareRole, "share"},
        {TooltipRole, "tooltip"},
        {FractionRole, "fraction"},
        {EmphasisRole, "emphasis"},
        {PageRole, "targetPage"},
        {FocusIdRole, "focusId"},
        {AddressRole, "address"},
        {ColorRole, "chipColor"},
    };
}

void DashboardRowsModel::setRows(QList<DashboardRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const DashboardRow& row) { return row.key; });
}

} // namespace lonta
