#include "vault_browser.h"

#include "icu_text.h"
#include "translator.h"
#include "vault_items.h"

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

bool VaultSearchIndex::update(const QList<VaultItem>& items, const QString& locale)
{
    bool orderChanged = false;
    if (locale != m_locale || !m_collator) {
        clear();
        m_locale = locale;
        UErrorCode status = U_ZERO_ERROR;
        m_collator.reset(icu::Collator::createInstance(icu_text::locale(locale), status));
        if (U_FAILURE(status))
            m_collator.reset();
        orderChanged = true;
    }

    const quint64 generation = ++m_generation;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const VaultItem& item = items.at(i);
        // A document with a repeated id still lists every item.
        QString key = item.id;
        auto it = m_entries.find(key);
        if (it != m_entries.end() && it->second.generation == generation) {
            key = item.id + QLatin1Char('#') + QString::number(i);
            it = m_entries.find(key);
        }
        if (it == m_entries.end()) {
            const QString summary = itemSummary(item);
            Entry entry{item, summary, searchHaystack(item, summary), sortKeyOf(item.name), i, generation};
            m_entries.emplace(std::move(key), std::move(entry));
            orderChanged = true;
            continue;
        }
        Entry& entry = it->second;
        entry.generation = generation;
        if (entry.position != i) {
            entry.position = i;
            orderChanged = true;
        }
        if (entry.item == item)
            continue;
        if (entry.item.name != item.name) {
            entry.sortKey = sortKeyOf(item.name);
            orderChanged = true;
        }
        if (entry.item.favorite != item.favorite)
            orderChanged = true;
        entry.summary = itemSummary(item);
        entry.haystack = searchHaystack(item, entry.summary);
        entry.item = item;
    }
    if (static_cast<qsizetype>(m_entries.size()) != items.size()) {
        std::erase_if(
            m_entries, [generation](const auto& pair) { return pair.second.generation != generation; });
        orderChanged = true;
    }

    if (!orderChanged)
        return false;
    m_ordered.clear();
    m_ordered.reserve(static_cast<qsizetype>(m_entries.size()));
    for (const auto& pair : m_entries)
        m_ordered.append(&pair.second);
    std::sort(m_ordered.begin(), m_ordered.end(), [](const Entry* a, const Entry* b) {
        if (a->item.favorite != b->item.favorite)
            return a->item.favorite;
        const int order = a->sortKey.compare(b->sortKey);
        if (order != 0)
            return order < 0;
        return a->position < b->position;
    });
    return true;
}

QList<qsizetype> listOrder(const QList<VaultItem>& items, const QString& locale)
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
        if (filter.passes(entry->item) && haystackMatches(entry->haystack, terms))
            ids.append(entry->item.id);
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

    QList<VaultItem> items = document.items();
    bool moved = false;
    for (VaultItem& item : items) {
        if (item.folderId == folderId) {
            item.folderId.clear();
            moved = true;
        }
    }

    VaultDocument next = document;
    if (removed)
        next = next.withFolders(std::move(folders));
    if (moved)
        next = next.withItems(std::move(items));
    return next;
}

DocumentChange deleteFolder(const QString& folderId)
{
    return [folderId](const VaultDocument& document) { return deleteFolder(document, folderId); };
}

} // namespace lonta
