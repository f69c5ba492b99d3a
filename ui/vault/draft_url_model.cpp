#include "draft_url_model.h"

namespace lonta {

int DraftUrlModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DraftUrlModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == TextRole || role == Qt::DisplayRole)
        return m_rows.at(index.row()).text;
    return {};
}

QHash<int, QByteArray> DraftUrlModel::roleNames() const
{
    return {{TextRole, "text"}};
}

void DraftUrlModel::reset(const QStringList& urls)
{
    QList<Row> rows;
    for (const QString& url : urls)
        rows.append({m_nextKey++, url});
    apply(std::move(rows));
}

QStringList DraftUrlModel::urls() const
{
    QStringList out;
    out.reserve(m_rows.size());
    for (const Row& row : m_rows)
        out.append(row.text);
    return out;
}

void DraftUrlModel::append()
{
    QList<Row> rows = m_rows;
    rows.append({m_nextKey++, QString()});
    apply(std::move(rows));
}

void DraftUrlModel::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    QList<Row> rows = m_rows;
    rows.removeAt(row);
    apply(std::move(rows));
}

bool DraftUrlModel::setText(int row, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).text == text)
        return false;
    QList<Row> rows = m_rows;
    rows[row].text = text;
    apply(std::move(rows));
    return true;
}

void DraftUrlModel::apply(QList<Row> rows)
{
    syncRows(m_rows, std::move(rows), [](const Row& row) { return row.key; });
    emit edited();
}

} // namespace lonta
