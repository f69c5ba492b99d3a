#include "linked_subscription_model.h"

#include "translator.h"

#include <QLocale>

namespace lonta {

QList<LinkedSubscriptionRow> linkedSubscriptions(const VaultDocument& document, const VaultItem& item)
{
    QList<LinkedSubscriptionRow> rows;
    if (item.id.isEmpty())
        return rows;
    for (const Subscription& s : document.subscriptions()) {
        const QString& link = item.isCard() ? s.cardId : s.loginId;
        if (link == item.id)
            rows.append({s.id, s.name, s.status, s.price, s.currency, s.cycle});
    }
    return rows;
}

int LinkedSubscriptionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LinkedSubscriptionModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LinkedSubscriptionRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case SubscriptionIdRole:
        return row.id;
    case StatusRole:
        return row.status;
    case PriceRole:
        return row.price;
    case CurrencyRole:
        return row.currency;
    case CycleRole:
        return row.cycle;
    case PlainPriceRole:
        return QLocale(Translator::currentLocale()).toString(row.price, 'f', 2) + QLatin1Char(' ')
            + row.currency;
    default:
        return {};
    }
}

QHash<int, QByteArray> LinkedSubscriptionModel::roleNames() const
{
    return {
        {SubscriptionIdRole, "subscriptionId"},
        {NameRole, "name"},
        {StatusRole, "status"},
        {PriceRole, "price"},
        {CurrencyRole, "currency"},
        {CycleRole, "cycle"},
        {PlainPriceRole, "plainPrice"},
    };
}

void LinkedSubscriptionModel::setRows(QList<LinkedSubscriptionRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const LinkedSubscriptionRow& row) { return row.id; });
}

} // namespace lonta
