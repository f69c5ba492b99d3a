#pragma once

#include "list_model.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// One card of the wallet's strip.
struct WalletCardRow {
    QString id;
    QVariantMap card; // the fields CardVisual draws, the number masked
    QString kind; // the kind's name
    QString subscriptions; // "2 subscriptions": the live ones on the card
    QString accessibleName;
    bool selected = false;

    bool operator==(const WalletCardRow&) const = default;
};

// The wallet's card strip, in document order.
class WalletCardsModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cards come from WalletModel")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        CardRole,
        KindRole,
        SubscriptionsRole,
        AccessibleNameRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<WalletCardRow> rows);
    const QList<WalletCardRow>& rows() const { return m_rows; }

private:
    QList<WalletCardRow> m_rows;
};

} // namespace lonta
