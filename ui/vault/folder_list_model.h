#pragma once

#include "list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

struct FolderRow {
    QString id;
    QString name;
    int count = 0; // items filed in it

    bool operator==(const FolderRow&) const = default;
};

// The folders of the vault page's sidebar, in document order, with the
// number of items in each. Fed by VaultBrowserModel.
class FolderListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The vault page's browser owns its folders")

public:
    enum Role { FolderIdRole = Qt::UserRole + 1, NameRole, CountRole };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<FolderRow> rows);
    const QList<FolderRow>& rows() const { return m_rows; }

private:
    QList<FolderRow> m_rows;
};

} // namespace lonta
