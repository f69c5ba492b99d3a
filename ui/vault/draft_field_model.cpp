#include "draft_field_model.h"

#include "vault_document.h"

namespace lonta {

int DraftFieldModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DraftFieldModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CustomField& field = m_fields.at(index.row());
    switch (role) {
    case FieldIdRole:
        return field.id;
    case Qt::DisplayRole:
    case LabelRole:
        return field.label;
    case ValueRole:
        return field.value;
    case HiddenRole:
        return field.hidden;
    default:
        return {};
    }
}

QHash<int, QByteArray> DraftFieldModel::roleNames() const
{
    return {{FieldIdRole, "fieldId"}, {LabelRole, "label"}, {ValueRole, "value"}, {HiddenRole, "hidden"}};
}

void DraftFieldModel::reset(const QList<CustomField>& fields)
{
    apply(fields);
}

void DraftFieldModel::append()
{
    QList<CustomField> fields = m_fields;
    fields.append(newCustomField());
    apply(std::move(fields));
}

void DraftFieldModel::remove(int row)
{
    if (row < 0 || row >= m_fields.size())
        return;
    QList<CustomField> fields = m_fields;
    fields.removeAt(row);
    apply(std::move(fields));
}

bool DraftFieldModel::setLabel(int row, const QString& label)
{
    if (row < 0 || row >= m_fields.size() || m_fields.at(row).label == label)
        return false;
    QList<CustomField> fields = m_fields;
    fields[row].label = label;
    apply(std::move(fields));
    return true;
}

bool DraftFieldModel::setValue(int row, const QString& value)
{
    if (row < 0 || row >= m_fields.size() || m_fields.at(row).value == value)
        return false;
    QList<CustomField> fields = m_fields;
    fields[row].value = value;
    apply(std::move(fields));
    return true;
}

void DraftFieldModel::toggleHidden(int row)
{
    if (row < 0 || row >= m_fields.size())
        return;
    QList<CustomField> fields = m_fields;
    fields[row].hidden = !fields.at(row).hidden;
    apply(std::move(fields));
}

void DraftFieldModel::apply(QList<CustomField> fields)
{
    syncRows(m_fields, std::move(fields), [](const CustomField& field) { return field.id; });
    emit edited();
}

} // namespace lonta
