#pragma once

#include "list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// One line of the wallet's lists: a subscription paid with the card, or a
// charge to it.
struct WalletRow {
    QString key;
    QString title;
    QString subtitle; // the next date or "Inactive"; a charge's date
    QString amount;
    QString address; // the subscription's site, for its icon
    bool active = true; // a subscription that is not live is dimmed
    bool automatic = false; // a charge recorded by the rollover
    QString focusId; // the subscription a click opens

    bool operator==(const WalletRow&) const = default;
};

class WalletRowsModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from WalletModel")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        AmountRole,
        AddressRole,
        ActiveRole,
        AutomaticRole,
        FocusIdRole,
    };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<WalletRow> rows);
    const QList<WalletRow>& rows() const { return m_rows; }

private:
    QList<WalletRow> m_rows;
};

} // namespace lonta
