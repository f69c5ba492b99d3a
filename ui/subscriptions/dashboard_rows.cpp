/*
 * Serves the rows of one dashboard panel to QML as a flat list. setRows() normally matches new
 * rows to old ones by key; after standIn() it replaces the blanks by position instead, since blank
 * rows have no keys to match. m_standingIn tells which way applies.
 */
#include "dashboard_rows.h"

#include <algorithm>

namespace lonta {

int DashboardRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DashboardRowsModel::data(const QModelIndex& index, int role) const
{
    // Turns away out-of-range indexes and those with a parent, so at() below can't overrun.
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

// Delegates must use these names; "targetPage" and "chipColor" differ from the fields page and
// color.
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
    if (!m_standingIn) {
        syncRows(m_rows, std::move(rows), [](const DashboardRow& row) { return row.key; });
        return;
    }
    m_standingIn = false;
    const qsizetype before = m_rows.size();
    // With 6 blanks, 4 rows overwrite the first four and remove 4 to 5; 8 rows overwrite all six
    // and insert 6 to 7.
    const qsizetype kept = std::min(before, rows.size());
    if (kept < before) {
        beginRemoveRows({}, int(kept), int(before - 1));
        m_rows.resize(kept);
        endRemoveRows();
    }
    for (qsizetype i = 0; i < kept; ++i)
        m_rows[i] = rows.at(i);
    // With nothing kept there is no valid last index to announce.
    if (kept > 0)
        emit dataChanged(index(0), index(int(kept - 1)));
    if (rows.size() > kept) {
        beginInsertRows({}, int(kept), int(rows.size() - 1));
        // Replacing the whole list is fine here: its first rows equal those just written, so only
        // the announced tail is new.
        m_rows = std::move(rows);
        endInsertRows();
    }
    if (m_rows.size() != before)
        emit countChanged();
}

void DashboardRowsModel::standIn(int count)
{
    // Repeating the call must not reset the model, which would make views rebuild their delegates.
    if (m_standingIn && m_rows.size() == count)
        return;
    const qsizetype before = m_rows.size();
    beginResetModel();
    m_rows = QList<DashboardRow>(std::max(count, 0));
    endResetModel();
    m_standingIn = true;
    if (m_rows.size() != before)
        emit countChanged();
}

} // namespace lonta
