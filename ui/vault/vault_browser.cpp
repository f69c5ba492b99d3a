#include "vault_browser.h"

#include "icu_text.h"
#include "translator.h"
#include "vault_items.h"

#include <QHash>
#include <algorithm>
#include <unicode/coll.h>

namespace lonta {

namespace {

QString joinNonEmpty(std::initializer_list<QString> parts, const QString& separator)
{
    QString out;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        if (!out.isEmpty())
            out += separator;
        out += part;
    }
    return out;
}

// The first `length` UTF-16 units, without splitting a surrogate pair.
QString cutTo(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    qsizetype end = length;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool VaultFilter::passes(const VaultItem& item) const
{
    switch (kind) {
    case Kind::All:
        return true;
    case Kind::Favorites:
        return item.favorite;
    case Kind::Type:
        return item.type == value;
    case Kind::Folder:
        return item.folderId == value;
    }
    return true;
}

QString itemSummary(const VaultItem& item)
{
    if (item.isLogin()) {
        if (!item.username.isEmpty())
            return item.username;
        return item.urls.isEmpty() ? QString() : item.urls.first();
    }
    if (item.isCard())
        return joinNonEmpty({item.brand, maskCardNumber(item.number)}, QStringLiteral(" "));
    if (item.isIdentity()) {
        const QString names = joinNonEmpty({item.firstName, item.lastName}, QStringLiteral(" "));
        return names.isEmpty() ? item.email : names;
    }
    if (item.isNote()) {
        const qsizetype lineEnd = item.notes.indexOf(QLatin1Char('\n'));
        QString line = lineEnd < 0 ? item.notes : item.notes.left(lineEnd);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return cutTo(line, 60);
    }
    return {};
}

QString foldText(const QString& text)
{
    // Turkish lower case of ASCII is ASCII lower case except I, which becomes
    // dotless ı and then folds to i: the same as plain lower case.
    if (isAscii(text))
        return text.toLower();
    return Translator::foldForSearch(text);
}

QString searchHaystack(const VaultItem& item)
{
    return searchHaystack(item, itemSummary(item));
}

QString searchHaystack(const VaultItem& item, const QString& summary)
{
    QString text = item.name;
    const auto add = [&text](const QString& part) {
        text += QLatin1Char(' ');
        text += part;
    };
    add(item.notes);
    add(summary);
    if (item.isLogin()) {
        for (const QString& url : item.urls)
            add(url);
    }
    for (const CustomField& field : item.fields) {
        add(field.label);
        if (!field.hidden)
            add(field.value);
    }
    return foldText(text);
}

QStringList searchTerms(const QString& query)
{
    const QString folded = foldText(query.trimmed());
    QStringList terms;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool space = i == folded.size() || folded.at(i).isSpace();
        if (space && start >= 0) {
            terms.append(folded.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return terms;
}

bool haystackMatches(const QString& haystack, const QStringList& terms)
{
    for (const QString& term : terms) {
        if (!haystack.contains(term))
            return false;
    }
    return true;
}

bool itemMatches(const VaultItem& item, const QString& query)
{
    const QStringList terms = searchTerms(query);
    return terms.isEmpty() || haystackMatches(searchHaystack(item), terms);
}

VaultSearchIndex::VaultSearchIndex() = default;
VaultSearchIndex::~VaultSearchIndex() = default;

void VaultSearchIndex::clear()
{
    m_items.clear();
    m_entries.clear();
    m_ordered.clear();
    m_locale.clear();
    m_collator.reset();
}

QByteArray VaultSearchIndex::sortKeyOf(const QString& name) const
{
    if (!m_collator)
        return name.toUtf8();
    const auto* text = reinterpret_cast<const char16_t*>(name.utf16());
    const auto length = static_cast<int32_t>(name.size());
    QByteArray key(64, Qt::Uninitialized);
    int32_t needed = m_collator->getSortKey(text, length, reinterpret_cast<uint8_t*>(key.data()), 64);
    if (needed > 64) {
        key.resize(needed);
        needed = m_collator->getSortKey(text, length, reinterpret_cast<uint8_t*>(key.data()), needed);
    }
    key.resize(std::max(0, needed));
    return key;
}

VaultSearchIndex::Entry VaultSearchIndex::entryFor(const VaultItem& item, qsizetype position) const
{
    Entry entry;
    entry.item = &item;
    entry.summary = itemSummary(item);
    entry.haystack = searchHaystack(item, entry.summary);
    entry.sortKey = sortKeyOf(item.name);
    entry.position = position;
    return entry;
}

void VaultSearchIndex::sort()
{
    m_ordered.clear();
    m_ordered.reserve(m_entries.size());
    for (const Entry& entry : std::as_const(m_entries))
        m_ordered.append(&entry);
    std::sort(m_ordered.begin(), m_ordered.end(), [](const Entry* a, const Entry* b) {
        if (a->item->favorite != b->item->favorite)
            return a->item->favorite;
        const int order = a->sortKey.compare(b->sortKey);
        if (order != 0)
            return order < 0;
        return a->position < b->position;
    });
}

bool VaultSearchIndex::update(const ItemList& items, const QString& locale)
{
    if (locale != m_locale || !m_collator) {
        clear();
        m_locale = locale;
        UErrorCode status = U_ZERO_ERROR;
        m_collator.reset(icu::Collator::createInstance(icu_text::locale(locale), status));
        if (U_FAILURE(status))
            m_collator.reset();
    } else if (items.isSharedWith(m_items)) {
        return false;
    }

    const ItemList previous = m_items;
    m_items = items;
    const qsizetype count = m_items.size();

    // The usual change edits items in place: the same ids at the same
    // places. Only the changed entries are prepared again.
    bool sameIds = previous.size() == count && !m_entries.isEmpty();
    for (qsizetype i = 0; sameIds && i < count; ++i)
        sameIds = previous.at(i).id == m_items.at(i).id;
    if (sameIds) {
        bool orderChanged = false;
        for (qsizetype i = 0; i < count; ++i) {
            const VaultItem& item = m_items.at(i);
            Entry& entry = m_entries[i];
            if (entry.item == &item)
                continue; // the very record: the lists share it
            const VaultItem& before = *entry.item;
            if (!(before == item)) {
                orderChanged = orderChanged || before.name != item.name || before.favorite != item.favorite;
                entry = entryFor(item, i);
            } else {
                entry.item = &item;
            }
        }
        if (orderChanged)
            sort();
        return orderChanged;
    }

    // Items added, removed or moved: keep the entries of the items that are
    // still the same, wherever they went.
    QHash<QString, qsizetype> previousAt;
    previousAt.reserve(previous.size());
    for (qsizetype i = 0; i < previous.size() && i < m_entries.size(); ++i)
        previousAt.insert(previous.at(i).id, i);
    QList<Entry> entries;
    entries.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const VaultItem& item = m_items.at(i);
        const qsizetype at = previousAt.value(item.id, -1);
        if (at >= 0 && (m_entries.at(at).item == &item || *m_entries.at(at).item == item)) {
            Entry entry = std::move(m_entries[at]);
            entry.item = &item;
            entry.position = i;
            entries.append(std::move(entry));
            previousAt.remove(item.id); // a repeated id is prepared anew
        } else {
            entries.append(entryFor(item, i));
        }
    }
    m_entries = std::move(entries);
    sort();
    return true;
}

QList<qsizetype> listOrder(const ItemList& items, const QString& locale)
{
    VaultSearchIndex index;
    index.update(items, locale);
    QList<qsizetype> order;
    order.reserve(index.size());
    for (const auto* entry : index.ordered())
        order.append(entry->position);
    return order;
}

QStringList visibleItems(
    const VaultDocument& document, const VaultFilter& filter, const QString& query, const QString& locale)
{
    VaultSearchIndex index;
    index.update(document.items(), locale);
    const QStringList terms = searchTerms(query);
    QStringList ids;
    for (const auto* entry : index.ordered()) {
        if (filter.passes(*entry->item) && haystackMatches(entry->haystack, terms))
            ids.append(entry->item->id);
    }
    return ids;
}

VaultDocument addFolder(const VaultDocument& document, const QString& id, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return document;
    QList<Folder> folders = document.folders();
    Folder folder;
    folder.id = id;
    folder.name = trimmed;
    folders.append(folder);
    return document.withFolders(std::move(folders));
}

DocumentChange addFolder(const QString& name)
{
    // The id is fixed here so that the change gives the same folder however
    // often it is applied.
    return [id = newId(), name](const VaultDocument& document) { return addFolder(document, id, name); };
}

VaultDocument renameFolder(const VaultDocument& document, const QString& folderId, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return document;
    QList<Folder> folders = document.folders();
    for (Folder& folder : folders) {
        if (folder.id == folderId) {
            if (folder.name == trimmed)
                return document;
            folder.name = trimmed;
            return document.withFolders(std::move(folders));
        }
    }
    return document;
}

DocumentChange renameFolder(const QString& folderId, const QString& name)
{
    return [folderId, name](const VaultDocument& document) { return renameFolder(document, folderId, name); };
}

VaultDocument deleteFolder(const VaultDocument& document, const QString& folderId)
{
    if (folderId.isEmpty())
        return document;
    QList<Folder> folders = document.folders();
    const bool removed = folders.removeIf([&](const Folder& folder) { return folder.id == folderId; }) > 0;

    VaultDocument next = document;
    if (removed)
        next = next.withFolders(std::move(folders));

    const ItemList& filed = document.items();
    if (std::none_of(
            filed.begin(), filed.end(), [&](const VaultItem& item) { return item.folderId == folderId; }))
        return next;
    ItemList items = filed;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (filed.at(i).folderId == folderId)
            items[i].folderId.clear();
    }
    return next.withItems(std::move(items));
}

DocumentChange deleteFolder(const QString& folderId)
{
    return [folderId](const VaultDocument& document) { return deleteFolder(document, folderId); };
}

} // namespace lonta
