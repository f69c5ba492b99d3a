#pragma once

#include "list_model.h"
#include "vault_document.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

struct LinkedSubscriptionRow {
    QString id;
    QString name;
    QString status;
    double price = 0;
    QString currency;
    QString cycle;

    bool operator==(const LinkedSubscriptionRow&) const = default;
};

// The subscriptions tied to an item, in document order: paid with the card
// (cardId) for a card, using the login (loginId) for any other type.
QList<LinkedSubscriptionRow> linkedSubscriptions(const VaultDocument& document, const VaultItem& item);

// The item view's linked subscriptions.
class LinkedSubscriptionModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The item view owns its subscriptions")

public:
    enum Role {
        SubscriptionIdRole = Qt::UserRole + 1,
        NameRole,
        StatusRole,
        PriceRole,
        CurrencyRole,
        CycleRole,
        // The price as a plain local number and the code, for a host that
        // gives no money formatter.
        PlainPriceRole,
    };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<LinkedSubscriptionRow> rows);
    const QList<LinkedSubscriptionRow>& rows() const { return m_rows; }

private:
    QList<LinkedSubscriptionRow> m_rows;
};

} // namespace lonta
