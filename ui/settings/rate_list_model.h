#pragma once

#include "list_model.h"
#include "settings_rules.h"

#include <QtQml/qqmlregistration.h>

namespace lonta {

// The exchange rates of the settings' working copy, one row per currency
// but TRY; the settings model feeds it.
class RateListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings model owns its rate list")

public:
    enum Role { CodeRole = Qt::UserRole + 1, RateRole, RemovableRole };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    void setRows(QList<RateRow> rows);
    const QList<RateRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<RateRow> m_rows;
};

} // namespace lonta
