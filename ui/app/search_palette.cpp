#include "search_palette.h"

#include "money.h"
#include "page_table.h"
#include "translator.h"

namespace lonta {

namespace {

QString searchText(const QStringList& fields)
{
    return Translator::foldForSearch(fields.join(QLatin1Char(' ')));
}

QString itemSearchText(const VaultItem& item)
{
    QStringList fields{item.name};
    if (item.isLogin()) {
        fields.append(item.username);
        fields.append(item.urls);
    }
    return searchText(fields);
}

QString subscriptionSearchText(const Subscription& s)
{
    return searchText({s.name, s.category, s.plan});
}

QString cycleShort(const QString& cycle)
{
    const QString text = lookupText(QStringLiteral("cycleShort.") + cycle, QString());
    return text.isEmpty() ? translate(QStringLiteral("cycleShort.custom")) : text;
}

PaletteEntry itemEntry(const VaultItem& item)
{
    PaletteEntry e;
    e.kind = PaletteEntry::Kind::Item;
    e.id = item.id;
    e.title = item.name;
    e.itemType = item.type;
    e.color = item.color;
    if (item.isLogin()) {
        e.hint = item.username;
        e.url = item.urls.value(0);
    } else {
        e.hint = translate(QStringLiteral("itemType.") + item.type);
    }
    e.page = item.isCard() ? QStringLiteral("wallet") : QStringLiteral("vault");
    e.focusId = item.id;
    return e;
}

PaletteEntry subscriptionEntry(const Subscription& s)
{
    PaletteEntry e;
    e.kind = PaletteEntry::Kind::Subscription;
    e.id = s.id;
    e.title = s.name;
    e.hint = formatMoney(s.price, s.currency) + QLatin1Char('/') + cycleShort(s.cycle);
    e.url = s.url;
    e.page = QStringLiteral("subscriptions");
    e.focusId = s.id;
    return e;
}

} // namespace

const QStringList& palettePages()
{
    static const QStringList pages{QStringLiteral("dashboard"), QStringLiteral("vault"),
        QStringLiteral("subscriptions"), QStringLiteral("calendar"), QStringLiteral("wallet"),
        QStringLiteral("generator"), QStringLiteral("security"), QStringLiteral("settings")};
    return pages;
}

PaletteIndex paletteIndex(const VaultDocument& document)
{
    PaletteIndex index;
    updatePaletteIndex(index, document);
    return index;
}

void updatePaletteIndex(PaletteIndex& index, const VaultDocument& document)
{
    if (!index.items.isSharedWith(document.items()) || index.itemText.size() != document.items().size()) {
        index.items = document.items();
        index.itemText.clear();
        index.itemText.reserve(index.items.size());
        for (const VaultItem& item : document.items())
            index.itemText.append(itemSearchText(item));
    }
    if (!index.subscriptions.isSharedWith(document.subscriptions())
        || index.subscriptionText.size() != document.subscriptions().size()) {
        index.subscriptions = document.subscriptions();
        index.subscriptionText.clear();
        index.subscriptionText.reserve(index.subscriptions.size());
        for (const Subscription& s : document.subscriptions())
            index.subscriptionText.append(subscriptionSearchText(s));
    }
}

PaletteResults searchPalette(const VaultDocument& document, const QString& query)
{
    return searchPalette(document, paletteIndex(document), query);
}

PaletteResults searchPalette(const VaultDocument& document, const PaletteIndex& index, const QString& query)
{
    const QString folded = Translator::foldForSearch(query.trimmed());
    const auto matches = [&folded](const QString& text) { return folded.isEmpty() || text.contains(folded); };
    PaletteResults results;

    // The index may lag a document that changed since; it is read only where
    // it still holds the same lists.
    const bool itemsIndexed = index.items.isSharedWith(document.items());
    const bool subscriptionsIndexed = index.subscriptions.isSharedWith(document.subscriptions());

    const ItemList& items = document.items();
    for (qsizetype i = 0; i < items.size() && results.items.size() < kPaletteItems; ++i) {
        if (matches(itemsIndexed ? index.itemText.at(i) : itemSearchText(items.at(i))))
            results.items.append(itemEntry(items.at(i)));
    }

    const SubscriptionList& subscriptions = document.subscriptions();
    for (qsizetype i = 0; i < subscriptions.size() && results.subscriptions.size() < kPaletteSubscriptions;
         ++i) {
        if (matches(subscriptionsIndexed ? index.subscriptionText.at(i)
                                         : subscriptionSearchText(subscriptions.at(i))))
            results.subscriptions.append(subscriptionEntry(subscriptions.at(i)));
    }

    for (const QString& id : palettePages()) {
        const PageInfo* info = findPage(id);
        if (!info)
            continue;
        const QString label = translate(info->paletteKey);
        if (!matches(Translator::foldForSearch(label)))
            continue;
        PaletteEntry e;
        e.id = id;
        e.title = label;
        e.icon = info->icon;
        e.page = id;
        results.pages.append(e);
    }
    return results;
}

SearchPaletteModel::SearchPaletteModel(QObject* parent)
    : ListModelBase(parent)
{
}

void SearchPaletteModel::setStore(VaultStore* store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &VaultStore::itemsChanged, this, &SearchPaletteModel::refresh);
        connect(m_store, &VaultStore::subscriptionsChanged, this, &SearchPaletteModel::refresh);
    }
    refresh();
    emit storeChanged();
}

void SearchPaletteModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    refresh();
    emit queryChanged();
}

void SearchPaletteModel::refresh()
{
    QList<Row> next;
    if (m_store) {
        updatePaletteIndex(m_index, m_store->data());
        const PaletteResults results = searchPalette(m_store->data(), m_index, m_query);
        const QString items = translate(QStringLiteral("nav.vault"));
        const QString subscriptions = translate(QStringLiteral("nav.subscriptions"));
        const QString pages = translate(QStringLiteral("palette.pages"));
        next.reserve(results.items.size() + results.subscriptions.size() + results.pages.size());
        for (const PaletteEntry& e : results.items)
            next.append({e, items});
        for (const PaletteEntry& e : results.subscriptions)
            next.append({e, subscriptions});
        for (const PaletteEntry& e : results.pages)
            next.append({e, pages});
    }
    syncRows(m_rows, std::move(next), [](const Row& row) { return std::pair(row.entry.kind, row.entry.id); });
}

int SearchPaletteModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchPaletteModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    const PaletteEntry& e = row.entry;
    switch (role) {
    case KindRole:
        return int(e.kind);
    case EntryIdRole:
        return e.id;
    case Qt::DisplayRole:
    case TitleRole:
        return e.title;
    case HintRole:
        return e.hint;
    case IconRole:
        return e.icon;
    case ItemDataRole:
        if (e.kind != PaletteEntry::Kind::Item)
            return QVariantMap{};
        return QVariantMap{{QStringLiteral("type"), e.itemType}, {QStringLiteral("name"), e.title},
            {QStringLiteral("urls"), e.url.isEmpty() ? QStringList{} : QStringList{e.url}},
            {QStringLiteral("color"), e.color}};
    case UrlRole:
        return e.url;
    case GroupRole:
        return row.group;
    case IsLoginRole:
        return e.isLogin();
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchPaletteModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {EntryIdRole, "entryId"},
        {TitleRole, "title"},
        {HintRole, "hint"},
        {IconRole, "iconName"},
        {ItemDataRole, "itemData"},
        {UrlRole, "url"},
        {GroupRole, "group"},
        {IsLoginRole, "isLogin"},
    };
}

bool SearchPaletteModel::choose(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_store)
        return false;
    const PaletteEntry& e = m_rows.at(row).entry;
    m_store->navigate(e.page, e.focusId);
    return true;
}

const VaultItem* SearchPaletteModel::loginAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || !m_store || !m_rows.at(row).entry.isLogin())
        return nullptr;
    const VaultItem* item = m_store->data().findItem(m_rows.at(row).entry.id);
    return item && item->isLogin() ? item : nullptr;
}

bool SearchPaletteModel::copyPassword(int row)
{
    const VaultItem* item = loginAt(row);
    if (!item)
        return false;
    m_store->copy(item->password, translate(QStringLiteral("common.password")));
    return true;
}

bool SearchPaletteModel::copyUsername(int row)
{
    const VaultItem* item = loginAt(row);
    if (!item)
        return false;
    m_store->copy(item->username, translate(QStringLiteral("common.username")));
    return true;
}

} // namespace lonta
