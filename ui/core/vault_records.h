#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace lonta {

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

    static CustomField fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const CustomField&) const = default;
};

struct PasswordHistoryEntry {
    QString password;
    QString date; // IsoTimestamp
    QJsonObject source;

    static PasswordHistoryEntry fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const PasswordHistoryEntry&) const = default;
};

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

    bool isLogin() const { return type == QLatin1String("login"); }
    bool isCard() const { return type == QLatin1String("card"); }
    bool isIdentity() const { return type == QLatin1String("identity"); }
    bool isNote() const { return type == QLatin1String("note"); }

    static VaultItem fromJson(const QJsonObject& object);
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

    static Payment fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const Payment&) const = default;
};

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

    static Subscription fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const Subscription&) const = default;
};

struct Settings {
    QString theme = QStringLiteral("system");
    double autoLockMinutes = 10;
    double clipboardClearSeconds = 30;
    QString baseCurrency; // set by defaultSettings() from the interface language
    QMap<QString, double> rates;
    bool showIcons = true;
    bool notifications = true;
    bool notifyTrials = true;
    bool notifyCardExpiry = true;
    bool sidebarCollapsed = false;
    QString language = QStringLiteral("system");
    QString dateFormat = QStringLiteral("long");
    QString font = QStringLiteral("manrope");
    QJsonObject source;

    static Settings fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    // Every setting with its value in effect, unknown stored members kept;
    // stored rates that are not numbers are left out.
    QJsonObject toFullJson() const;
    bool operator==(const Settings&) const = default;
};

// Lenient list readers: a value that is not an array reads as empty, and
// elements of another type are skipped, so that no rule ever sees them.
QStringList readTexts(const QJsonValue& value);

template <typename Record> QList<Record> readRecords(const QJsonValue& value)
{
    QList<Record> out;
    const auto array = value.toArray();
    out.reserve(array.size());
    for (const auto& e : array)
        if (e.isObject())
            out.append(Record::fromJson(e.toObject()));
    return out;
}

template <typename Record> QJsonArray writeRecords(const QList<Record>& records)
{
    QJsonArray out;
    for (const auto& r : records)
        out.append(r.toJson());
    return out;
}

// The skipped elements are still the user's data: `written` (a list as
// written from its records or texts) with every element of the `stored`
// array that is not of `kind` put back at its stored position, or at the
// end when the list has become shorter.
QJsonArray keepMalformedEntries(QJsonArray written, const QJsonValue& stored, QJsonValue::Type kind);

} // namespace lonta
