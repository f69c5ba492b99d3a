#include "category_list_model.h"

namespace lonta {

void CategoryListModel::setRows(QList<CategoryRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const CategoryRow& row) { return row.name; });
}

int CategoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CategoryListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CategoryRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case RemovableRole:
        return row.removable;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const
{
    return {{NameRole, "name"}, {RemovableRole, "removable"}};
}

} // namespace lonta
