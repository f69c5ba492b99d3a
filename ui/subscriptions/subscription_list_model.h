#pragma once

#include "list_model.h"
#include "vault_records.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

class VaultStore;

// The rows of the subscriptions table, in the order the page's filter and
// sort give. Rows hold the records; their texts are made when a delegate
// asks, so a keystroke in the search costs the filter and the sort only.
class SubscriptionListModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SubscriptionsModel")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        UrlRole,
        SubtitleRole, // category, and the plan when there is one
        StatusRole,
        StatusLabelRole,
        LiveRole,
        NextDateRole, // short date, or "—" when not live
        RelativeDayRole, // "In 3 days", or "" when not live
        DueSoonRole, // the relative day in amber
        AmountRole, // "₺99,00/mo"
        ApproxRole, // "≈ ₺410,00/mo", or ""
        AccessibleNameRole, // the row read as one line
    };
    Q_ENUM(Role)

    explicit SubscriptionListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows become `rows`: changed records are one dataChanged each.
    void setRows(SubscriptionList rows, const Settings& settings);
    // The texts changed without the records (language, rates, the day).
    void refreshTexts(const Settings& settings);

    const SubscriptionList& rows() const { return m_rows; }
    int rowOf(const QString& id) const;

private:
    SubscriptionList m_rows;
    Settings m_settings;
};

} // namespace lonta
