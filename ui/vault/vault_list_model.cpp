#include "vault_list_model.h"

#include "translator.h"
#include "vault_browser.h"

#include <QVariantMap>

namespace lonta {

VaultListRow VaultListRow::of(const VaultItem& item)
{
    return of(item, itemSummary(item));
}

VaultListRow VaultListRow::of(const VaultItem& item, const QString& summary)
{
    VaultListRow row;
    row.id = item.id;
    row.title = item.name.isEmpty() ? translate(QStringLiteral("common.unnamed")) : item.name;
    row.summary = summary;
    if (row.summary.isEmpty())
        row.summary = translate(QStringLiteral("itemType.") + item.type);
    row.type = item.type;
    if (item.isLogin() && !item.urls.isEmpty())
        row.iconAddress = item.urls.first();
    if (item.isCard())
        row.color = item.color;
    row.favorite = item.favorite;
    row.hasPassword = item.isLogin() && !item.password.isEmpty();
    return row;
}

int VaultListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VaultListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VaultListRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case ItemIdRole:
        return row.id;
    case SummaryRole:
        return row.summary;
    case TypeRole:
        return row.type;
    case IconAddressRole:
        return row.iconAddress;
    case CardColorRole:
        return row.color;
    case FavoriteRole:
        return row.favorite;
    case HasPasswordRole:
        return row.hasPassword;
    case IconItemRole:
        return QVariantMap{{QStringLiteral("type"), row.type}, {QStringLiteral("name"), row.title},
            {QStringLiteral("urls"),
                row.iconAddress.isEmpty() ? QStringList() : QStringList{row.iconAddress}},
            {QStringLiteral("color"), row.color}};
    default:
        return {};
    }
}

QHash<int, QByteArray> VaultListModel::roleNames() const
{
    return {
        {ItemIdRole, "itemId"},
        {TitleRole, "title"},
        {SummaryRole, "summary"},
        {TypeRole, "type"},
        {IconAddressRole, "iconAddress"},
        {CardColorRole, "cardColor"},
        {FavoriteRole, "favorite"},
        {HasPasswordRole, "hasPassword"},
        {IconItemRole, "iconItem"},
    };
}

void VaultListModel::setRows(QList<VaultListRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const VaultListRow& row) { return row.id; });
}

int VaultListModel::rowOf(const QString& itemId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == itemId)
            return int(i);
    }
    return -1;
}

QString VaultListModel::idAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QString();
}

} // namespace lonta
