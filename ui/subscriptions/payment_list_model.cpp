#include "payment_list_model.h"

#include "money.h"
#include "translator.h"

#include <algorithm>

namespace lonta {

QList<Payment> paymentsNewestFirst(const QList<Payment>& payments)
{
    QList<Payment> sorted = payments;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const Payment& a, const Payment& b) { return a.date > b.date; });
    return sorted;
}

PaymentListModel::PaymentListModel(QObject* parent)
    : ListModelBase(parent)
{
}

int PaymentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PaymentListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Payment& p = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return p.id;
    case DateRole:
        return p.date;
    case Qt::DisplayRole:
    case DateTextRole:
        return Translator::formatDate(p.date);
    case AutoRole:
        return p.isAuto;
    case AmountRole:
        return formatMoney(p.amount, p.currency);
    default:
        return {};
    }
}

QHash<int, QByteArray> PaymentListModel::roleNames() const
{
    return {
        {IdRole, "paymentId"},
        {DateRole, "date"},
        {DateTextRole, "dateText"},
        {AutoRole, "isAuto"},
        {AmountRole, "amount"},
    };
}

void PaymentListModel::setPayments(const QList<Payment>& payments)
{
    syncRows(m_rows, paymentsNewestFirst(payments), [](const Payment& p) { return p.id; });
}

void PaymentListModel::refreshTexts()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

} // namespace lonta
