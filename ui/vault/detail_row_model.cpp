#include "detail_row_model.h"

namespace lonta {

static_assert(int(DetailRowModel::Kind::Website) == int(DetailRow::Kind::Website));

QString maskedValue(const QString& value)
{
    return QString(std::min<qsizetype>(value.size(), 16), QChar(0x2022));
}

int DetailRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DetailRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DetailRow& row = m_rows.at(index.row());
    switch (role) {
    case RowKeyRole:
        return row.key;
    case LabelRole:
        return row.label;
    case Qt::DisplayRole:
    case ShownValueRole:
        return row.secret && !row.revealed ? maskedValue(row.value) : row.value;
    case SecretRole:
        return row.secret;
    case RevealedRole:
        return row.revealed;
    case MonoRole:
        return row.mono;
    case KindRole:
        return QVariant::fromValue(static_cast<Kind>(row.kind));
    case ScoreRole:
        return row.score;
    case AddressRole:
        return row.kind == DetailRow::Kind::Website ? row.value : QString();
    case TotpKeyRole:
        return row.kind == DetailRow::Kind::Totp ? row.value : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> DetailRowModel::roleNames() const
{
    return {
        {RowKeyRole, "rowKey"},
        {LabelRole, "label"},
        {ShownValueRole, "shownValue"},
        {SecretRole, "secret"},
        {RevealedRole, "revealed"},
        {MonoRole, "mono"},
        {KindRole, "kind"},
        {ScoreRole, "score"},
        {AddressRole, "address"},
        {TotpKeyRole, "totpKey"},
    };
}

void DetailRowModel::setRows(QList<DetailRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const DetailRow& row) { return row.key; });
}

void DetailRowModel::toggleReveal(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).secret)
        return;
    m_rows[row].revealed = !m_rows.at(row).revealed;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {ShownValueRole, RevealedRole});
}

void DetailRowModel::copy(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_store)
        return;
    const DetailRow& r = m_rows.at(row);
    m_store->copy(r.value, r.copyLabel.isEmpty() ? r.label : r.copyLabel);
}

} // namespace lonta
