#pragma once

#include "record_list.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>

namespace lonta {

class JsonWriter;

// The records of the vault document as typed values.
//
// Each record keeps the JSON object it was read from in `source`. Writing a
// record starts from that object and overrides only the members whose typed
// value differs from what `source` reads as, so members this version does not
// know, and members whose stored value had an unexpected type, are written back
// exactly as they were until someone edits that field. Missing members read as
// the factory's initial value. An empty id reference (`folderId`, `cardId`,
// `loginId`) means none and is written as null.
//
// Records are plain values: copy one, change fields, put the copy back into a
// list and hand the list to the document's with...() builder.

struct CustomField {
    QString id;
    QString label;
    QString value;
    bool hidden = false;
    QJsonObject source;
    bool plain = false; // as an item's: see VaultItem
    quint64 plainMembers = 0;

    static CustomField fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const CustomField&) const = default;
};

struct PasswordHistoryEntry {
    QString password;
    QString date; // IsoTimestamp
    QJsonObject source;
    bool plain = false; // as an item's: see VaultItem
    quint64 plainMembers = 0;

    static PasswordHistoryEntry fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const PasswordHistoryEntry&) const = default;
};

// The records in a record's lists are made of Qt's shared values, which may
// be moved in memory as they are: the lists grow without moving each record
// on its own (a large vault's payments and password histories are read one
// record at a time).
} // namespace lonta
Q_DECLARE_TYPEINFO(lonta::CustomField, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(lonta::PasswordHistoryEntry, Q_RELOCATABLE_TYPE);
namespace lonta {

// One login, card, identity or note. Fields of the other types stay empty
// (and are not written unless set).
struct VaultItem {
    QString id;
    QString type; // login, card, identity, note
    QString name;
    QString folderId; // empty: no folder
    bool favorite = false;
    QString notes;
    QList<CustomField> fields;
    QString createdAt;
    QString updatedAt;

    // login
    QString username;
    QString password;
    QStringList urls;
    QString totp;
    QString passwordUpdatedAt;
    QList<PasswordHistoryEntry> passwordHistory;

    // card
    QString cardholder;
    QString number;
    QString brand;
    QString expMonth;
    QString expYear;
    QString cvv;
    QString bank;
    QString color;
    QString kind;

    // identity
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString nationalId;
    QString birthDate; // DayString
    QString company;
    QString address;
    QString city;
    QString postalCode;
    QString country;

    QJsonObject source;
    // Most items are read from an object that holds only their own members,
    // each in the form the item writes it. Such an item keeps which members
    // the object held (a bit each, in the order of their keys) in place of
    // the object, and writes exactly as it would from it: the object is
    // about half of an item's memory.
    bool plain = false;
    quint64 plainMembers = 0;

    bool isLogin() const { return type == QLatin1String("login"); }
    bool isCard() const { return type == QLatin1String("card"); }
    bool isIdentity() const { return type == QLatin1String("identity"); }
    bool isNote() const { return type == QLatin1String("note"); }

    static VaultItem fromJson(const QJsonObject& object);
    // The item fromJson() reads from the object in `text` (the text of one
    // JSON object), read straight from the text when the object is plain;
    // nothing otherwise, and the caller parses the text.
    static std::optional<VaultItem> fromPlainText(QByteArrayView text);
    QJsonObject toJson() const;
    bool operator==(const VaultItem&) const = default;
};

struct Folder {
    QString id;
    QString name;
    QJsonObject source;

    static Folder fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const Folder&) const = default;
};

struct Payment {
    QString id;
    QString date; // DayString
    double amount = 0;
    QString currency;
    QString note;
    bool isAuto = false; // JSON member "auto"
    QJsonObject source;
    bool plain = false; // as an item's: see VaultItem
    quint64 plainMembers = 0;

    static Payment fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const Payment&) const = default;
};

} // namespace lonta
Q_DECLARE_TYPEINFO(lonta::Payment, Q_RELOCATABLE_TYPE);
namespace lonta {

struct Subscription {
    QString id;
    QString name;
    QString url;
    QString category;
    QString plan;
    double price = 0;
    QString currency;
    QString cycle = QStringLiteral("monthly");
    double cycleDays = 30;
    QString startDate; // DayString
    QString nextBillingDate; // DayString
    QString status = QStringLiteral("active");
    QString trialEndsAt; // DayString
    QString cardId; // empty: none
    QString loginId; // empty: none
    double reminderDays = 3;
    QString notes;
    QList<Payment> payments;
    QString createdAt;
    QString updatedAt;
    QString cancelledAt; // DayString
    QJsonObject source;
    bool plain = false; // as an item's: see VaultItem
    quint64 plainMembers = 0;

    static Subscription fromJson(const QJsonObject& object);
    // As VaultItem::fromPlainText.
    static std::optional<Subscription> fromPlainText(QByteArrayView text);
    QJsonObject toJson() const;
    bool operator==(const Subscription&) const = default;
};

// The document's two long lists, whose records are shared between copies
// (one changed record of thousands copies only that one).
using ItemList = RecordList<VaultItem>;
using SubscriptionList = RecordList<Subscription>;

// Exchange rates by currency code, in the order the user keeps them: a code
// set again keeps its place, a new code goes to the end. Reads like the map
// it stands for; a handful of codes, so lookups simply walk the list.
class CurrencyRates {
public:
    using Entry = std::pair<QString, double>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = double;
        using difference_type = qsizetype;
        using pointer = const double*;
        using reference = const double&;

        const_iterator() = default;
        const QString& key() const { return m_at->first; }
        const double& value() const { return m_at->second; }
        const double& operator*() const { return m_at->second; }
        const double* operator->() const { return &m_at->second; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        friend class CurrencyRates;
        explicit const_iterator(QList<Entry>::const_iterator at)
            : m_at(at)
        {
        }
        QList<Entry>::const_iterator m_at{};
    };
    using iterator = const_iterator;

    CurrencyRates() = default;
    CurrencyRates(std::initializer_list<Entry> entries);

    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator find(const QString& code) const { return constFind(code); }
    const_iterator constFind(const QString& code) const;

    bool contains(const QString& code) const { return constFind(code) != end(); }
    double value(const QString& code, double fallback = 0) const;
    qsizetype size() const { return m_entries.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList keys() const;

    // Sets the rate of `code`: in its place when it is there, else at the end.
    void insert(const QString& code, double rate);
    // The rate of `code`, added at the end as 0 when it is not there.
    double& operator[](const QString& code);
    // Removes `code`; the number of entries removed (0 or 1).
    qsizetype remove(const QString& code);

    // Equal when they hold the same codes with the same rates in the same order.
    bool operator==(const CurrencyRates&) const = default;

private:
    QList<Entry> m_entries;
};

struct Settings {
    QString theme = QStringLiteral("system");
    double autoLockMinutes = 10;
    double clipboardClearSeconds = 30;
    QString baseCurrency; // set by defaultSettings() from the interface language
    CurrencyRates rates;
    bool showIcons = true;
    bool notifications = true;
    bool notifyTrials = true;
    bool notifyCardExpiry = true;
    bool sidebarCollapsed = false;
    QString language = QStringLiteral("system");
    QString dateFormat = QStringLiteral("long");
    QString font = QStringLiteral("manrope");
    QJsonObject source;

    // The rates are read in `rateOrder` first (the order of the stored text,
    // which a parsed object no longer knows), then any others by name.
    static Settings fromJson(const QJsonObject& object, const QStringList& rateOrder = {});
    QJsonObject toJson() const;
    // Every setting with its value in effect, unknown stored members kept;
    // stored rates that are not numbers are left out.
    QJsonObject toFullJson() const;
    bool operator==(const Settings&) const = default;
};

// Lenient list readers: a value that is not an array reads as empty, and
// elements of another type are skipped, so that no rule ever sees them.
QStringList readTexts(const QJsonValue& value);

template <typename List> List readRecords(const QJsonValue& value)
{
    using Record = typename List::value_type;
    List out;
    const auto array = value.toArray();
    out.reserve(array.size());
    for (const auto& e : array)
        if (e.isObject())
            out.append(Record::fromJson(e.toObject()));
    return out;
}

template <typename List> QJsonArray writeRecords(const List& records)
{
    QJsonArray out;
    for (const auto& r : records)
        out.append(r.toJson());
    return out;
}

// Writes `records` straight as JSON text, byte for byte as the JSON writer
// writes keepMalformedEntries(writeRecords(records), stored, Object): the
// stored list's entries that are not records go back where they stood.
template <typename List>
void writeRecordsText(JsonWriter& writer, const List& records, const QJsonValue& stored);

// Whether writeRecordsText writes `stored`'s list from its records alone:
// the stored list holds nothing but objects, or is not a list.
bool writesRecordsAlone(const QJsonValue& stored);

// Records [first, last) as writeRecordsText writes them when they are written
// alone: the elements of the array, with commas between them, without its
// brackets. So a long list can be written in pieces and joined.
template <typename List>
void writeRecordElements(JsonWriter& writer, const List& records, qsizetype first, qsizetype last);

// The skipped elements are still the user's data: `written` (a list as
// written from its records or texts) with every element of the `stored`
// array that is not of `kind` put back at its stored position, or at the
// end when the list has become shorter.
QJsonArray keepMalformedEntries(QJsonArray written, const QJsonValue& stored, QJsonValue::Type kind);

} // namespace lonta
