#pragma once

#include "vault_document.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <unicode/uversion.h>
#include <unordered_map>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace lonta {

// Which items the vault page lists.
struct VaultFilter {
    enum class Kind { All, Favorites, Type, Folder };

    Kind kind = Kind::All;
    // The type for Type; the folder id for Folder, where "" is "no folder".
    QString value;

    static VaultFilter all() { return {}; }
    static VaultFilter favorites() { return {Kind::Favorites, {}}; }
    static VaultFilter ofType(const QString& type) { return {Kind::Type, type}; }
    static VaultFilter inFolder(const QString& folderId) { return {Kind::Folder, folderId}; }

    bool passes(const VaultItem& item) const;
    bool operator==(const VaultFilter&) const = default;
};

// The one-line subtitle of an item in lists: a login's user name or first
// address, a card's brand and masked number, an identity's names or e-mail,
// the first line of a note (60 characters at most).
QString itemSummary(const VaultItem& item);

// foldForSearch, with a shortcut for plain ASCII text (the bulk of a vault),
// which folds to its lower case.
QString foldText(const QString& text);

// What a search looks through, folded: name, notes, summary, a login's
// addresses and the custom fields, where a hidden field gives its label only.
// Never a password, the full card number, the security code, or identity
// fields beyond the names (or, without names, the e-mail).
QString searchHaystack(const VaultItem& item);
QString searchHaystack(const VaultItem& item, const QString& summary);
// The folded terms of a search text; none for a blank one.
QStringList searchTerms(const QString& query);
bool haystackMatches(const QString& haystack, const QStringList& terms);
// Every term of the search occurs in the item's haystack.
bool itemMatches(const VaultItem& item, const QString& query);

// The items that pass the filter and the search, in list order: favourites
// first, then by name in the collation of `locale`; equal names keep their
// document order. Ids, for tests and callers that need no index.
QStringList visibleItems(
    const VaultDocument& document, const VaultFilter& filter, const QString& query, const QString& locale);

// Positions into `items` in list order (favourites first, then names by the
// locale's collation, stable).
QList<qsizetype> listOrder(const ItemList& items, const QString& locale);

// The search text and sort position of every item, kept across document
// changes so that a keystroke only scans prepared text, and a change to one
// item prepares that item alone.
class VaultSearchIndex {
public:
    struct Entry {
        const VaultItem* item = nullptr; // in the items the index was last given
        QString summary; // itemSummary
        QString haystack;
        QByteArray sortKey;
        qsizetype position = 0; // in the document, for equal names
    };

    VaultSearchIndex();
    ~VaultSearchIndex();
    VaultSearchIndex(const VaultSearchIndex&) = delete;
    VaultSearchIndex& operator=(const VaultSearchIndex&) = delete;

    // Brings the index to these items (it keeps a shared copy of the list);
    // entries of unchanged items are reused. Returns whether the list order
    // may have changed.
    bool update(const ItemList& items, const QString& locale);
    // Forgets everything (a change of language changes the collation).
    void clear();

    // Entries in list order.
    const QList<const Entry*>& ordered() const { return m_ordered; }
    qsizetype size() const { return m_ordered.size(); }

private:
    QByteArray sortKeyOf(const QString& name) const;
    Entry entryFor(const VaultItem& item, qsizetype position) const;
    void sort();

    // The entries point into m_items, which is never changed in place, so
    // the pointers hold until the next update.
    ItemList m_items;
    QList<Entry> m_entries; // by document position
    QList<const Entry*> m_ordered;
    QString m_locale;
    std::unique_ptr<icu::Collator> m_collator;
};

// Folder changes.
// Appends a folder with a new id and the trimmed name; nothing for a blank
// name.
VaultDocument addFolder(const VaultDocument& document, const QString& id, const QString& name);
DocumentChange addFolder(const QString& name);
// Renames to the trimmed name; a blank name keeps the old one.
VaultDocument renameFolder(const VaultDocument& document, const QString& folderId, const QString& name);
DocumentChange renameFolder(const QString& folderId, const QString& name);
// Removes the folder and files its items under no folder, leaving their
// updatedAt alone.
VaultDocument deleteFolder(const VaultDocument& document, const QString& folderId);
DocumentChange deleteFolder(const QString& folderId);

} // namespace lonta
