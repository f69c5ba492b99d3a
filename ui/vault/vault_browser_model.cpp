#include "vault_browser_model.h"

#include "translator.h"
#include "vault_items.h"

#include <QHash>

namespace lonta {

static_assert(int(VaultBrowserModel::FilterKind::All) == int(VaultFilter::Kind::All));
static_assert(int(VaultBrowserModel::FilterKind::Favorites) == int(VaultFilter::Kind::Favorites));
static_assert(int(VaultBrowserModel::FilterKind::Type) == int(VaultFilter::Kind::Type));
static_assert(int(VaultBrowserModel::FilterKind::Folder) == int(VaultFilter::Kind::Folder));

VaultBrowserModel::VaultBrowserModel(QObject* parent)
    : QObject(parent)
    , m_items(new VaultListModel(this))
    , m_folders(new FolderListModel(this))
{
    connect(Translator::notifier(), &TranslatorNotifier::languageChanged, this,
        &VaultBrowserModel::onLanguageChanged);
}

VaultBrowserModel::~VaultBrowserModel() = default;

void VaultBrowserModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    m_index.clear();
    if (m_store) {
        connect(m_store, &VaultStore::itemsChanged, this, &VaultBrowserModel::onItemsChanged);
        connect(m_store, &VaultStore::foldersChanged, this, &VaultBrowserModel::onFoldersChanged);
        connect(m_store, &VaultStore::navChanged, this, &VaultBrowserModel::onNavChanged);
    }
    onItemsChanged();
    onFoldersChanged();
    // A page opened on an item starts on it.
    if (m_store && m_store->page() == QLatin1String("vault") && !m_store->focusId().isEmpty())
        onNavChanged();
    emit storeChanged();
}

void VaultBrowserModel::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    const QStringList terms = searchTerms(text);
    const bool rescan = terms != m_terms;
    m_terms = terms;
    emit searchTextChanged();
    if (rescan)
        refreshRows();
}

QString VaultBrowserModel::pendingDeleteName() const
{
    if (m_pendingDeleteId.isEmpty() || !m_store)
        return {};
    const VaultItem* item = m_store->data().findItem(m_pendingDeleteId);
    if (!item)
        return {};
    return item->name.isEmpty() ? translate(QStringLiteral("common.unnamed")) : item->name;
}

void VaultBrowserModel::setFilter(FilterKind kind, const QString& value)
{
    VaultFilter next;
    next.kind = static_cast<VaultFilter::Kind>(kind);
    if (kind == FilterKind::Type || kind == FilterKind::Folder)
        next.value = value;
    if (next == m_filter)
        return;
    m_filter = next;
    emit filterChanged();
    refreshRows();
}

void VaultBrowserModel::select(const QString& itemId)
{
    closeEditorQuietly();
    setSelected(itemId);
}

void VaultBrowserModel::openRow(const QString& itemId)
{
    setSelected(itemId);
}

void VaultBrowserModel::editSelected()
{
    if (!m_selectedExists)
        return;
    m_editorOpen = true;
    m_editorNew = false;
    m_editorItemId = m_selectedId;
    m_editorType.clear();
    m_editorFolderId.clear();
    ++m_editorSerial;
    emit editorChanged();
}

void VaultBrowserModel::startNew(const QString& type)
{
    static const QStringList types{
        QStringLiteral("login"), QStringLiteral("card"), QStringLiteral("identity"), QStringLiteral("note")};
    if (!types.contains(type))
        return;
    m_editorOpen = true;
    m_editorNew = true;
    m_editorItemId.clear();
    m_editorType = type;
    m_editorFolderId = m_filter.kind == VaultFilter::Kind::Folder ? m_filter.value : QString();
    ++m_editorSerial;
    emit editorChanged();
}

void VaultBrowserModel::closeEditor()
{
    closeEditorQuietly();
}

void VaultBrowserModel::editorSaved(const QString& itemId)
{
    closeEditorQuietly();
    setSelected(itemId);
}

void VaultBrowserModel::requestDelete(const QString& itemId)
{
    if (m_pendingDeleteId == itemId)
        return;
    m_pendingDeleteId = itemId;
    emit pendingDeleteChanged();
}

void VaultBrowserModel::confirmDelete()
{
    const QString id = m_pendingDeleteId;
    if (id.isEmpty())
        return;
    m_pendingDeleteId.clear();
    emit pendingDeleteChanged();
    if (!m_store)
        return;
    m_store->update(deleteItem(id));
    if (m_selectedId == id)
        setSelected({});
    m_store->toast(translate(QStringLiteral("vault.deleted")), QStringLiteral("info"));
}

void VaultBrowserModel::cancelDelete()
{
    if (m_pendingDeleteId.isEmpty())
        return;
    m_pendingDeleteId.clear();
    emit pendingDeleteChanged();
}

bool VaultBrowserModel::addFolder(const QString& name)
{
    if (!m_store || name.trimmed().isEmpty())
        return false;
    m_store->update(lonta::addFolder(name));
    return true;
}

bool VaultBrowserModel::renameFolder(const QString& folderId, const QString& name)
{
    if (!m_store || name.trimmed().isEmpty())
        return false;
    m_store->update(lonta::renameFolder(folderId, name));
    return true;
}

void VaultBrowserModel::deleteFolder(const QString& folderId)
{
    if (!m_store)
        return;
    if (m_filter == VaultFilter::inFolder(folderId))
        setFilter(FilterKind::All);
    m_store->update(lonta::deleteFolder(folderId));
}

void VaultBrowserModel::copyPassword(const QString& itemId)
{
    if (!m_store)
        return;
    const VaultItem* item = m_store->data().findItem(itemId);
    if (!item || !item->isLogin() || item->password.isEmpty())
        return;
    m_store->copy(item->password, translate(QStringLiteral("common.password")));
}

void VaultBrowserModel::onItemsChanged()
{
    if (!m_store) {
        m_index.clear();
        m_items->setRows({});
        refreshCounts();
        refreshFolders();
        refreshSelectedExists();
        return;
    }
    m_index.update(m_store->data().items(), Translator::currentLocale());
    refreshRows();
    refreshCounts();
    refreshFolders();
    refreshSelectedExists();
    if (!m_pendingDeleteId.isEmpty() && !m_store->data().findItem(m_pendingDeleteId))
        cancelDelete();
}

void VaultBrowserModel::onFoldersChanged()
{
    refreshFolders();
    // A folder that went away cannot stay the filter.
    if (m_filter.kind == VaultFilter::Kind::Folder && !m_filter.value.isEmpty()
        && (!m_store || !m_store->data().findFolder(m_filter.value)))
        setFilter(FilterKind::All);
}

void VaultBrowserModel::onNavChanged()
{
    if (!m_store || m_store->page() != QLatin1String("vault") || m_store->focusId().isEmpty())
        return;
    // The search stays as typed; the item shows even when the list hides it.
    closeEditorQuietly();
    setFilter(FilterKind::All);
    setSelected(m_store->focusId());
}

void VaultBrowserModel::onLanguageChanged()
{
    // Names sort and untitled items read differently in another language.
    m_index.clear();
    onItemsChanged();
}

void VaultBrowserModel::refreshRows()
{
    QList<VaultListRow> rows;
    const auto& ordered = m_index.ordered();
    rows.reserve(ordered.size());
    for (const VaultSearchIndex::Entry* entry : ordered) {
        if (m_filter.passes(*entry->item) && haystackMatches(entry->haystack, m_terms))
            rows.append(VaultListRow::of(*entry->item, entry->summary));
    }
    m_items->setRows(std::move(rows));
}

void VaultBrowserModel::refreshCounts()
{
    int all = 0, favorites = 0, logins = 0, cards = 0, identities = 0, notes = 0, noFolder = 0;
    if (m_store) {
        for (const VaultItem& item : m_store->data().items()) {
            ++all;
            favorites += item.favorite ? 1 : 0;
            logins += item.isLogin() ? 1 : 0;
            cards += item.isCard() ? 1 : 0;
            identities += item.isIdentity() ? 1 : 0;
            notes += item.isNote() ? 1 : 0;
            noFolder += item.folderId.isEmpty() ? 1 : 0;
        }
    }
    if (all == m_allCount && favorites == m_favoriteCount && logins == m_loginCount && cards == m_cardCount
        && identities == m_identityCount && notes == m_noteCount && noFolder == m_noFolderCount)
        return;
    m_allCount = all;
    m_favoriteCount = favorites;
    m_loginCount = logins;
    m_cardCount = cards;
    m_identityCount = identities;
    m_noteCount = notes;
    m_noFolderCount = noFolder;
    emit countsChanged();
}

void VaultBrowserModel::refreshFolders()
{
    if (!m_store) {
        m_folders->setRows({});
        return;
    }
    const VaultDocument& document = m_store->data();
    QHash<QString, int> counts;
    for (const VaultItem& item : document.items()) {
        if (!item.folderId.isEmpty())
            ++counts[item.folderId];
    }
    QList<FolderRow> rows;
    rows.reserve(document.folders().size());
    for (const Folder& folder : document.folders())
        rows.append({folder.id, folder.name, counts.value(folder.id)});
    m_folders->setRows(std::move(rows));
}

void VaultBrowserModel::refreshSelectedExists()
{
    const bool exists = m_store && !m_selectedId.isEmpty() && m_store->data().findItem(m_selectedId);
    if (exists == m_selectedExists)
        return;
    m_selectedExists = exists;
    emit selectionChanged();
}

void VaultBrowserModel::setSelected(const QString& itemId)
{
    const bool exists = m_store && !itemId.isEmpty() && m_store->data().findItem(itemId);
    if (itemId == m_selectedId && exists == m_selectedExists)
        return;
    m_selectedId = itemId;
    m_selectedExists = exists;
    emit selectionChanged();
}

void VaultBrowserModel::closeEditorQuietly()
{
    if (!m_editorOpen)
        return;
    m_editorOpen = false;
    m_editorNew = false;
    m_editorItemId.clear();
    m_editorType.clear();
    m_editorFolderId.clear();
    emit editorChanged();
}

} // namespace lonta
