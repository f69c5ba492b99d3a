#include "rate_list_model.h"

namespace lonta {

void RateListModel::setRows(QList<RateRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const RateRow& row) { return row.code; });
}

int RateListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RateListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RateRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case CodeRole:
        return row.code;
    case RateRole:
        return row.rate;
    case RemovableRole:
        return row.removable;
    default:
        return {};
    }
}

QHash<int, QByteArray> RateListModel::roleNames() const
{
    return {{CodeRole, "code"}, {RateRole, "rate"}, {RemovableRole, "removable"}};
}

} // namespace lonta
