#pragma once

#include "list_model.h"
#include "vault_records.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// An item's custom fields while they are edited, in the user's order.
// Editing one field changes that row alone.
class DraftFieldModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An item draft owns its fields")

public:
    enum Role { FieldIdRole = Qt::UserRole + 1, LabelRole, ValueRole, HiddenRole };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<CustomField>& fields);
    const QList<CustomField>& fields() const { return m_fields; }

    void append(); // a new field: new id, empty label and value, not hidden
    void remove(int row);
    bool setLabel(int row, const QString& label);
    bool setValue(int row, const QString& value);
    void toggleHidden(int row);

signals:
    void edited();

private:
    void apply(QList<CustomField> fields);

    QList<CustomField> m_fields;
};

} // namespace lonta
