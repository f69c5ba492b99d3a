#pragma once

#include "list_model.h"
#include "vault_records.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// One row of the vault list: what the row shows, nothing secret.
struct VaultListRow {
    QString id;
    QString title; // the name, or common.unnamed
    QString summary; // itemSummary, or the type label when that is empty
    QString type;
    QString iconAddress; // a login's first address, for its site icon
    QString color; // a card's colour
    bool favorite = false;
    bool hasPassword = false;

    static VaultListRow of(const VaultItem& item);
    static VaultListRow of(const VaultItem& item, const QString& summary);
    bool operator==(const VaultListRow&) const = default;
};

// The items the vault page lists, in list order. Fed by VaultBrowserModel.
class VaultListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The vault page's browser owns its list")

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        TitleRole,
        SummaryRole,
        TypeRole,
        IconAddressRole,
        CardColorRole,
        FavoriteRole,
        HasPasswordRole,
        // { type, name, urls, color } for ItemIcon.
        IconItemRole,
    };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<VaultListRow> rows);
    const QList<VaultListRow>& rows() const { return m_rows; }
    // The row of an item, or -1 when the list does not show it.
    Q_INVOKABLE int rowOf(const QString& itemId) const;
    Q_INVOKABLE QString idAt(int row) const;

private:
    QList<VaultListRow> m_rows;
};

} // namespace lonta
