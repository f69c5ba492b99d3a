#pragma once

#include "vault_records.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace lonta {

struct DocumentDefaults;

// The open document: everything the user keeps, as one immutable value.
//
// Copies share their data. A change builds a new document with one of the
// with...() builders, which share every list they do not replace; a change
// that returns the very document it was given made no change (isSameAs).
class VaultDocument {
public:
    VaultDocument(); // an empty document: no records, default settings

    const QJsonValue& version() const;
    const ItemList& items() const;
    const QList<Folder>& folders() const;
    const SubscriptionList& subscriptions() const;
    const QStringList& categories() const;
    const QStringList& notified() const;
    const Settings& settings() const;

    VaultDocument withItems(ItemList items) const;
    VaultDocument withFolders(QList<Folder> folders) const;
    VaultDocument withSubscriptions(SubscriptionList subscriptions) const;
    VaultDocument withCategories(QStringList categories) const;
    VaultDocument withNotified(QStringList notified) const;
    VaultDocument withSettings(Settings settings) const;

    // Lookups by id; nullptr when absent. The pointer is valid while this
    // document (or a copy sharing its list) lives.
    const VaultItem* findItem(const QString& id) const;
    const Subscription* findSubscription(const QString& id) const;
    const Folder* findFolder(const QString& id) const;

    bool isSameAs(const VaultDocument& other) const { return m_d == other.m_d; }

    QJsonObject toJsonObject() const;
    QByteArray toJson() const; // compact, as saved

private:
    struct Data;
    explicit VaultDocument(std::shared_ptr<const Data> d);
    template <typename F> VaultDocument changed(F&& edit) const;
    friend VaultDocument normaliseDocument(
        const QJsonObject& parsed, const QStringList& storedRateOrder, const DocumentDefaults& defaults);
    friend VaultDocument defaultDocument();

    std::shared_ptr<const Data> m_d;
};

// A change for the store's update(): takes the current document and returns
// the next one, or the same document when nothing changes.
using DocumentChange = std::function<VaultDocument(const VaultDocument&)>;

QStringList defaultCategories();
CurrencyRates defaultRates(); // TRY, USD, EUR, GBP
Settings defaultSettings();
VaultDocument defaultDocument();

// What opening a document fills in, in the interface language in effect when
// it is made. Taken on the GUI thread, so a document can be opened on another.
struct DocumentDefaults {
    QStringList categories;
    Settings settings;

    static DocumentDefaults current();
};

// Opens a parsed stored document: defaults filled in, unknown members kept.
// A parsed object has lost the order of the stored rates; `storedRateOrder`
// gives it back (openDocumentText reads it from the text), else they follow
// the alphabet.
VaultDocument normaliseDocument(const QJsonObject& parsed, const QStringList& storedRateOrder = {});
VaultDocument normaliseDocument(
    const QJsonObject& parsed, const QStringList& storedRateOrder, const DocumentDefaults& defaults);

// Parses document text and normalises it. On failure returns nothing and sets
// `error` to the parser's message; text nesting deeper than 512 levels is
// refused before it is parsed.
std::optional<VaultDocument> openDocumentText(const QByteArray& text, QString* error = nullptr);
std::optional<VaultDocument> openDocumentText(const QString& text, QString* error = nullptr);
// Work that a caller starts from a document while it is still being opened,
// on the threads that open it; each call is optional.
struct OpeningHooks {
    // Called on the opening thread with the items as soon as they are read,
    // while the rest of the document may still be under way: the very list
    // the document will hold, if it opens. An opening that has to start over
    // calls it again; the last call holds.
    std::function<void(const ItemList&)> itemsRead;
    // Likewise, with the document but for its items (it holds none) as soon
    // as everything else is read: the very subscriptions the document will
    // hold, and settings equal to its own.
    std::function<void(const VaultDocument&)> restRead;
    // Called, before itemsRead, for each run of items a large document
    // reads in slices, with the position of its first in the items, on the
    // thread that read it: several at once. The items are the very records
    // the document will hold at those positions, unless the opening starts
    // over or some element of the list is not a record.
    std::function<void(const ItemList&, qsizetype first)> itemsSliced;
    // Likewise, before restRead, for each run of subscriptions.
    std::function<void(const SubscriptionList&, qsizetype first)> subscriptionsSliced;
};
// Starts, away from the calling thread, the threads that open a large
// document in slices, so that an opening soon to come (an unlock, while its
// key is derived) finds them made. They are kept for the process.
// `documentBytes` is the size the document's text is expected to have (0
// when not known).
void prepareOpening(std::size_t documentBytes = 0);
// What each thread that reads slices runs whenever prepareOpening() calls it
// up, before the opening (the app grows its heap there), with the bytes of
// records it may read; null for nothing. Set before the first opening.
void setOpeningThreadStart(void (*start)(std::size_t share));
// `textHolder`, when given, holds the memory of `text`. A slice of a large
// document whose reading runs late is read a second time, and the first
// reading to end is kept: with a holder, the other one may outlast the
// opening, and keeps the holder until it ends; without one, the opening
// waits for it.
std::optional<VaultDocument> openDocumentText(const QByteArray& text, const DocumentDefaults& defaults,
    QString* error = nullptr, const OpeningHooks& hooks = {}, std::shared_ptr<const void> textHolder = {});

VaultItem newItem(const QString& type, const QString& folderId = {});
Subscription newSubscription(const QString& currency, const QString& category = {});
CustomField newCustomField();

QString newId(); // random version-4 UUID, lower case
QString nowTimestamp(); // ISO-8601 UTC with milliseconds and "Z"
QString todayString(); // today's DayString on the shared clock

} // namespace lonta
