#pragma once

#include "subscription_list.h"
#include "subscription_list_model.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The subscriptions page: its filters, the table they give, the header's
// summary and the selection the side panel shows. The page makes one and
// hands it the store.
//
// The selection is an id, not a row: it survives filtering (a hidden
// subscription stays open in the side panel), follows the focus id whenever
// another page navigates here, and is cleared when its subscription is
// deleted.
class SubscriptionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString statusFilter READ statusFilter WRITE setStatusFilter NOTIFY filterChanged)
    Q_PROPERTY(QString categoryFilter READ categoryFilter WRITE setCategoryFilter NOTIFY filterChanged)
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY filterChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filterChanged)
    Q_PROPERTY(lonta::SubscriptionListModel* list READ list CONSTANT)
    // [{ value, label }]: all categories, then the categories in use.
    Q_PROPERTY(QVariantList categoryOptions READ categoryOptions NOTIFY categoryOptionsChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY summaryChanged)
    // Whether the vault holds any subscription (which empty state to show).
    Q_PROPERTY(bool hasSubscriptions READ hasSubscriptions NOTIFY summaryChanged)
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    // The selection's row in the table, or -1 while it is hidden or none.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)

public:
    explicit SubscriptionsModel(QObject* parent = nullptr);

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);

    QString statusFilter() const { return m_filter.status; }
    void setStatusFilter(const QString& status);
    QString categoryFilter() const { return m_filter.category; }
    void setCategoryFilter(const QString& category);
    QString sort() const { return m_filter.sort; }
    void setSort(const QString& sort);
    QString searchText() const { return m_filter.query; }
    void setSearchText(const QString& text);
    const SubscriptionFilter& filter() const { return m_filter; }

    SubscriptionListModel* list() { return &m_list; }
    QVariantList categoryOptions() const;
    QString summaryText() const { return m_summaryText; }
    bool hasSubscriptions() const;

    QString selectedId() const { return m_selectedId; }
    void setSelectedId(const QString& id);
    int selectedRow() const { return m_list.rowOf(m_selectedId); }

    // The id of a row of the table, or "" outside it.
    Q_INVOKABLE QString idAt(int row) const;

signals:
    void storeChanged();
    void filterChanged();
    void categoryOptionsChanged();
    void summaryChanged();
    void selectedIdChanged();
    void selectedRowChanged();

private:
    void setFilter(SubscriptionFilter filter);
    void refreshList();
    void refreshSubscriptions();
    void refreshTexts();
    void followFocus();
    void emitSelectedRowIfMoved();

    QPointer<VaultStore> m_store;
    SubscriptionFilter m_filter;
    SubscriptionListModel m_list;
    QStringList m_categories;
    QString m_summaryText;
    QString m_selectedId;
    int m_lastSelectedRow = -1;
};

} // namespace lonta
