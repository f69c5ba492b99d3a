#pragma once

#include "list_model.h"
#include "vault_records.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// A subscription's payments by day, newest first; payments of one day keep
// the order they were recorded in.
QList<Payment> paymentsNewestFirst(const QList<Payment>& payments);

// The payment history of the side panel.
class PaymentListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SubscriptionDetailModel")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        DateRole, // the DayString
        DateTextRole, // the day as the user reads it
        AutoRole, // recorded by the rollover
        AmountRole, // in the payment's own currency
    };
    Q_ENUM(Role)

    explicit PaymentListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setPayments(const QList<Payment>& payments);
    void refreshTexts();

private:
    QList<Payment> m_rows;
};

} // namespace lonta
