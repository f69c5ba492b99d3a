#include "calendar_entry_model.h"

#include "money.h"
#include "translator.h"

namespace lonta {

CalendarEntryModel::CalendarEntryModel(QObject* parent)
    : ListModelBase(parent)
{
}

int CalendarEntryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CalendarEntryModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CalendarEntry& e = m_rows.at(index.row()).entry;
    switch (role) {
    case SubscriptionIdRole:
        return e.subscriptionId;
    case Qt::DisplayRole:
    case NameRole:
        return e.name;
    case UrlRole:
        return e.url;
    case PaidRole:
        return e.paid;
    case StateRole:
        return translate(e.paid ? QStringLiteral("cal.paid") : QStringLiteral("cal.planned"));
    case AmountRole:
        return formatMoney(e.amount, e.currency);
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarEntryModel::roleNames() const
{
    return {
        {SubscriptionIdRole, "subscriptionId"},
        {NameRole, "name"},
        {UrlRole, "url"},
        {PaidRole, "paid"},
        {StateRole, "state"},
        {AmountRole, "amount"},
    };
}

void CalendarEntryModel::setEntries(const QList<CalendarEntry>& entries)
{
    QList<Row> rows;
    rows.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        rows.append({int(i), entries.at(i)});
    // Entries have no id of their own; a day's list is short, so rows are
    // told apart by place and compared by content.
    syncRows(m_rows, std::move(rows), [](const Row& row) { return row.position; });
}

void CalendarEntryModel::refreshTexts()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

} // namespace lonta
