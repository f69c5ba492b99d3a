#include "folder_list_model.h"

namespace lonta {

int FolderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FolderRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case FolderIdRole:
        return row.id;
    case CountRole:
        return row.count;
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderListModel::roleNames() const
{
    return {{FolderIdRole, "folderId"}, {NameRole, "name"}, {CountRole, "count"}};
}

void FolderListModel::setRows(QList<FolderRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const FolderRow& row) { return row.id; });
}

} // namespace lonta
