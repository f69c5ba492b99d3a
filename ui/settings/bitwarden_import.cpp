// Bitwarden's unencrypted JSON export: { "encrypted": false, "folders": [...],
// "items": [...] }, or "collections" in place of folders for an organisation.
// Item types: 1 login, 2 secure note, 3 card, 4 identity, 5 SSH key.
// Custom field types: 0 text, 1 hidden, 2 boolean, 3 linked.

#include "import_entries.h"
#include "import_readers.h"
#include "translator.h"
#include "vault_items.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace lonta::importing {

namespace {

constexpr int kHistoryLimit = 10;

QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QJsonObject member(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toObject();
}

QJsonArray list(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toArray();
}

// Bitwarden's own ids of folders (or collections) to ours.
QHash<QString, QString> readGroups(const QJsonArray& groups, FolderList& folders)
{
    QHash<QString, QString> ids;
    for (const QJsonValue& value : groups) {
        const QJsonObject group = value.toObject();
        const QString id = folders.idFor(text(group, "name"));
        if (!id.isEmpty())
            ids.insert(text(group, "id"), id);
    }
    return ids;
}

QString itemType(int bitwardenType)
{
    switch (bitwardenType) {
    case 1:
        return QStringLiteral("login");
    case 3:
        return QStringLiteral("card");
    case 4:
        return QStringLiteral("identity");
    default: // 2 secure note, 5 SSH key, and any later kind, as a note
        return QStringLiteral("note");
    }
}

QString field(const char* key)
{
    return translate(QLatin1String("import.field.") + QLatin1String(key));
}

void addField(VaultItem& item, const QString& label, const QString& value, bool hidden = false)
{
    if (!value.isEmpty())
        item.fields.append(makeField(label, value, hidden));
}

void readLogin(VaultItem& item, const QJsonObject& source)
{
    const QJsonObject login = member(source, "login");
    item.username = text(login, "username");
    item.password = text(login, "password");
    item.totp = text(login, "totp").trimmed();
    item.urls.clear();
    for (const QJsonValue& uri : list(login, "uris")) {
        const QString address = text(uri.toObject(), "uri").trimmed();
        if (!address.isEmpty())
            item.urls.append(address);
    }
    if (item.name.isEmpty())
        item.name = nameFromAddress(item.urls);

    // Ours is oldest first and holds the last ten.
    for (const QJsonValue& value : list(source, "passwordHistory")) {
        const QJsonObject old = value.toObject();
        PasswordHistoryEntry entry;
        entry.password = text(old, "password");
        entry.date = timestampFromIso(text(old, "lastUsedDate"));
        if (entry.date.isEmpty())
            entry.date = nowTimestamp();
        item.passwordHistory.append(entry);
    }
    std::stable_sort(item.passwordHistory.begin(), item.passwordHistory.end(),
        [](const PasswordHistoryEntry& a, const PasswordHistoryEntry& b) { return a.date < b.date; });
    if (item.passwordHistory.size() > kHistoryLimit)
        item.passwordHistory.remove(0, item.passwordHistory.size() - kHistoryLimit);
}

QString cardNumber(const QString& number)
{
    for (const QChar c : number) {
        if (!c.isDigit() && c != QLatin1Char(' ') && c != QLatin1Char('-'))
            return number; // not a number we can tidy: kept as written
    }
    return groupCardNumber(number);
}

QString cardBrand(const QString& brand, const QString& number)
{
    const QString trimmed = brand.trimmed();
    if (trimmed.isEmpty())
        return detectCardBrand(number);
    for (const char* known : {"Visa", "Mastercard", "Amex", "Troy", "Discover"}) {
        if (trimmed.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    }
    return QStringLiteral("Diğer");
}

void readCard(VaultItem& item, const QJsonObject& source)
{
    const QJsonObject card = member(source, "card");
    item.cardholder = text(card, "cardholderName");
    item.number = cardNumber(text(card, "number"));
    item.brand = cardBrand(text(card, "brand"), item.number);
    item.cvv = text(card, "code");

    // Ours are two-digit months and four-digit years.
    item.expMonth = text(card, "expMonth").trimmed();
    if (item.expMonth.size() == 1 && item.expMonth.at(0).isDigit())
        item.expMonth.prepend(QLatin1Char('0'));
    item.expYear = text(card, "expYear").trimmed();
    if (item.expYear.size() == 2 && item.expYear.at(0).isDigit() && item.expYear.at(1).isDigit())
        item.expYear.prepend(QLatin1String("20"));
}

void readIdentity(VaultItem& item, const QJsonObject& source)
{
    const QJsonObject identity = member(source, "identity");
    item.firstName = text(identity, "firstName");
    item.lastName = text(identity, "lastName");
    item.email = text(identity, "email");
    item.phone = text(identity, "phone");
    item.nationalId = text(identity, "ssn");
    item.company = text(identity, "company");
    item.city = text(identity, "city");
    item.postalCode = text(identity, "postalCode");
    // The file's country, even none: the default country is a guess for a
    // record typed here, not a fact about this one.
    item.country = text(identity, "country");

    QStringList lines;
    for (const char* key : {"address1", "address2", "address3"}) {
        const QString line = text(identity, key).trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    item.address = lines.join(QLatin1String(", "));

    addField(item, field("title"), text(identity, "title"));
    addField(item, field("middleName"), text(identity, "middleName"));
    addField(item, field("state"), text(identity, "state"));
    addField(item, translate(QStringLiteral("common.username")), text(identity, "username"));
    addField(item, field("passportNumber"), text(identity, "passportNumber"));
    addField(item, field("licenseNumber"), text(identity, "licenseNumber"));
}

void readSshKey(VaultItem& item, const QJsonObject& source)
{
    const QJsonObject key = member(source, "sshKey");
    addField(item, field("privateKey"), text(key, "privateKey"), true);
    addField(item, field("publicKey"), text(key, "publicKey"));
    addField(item, field("fingerprint"), text(key, "keyFingerprint"));
}

VaultItem readItem(const QJsonObject& source, const QHash<QString, QString>& folderIds,
    const QHash<QString, QString>& collectionIds)
{
    const int type = source.value(QLatin1String("type")).toInt();
    QString folderId = folderIds.value(text(source, "folderId"));
    if (folderId.isEmpty()) {
        for (const QJsonValue& id : list(source, "collectionIds")) {
            folderId = collectionIds.value(id.toString());
            if (!folderId.isEmpty())
                break;
        }
    }

    VaultItem item = newItem(itemType(type), folderId);
    item.name = text(source, "name").trimmed();
    item.notes = unixLineBreaks(text(source, "notes"));
    item.favorite = source.value(QLatin1String("favorite")).toBool();
    if (type == 1)
        readLogin(item, source);
    else if (type == 3)
        readCard(item, source);
    else if (type == 4)
        readIdentity(item, source);
    else if (type == 5)
        readSshKey(item, source);

    for (const QJsonValue& value : list(source, "fields")) {
        const QJsonObject custom = value.toObject();
        const QString label = text(custom, "name");
        const QString content = text(custom, "value");
        const bool hidden = custom.value(QLatin1String("type")).toInt() == 1;
        if (!takeAsTotp(item, label, content))
            item.fields.append(makeField(label, content, hidden));
    }

    const QString created = timestampFromIso(text(source, "creationDate"));
    const QString login
        = type == 1 ? timestampFromIso(text(member(source, "login"), "passwordRevisionDate")) : QString();
    // A password never changed is as old as the item.
    setTimes(
        item, created, timestampFromIso(text(source, "revisionDate")), login.isEmpty() ? created : login);
    return item;
}

int lineOf(const QByteArray& bytes, int offset)
{
    return int(bytes.left(offset).count('\n')) + 1;
}

} // namespace

ImportResult readBitwardenExport(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return failure(ImportFormat::Bitwarden, ImportError::BrokenFile, lineOf(bytes, error.offset));
    if (!document.isObject())
        return failure(ImportFormat::None, ImportError::UnknownFormat);
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("encrypted")).toBool())
        return failure(ImportFormat::Bitwarden, ImportError::EncryptedExport);
    if (!root.value(QLatin1String("items")).isArray())
        return failure(ImportFormat::None, ImportError::UnknownFormat);

    FolderList folders;
    const auto folderIds = readGroups(list(root, "folders"), folders);
    const auto collectionIds = readGroups(list(root, "collections"), folders);

    ImportResult result;
    result.format = ImportFormat::Bitwarden;
    for (const QJsonValue& value : list(root, "items")) {
        if (value.isObject())
            result.items.append(readItem(value.toObject(), folderIds, collectionIds));
    }
    if (result.items.isEmpty())
        return failure(ImportFormat::Bitwarden, ImportError::NoEntries);
    // Only the folders that hold something.
    for (const Folder& folder : folders.folders()) {
        const bool used = std::any_of(result.items.cbegin(), result.items.cend(),
            [&](const VaultItem& item) { return item.folderId == folder.id; });
        if (used)
            result.folders.append(folder);
    }
    return result;
}

} // namespace lonta::importing
