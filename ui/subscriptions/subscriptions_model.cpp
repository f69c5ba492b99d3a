#include "subscriptions_model.h"

#include "translator.h"

namespace lonta {

namespace {

const QString kPage = QStringLiteral("subscriptions");

} // namespace

SubscriptionsModel::SubscriptionsModel(QObject* parent)
    : QObject(parent)
{
    connect(Translator::notifier(), &TranslatorNotifier::languageChanged, this, [this] { refreshTexts(); });
    connect(&m_list, &QAbstractItemModel::modelReset, this, [this] { emitSelectedRowIfMoved(); });
    connect(&m_list, &QAbstractItemModel::rowsInserted, this, [this] { emitSelectedRowIfMoved(); });
    connect(&m_list, &QAbstractItemModel::rowsRemoved, this, [this] { emitSelectedRowIfMoved(); });
}

void SubscriptionsModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &VaultStore::subscriptionsChanged, this, [this] { refreshSubscriptions(); });
        connect(m_store, &VaultStore::settingsChanged, this, [this] { refreshTexts(); });
        connect(m_store, &VaultStore::navChanged, this, [this] { followFocus(); });
        followFocus();
    }
    refreshSubscriptions();
    emit storeChanged();
}

void SubscriptionsModel::setStatusFilter(const QString& status)
{
    SubscriptionFilter next = m_filter;
    next.status = status;
    setFilter(next);
}

void SubscriptionsModel::setCategoryFilter(const QString& category)
{
    SubscriptionFilter next = m_filter;
    next.category = category;
    setFilter(next);
}

void SubscriptionsModel::setSort(const QString& sort)
{
    SubscriptionFilter next = m_filter;
    next.sort = sort;
    setFilter(next);
}

void SubscriptionsModel::setSearchText(const QString& text)
{
    SubscriptionFilter next = m_filter;
    next.query = text;
    setFilter(next);
}

void SubscriptionsModel::setFilter(SubscriptionFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = std::move(filter);
    refreshList();
    emit filterChanged();
}

QVariantList SubscriptionsModel::categoryOptions() const
{
    QVariantList options{QVariantMap{{QStringLiteral("value"), QString()},
        {QStringLiteral("label"), translate(QStringLiteral("subs.allCategories"))}}};
    for (const QString& category : m_categories)
        options.append(QVariantMap{{QStringLiteral("value"), category}, {QStringLiteral("label"), category}});
    return options;
}

bool SubscriptionsModel::hasSubscriptions() const
{
    return m_store && !m_store->data().subscriptions().isEmpty();
}

void SubscriptionsModel::setSelectedId(const QString& id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    emit selectedIdChanged();
    emitSelectedRowIfMoved();
}

QString SubscriptionsModel::idAt(int row) const
{
    return row >= 0 && row < m_list.rowCount() ? m_list.rows().at(row).id : QString();
}

void SubscriptionsModel::refreshList()
{
    if (!m_store) {
        m_list.setRows({}, Settings());
    } else {
        m_list.setRows(visibleSubscriptions(m_store->data(), m_filter), m_store->data().settings());
    }
    emitSelectedRowIfMoved();
}

void SubscriptionsModel::refreshSubscriptions()
{
    const SubscriptionList none;
    const SubscriptionList& all = m_store ? m_store->data().subscriptions() : none;

    const QStringList categories = usedCategories(all);
    if (categories != m_categories) {
        m_categories = categories;
        emit categoryOptionsChanged();
    }
    // A deleted subscription takes the side panel with it.
    if (!m_selectedId.isEmpty() && !(m_store && m_store->data().findSubscription(m_selectedId)))
        setSelectedId(QString());

    refreshList();
    m_summaryText = m_store ? subscriptionSummaryText(m_store->data()) : QString();
    emit summaryChanged();
}

void SubscriptionsModel::refreshTexts()
{
    // The rates and the language move the price order, the name order, the
    // summary and every amount shown.
    refreshList();
    m_list.refreshTexts(m_store ? m_store->data().settings() : Settings());
    m_summaryText = m_store ? subscriptionSummaryText(m_store->data()) : QString();
    emit summaryChanged();
    emit categoryOptionsChanged();
}

void SubscriptionsModel::followFocus()
{
    if (m_store && m_store->page() == kPage && !m_store->focusId().isEmpty())
        setSelectedId(m_store->focusId());
}

void SubscriptionsModel::emitSelectedRowIfMoved()
{
    const int row = selectedRow();
    if (row != m_lastSelectedRow) {
        m_lastSelectedRow = row;
        emit selectedRowChanged();
    }
}

} // namespace lonta
