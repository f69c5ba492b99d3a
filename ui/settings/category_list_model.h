#pragma once

#include "list_model.h"
#include "settings_rules.h"

#include <QtQml/qqmlregistration.h>

namespace lonta {

// The categories of the settings' working copy as chips; the settings model
// feeds it. A category in use by a subscription cannot be removed.
class CategoryListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings model owns its category list")

public:
    enum Role { NameRole = Qt::UserRole + 1, RemovableRole };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    void setRows(QList<CategoryRow> rows);
    const QList<CategoryRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<CategoryRow> m_rows;
};

} // namespace lonta
