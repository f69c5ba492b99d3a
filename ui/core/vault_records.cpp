#include "vault_records.h"

#include <QJsonArray>

namespace lonta {

namespace {

// Lenient readers: a missing member or one of another type reads as `fallback`.
QString text(const QJsonObject& o, QLatin1String key, const QString& fallback = {})
{
    const auto v = o.value(key);
    return v.isString() ? v.toString() : fallback;
}

double number(const QJsonObject& o, QLatin1String key, double fallback)
{
    const auto v = o.value(key);
    return v.isDouble() ? v.toDouble() : fallback;
}

bool flag(const QJsonObject& o, QLatin1String key, bool fallback)
{
    const auto v = o.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

QStringList texts(const QJsonObject& o, QLatin1String key)
{
    QStringList out;
    const auto v = o.value(key);
    if (!v.isArray())
        return out;
    const auto array = v.toArray();
    out.reserve(array.size());
    for (const auto& e : array)
        if (e.isString())
            out.append(e.toString());
    return out;
}

template <typename Record> QList<Record> records(const QJsonObject& o, QLatin1String key)
{
    QList<Record> out;
    const auto v = o.value(key);
    if (!v.isArray())
        return out;
    const auto array = v.toArray();
    out.reserve(array.size());
    for (const auto& e : array)
        if (e.isObject())
            out.append(Record::fromJson(e.toObject()));
    return out;
}

QJsonValue toValue(const QString& v)
{
    return v;
}
QJsonValue toValue(double v)
{
    return v;
}
QJsonValue toValue(bool v)
{
    return v;
}
QJsonValue toValue(const QStringList& v)
{
    return QJsonArray::fromStringList(v);
}
template <typename Record> QJsonValue toValue(const QList<Record>& v)
{
    QJsonArray a;
    for (const auto& r : v)
        a.append(r.toJson());
    return a;
}

// Writes a member only when its value differs from what the stored object
// reads as, so that untouched members keep their stored form.
template <typename T> void put(QJsonObject& out, QLatin1String key, const T& value, const T& stored)
{
    if (!(value == stored))
        out.insert(key, toValue(value));
}

// An id reference: empty means none, written as null.
void putRef(QJsonObject& out, QLatin1String key, const QString& value, const QString& stored)
{
    if (value != stored)
        out.insert(key, value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value));
}

QString ref(const QJsonObject& o, QLatin1String key)
{
    return text(o, key);
}

#define L(s) QLatin1String(s)

} // namespace

CustomField CustomField::fromJson(const QJsonObject& o)
{
    CustomField r;
    r.id = text(o, L("id"));
    r.label = text(o, L("label"));
    r.value = text(o, L("value"));
    r.hidden = flag(o, L("hidden"), false);
    r.source = o;
    return r;
}

QJsonObject CustomField::toJson() const
{
    const auto s = fromJson(source);
    QJsonObject out = source;
    put(out, L("id"), id, s.id);
    put(out, L("label"), label, s.label);
    put(out, L("value"), value, s.value);
    put(out, L("hidden"), hidden, s.hidden);
    return out;
}

PasswordHistoryEntry PasswordHistoryEntry::fromJson(const QJsonObject& o)
{
    PasswordHistoryEntry r;
    r.password = text(o, L("password"));
    r.date = text(o, L("date"));
    r.source = o;
    return r;
}

QJsonObject PasswordHistoryEntry::toJson() const
{
    const auto s = fromJson(source);
    QJsonObject out = source;
    put(out, L("password"), password, s.password);
    put(out, L("date"), date, s.date);
    return out;
}

VaultItem VaultItem::fromJson(const QJsonObject& o)
{
    VaultItem r;
    r.id = text(o, L("id"));
    r.type = text(o, L("type"));
    r.name = text(o, L("name"));
    r.folderId = ref(o, L("folderId"));
    r.favorite = flag(o, L("favorite"), false);
    r.notes = text(o, L("notes"));
    r.fields = records<CustomField>(o, L("fields"));
    r.createdAt = text(o, L("createdAt"));
    r.updatedAt = text(o, L("updatedAt"));
    r.username = text(o, L("username"));
    r.password = text(o, L("password"));
    r.urls = texts(o, L("urls"));
    r.totp = text(o, L("totp"));
    r.passwordUpdatedAt = text(o, L("passwordUpdatedAt"));
    r.passwordHistory = records<PasswordHistoryEntry>(o, L("passwordHistory"));
    r.cardholder = text(o, L("cardholder"));
    r.number = text(o, L("number"));
    r.brand = text(o, L("brand"));
    r.expMonth = text(o, L("expMonth"));
    r.expYear = text(o, L("expYear"));
    r.cvv = text(o, L("cvv"));
    r.bank = text(o, L("bank"));
    r.color = text(o, L("color"));
    r.kind = text(o, L("kind"));
    r.firstName = text(o, L("firstName"));
    r.lastName = text(o, L("lastName"));
    r.email = text(o, L("email"));
    r.phone = text(o, L("phone"));
    r.nationalId = text(o, L("nationalId"));
    r.birthDate = text(o, L("birthDate"));
    r.company = text(o, L("company"));
    r.address = text(o, L("address"));
    r.city = text(o, L("city"));
    r.postalCode = text(o, L("postalCode"));
    r.country = text(o, L("country"));
    r.source = o;
    return r;
}

QJsonObject VaultItem::toJson() const
{
    const auto s = fromJson(source);
    QJsonObject out = source;
    put(out, L("id"), id, s.id);
    put(out, L("type"), type, s.type);
    put(out, L("name"), name, s.name);
    putRef(out, L("folderId"), folderId, s.folderId);
    put(out, L("favorite"), favorite, s.favorite);
    put(out, L("notes"), notes, s.notes);
    put(out, L("fields"), fields, s.fields);
    put(out, L("createdAt"), createdAt, s.createdAt);
    put(out, L("updatedAt"), updatedAt, s.updatedAt);
    put(out, L("username"), username, s.username);
    put(out, L("password"), password, s.password);
    put(out, L("urls"), urls, s.urls);
    put(out, L("totp"), totp, s.totp);
    put(out, L("passwordUpdatedAt"), passwordUpdatedAt, s.passwordUpdatedAt);
    put(out, L("passwordHistory"), passwordHistory, s.passwordHistory);
    put(out, L("cardholder"), cardholder, s.cardholder);
    put(out, L("number"), number, s.number);
    put(out, L("brand"), brand, s.brand);
    put(out, L("expMonth"), expMonth, s.expMonth);
    put(out, L("expYear"), expYear, s.expYear);
    put(out, L("cvv"), cvv, s.cvv);
    put(out, L("bank"), bank, s.bank);
    put(out, L("color"), color, s.color);
    put(out, L("kind"), kind, s.kind);
    put(out, L("firstName"), firstName, s.firstName);
    put(out, L("lastName"), lastName, s.lastName);
    put(out, L("email"), email, s.email);
    put(out, L("phone"), phone, s.phone);
    put(out, L("nationalId"), nationalId, s.nationalId);
    put(out, L("birthDate"), birthDate, s.birthDate);
    put(out, L("company"), company, s.company);
    put(out, L("address"), address, s.address);
    put(out, L("city"), city, s.city);
    put(out, L("postalCode"), postalCode, s.postalCode);
    put(out, L("country"), country, s.country);
    return out;
}

Folder Folder::fromJson(const QJsonObject& o)
{
    Folder r;
    r.id = text(o, L("id"));
    r.name = text(o, L("name"));
    r.source = o;
    return r;
}

QJsonObject Folder::toJson() const
{
    const auto s = fromJson(source);
    QJsonObject out = source;
    put(out, L("id"), id, s.id);
    put(out, L("name"), name, s.name);
    return out;
}

Payment Payment::fromJson(const QJsonObject& o)
{
    Payment r;
    r.id = text(o, L("id"));
    r.date = text(o, L("date"));
    r.amount = number(o, L("amount"), 0);
    r.currency = text(o, L("currency"));
    r.note = text(o, L("note"));
    r.isAuto = flag(o, L("auto"), false);
    r.source = o;
    return r;
}

QJsonObject Payment::toJson() const
{
    const auto s = fromJson(source);
    QJsonObject out = source;
    put(out, L("id"), id, s.id);
    put(out, L("date"), date, s.date);
    put(out, L("amount"), amount, s.amount);
    put(out, L("currency"), currency, s.currency);
    put(out, L("note"), note, s.note);
    put(out, L("auto"), isAuto, s.isAuto);
    return out;
}

Subscription Subscription::fromJson(const QJsonObject& o)
{
    Subscription r;
    r.id = text(o, L("id"));
    r.name = text(o, L("name"));
    r.url = text(o, L("url"));
    r.category = text(o, L("category"));
    r.plan = text(o, L("plan"));
    r.price = number(o, L("price"), 0);
    r.currency = text(o, L("currency"));
    r.cycle = text(o, L("cycle"), QStringLiteral("monthly"));
    r.cycleDays = number(o, L("cycleDays"), 30);
    r.startDate = text(o, L("startDate"));
    r.nextBillingDate = text(o, L("nextBillingDate"));
    r.status = text(o, L("status"), QStringLiteral("active"));
    r.trialEndsAt = text(o, L("trialEndsAt"));
    r.cardId = ref(o, L("cardId"));
    r.loginId = ref(o, L("loginId"));
    r.reminderDays = number(o, L("reminderDays"), 3);
    r.notes = text(o, L("notes"));
    r.payments = records<Payment>(o, L("payments"));
    r.createdAt = text(o, L("createdAt"));
    r.updatedAt = text(o, L("updatedAt"));
    r.cancelledAt = text(o, L("cancelledAt"));
    r.source = o;
    return r;
}

QJsonObject Subscription::toJson() const
{
    const auto s = fromJson(source);
    QJsonObject out = source;
    put(out, L("id"), id, s.id);
    put(out, L("name"), name, s.name);
    put(out, L("url"), url, s.url);
    put(out, L("category"), category, s.category);
    put(out, L("plan"), plan, s.plan);
    put(out, L("price"), price, s.price);
    put(out, L("currency"), currency, s.currency);
    put(out, L("cycle"), cycle, s.cycle);
    put(out, L("cycleDays"), cycleDays, s.cycleDays);
    put(out, L("startDate"), startDate, s.startDate);
    put(out, L("nextBillingDate"), nextBillingDate, s.nextBillingDate);
    put(out, L("status"), status, s.status);
    put(out, L("trialEndsAt"), trialEndsAt, s.trialEndsAt);
    putRef(out, L("cardId"), cardId, s.cardId);
    putRef(out, L("loginId"), loginId, s.loginId);
    put(out, L("reminderDays"), reminderDays, s.reminderDays);
    put(out, L("notes"), notes, s.notes);
    put(out, L("payments"), payments, s.payments);
    put(out, L("createdAt"), createdAt, s.createdAt);
    put(out, L("updatedAt"), updatedAt, s.updatedAt);
    put(out, L("cancelledAt"), cancelledAt, s.cancelledAt);
    return out;
}

Settings Settings::fromJson(const QJsonObject& o)
{
    Settings r;
    r.theme = text(o, L("theme"), r.theme);
    r.autoLockMinutes = number(o, L("autoLockMinutes"), r.autoLockMinutes);
    r.clipboardClearSeconds = number(o, L("clipboardClearSeconds"), r.clipboardClearSeconds);
    r.baseCurrency = text(o, L("baseCurrency"));
    const auto rates = o.value(L("rates")).toObject();
    for (auto it = rates.begin(); it != rates.end(); ++it)
        if (it.value().isDouble())
            r.rates.insert(it.key(), it.value().toDouble());
    r.showIcons = flag(o, L("showIcons"), r.showIcons);
    r.notifications = flag(o, L("notifications"), r.notifications);
    r.notifyTrials = flag(o, L("notifyTrials"), r.notifyTrials);
    r.notifyCardExpiry = flag(o, L("notifyCardExpiry"), r.notifyCardExpiry);
    r.sidebarCollapsed = flag(o, L("sidebarCollapsed"), r.sidebarCollapsed);
    r.language = text(o, L("language"), r.language);
    r.dateFormat = text(o, L("dateFormat"), r.dateFormat);
    r.font = text(o, L("font"), r.font);
    r.source = o;
    return r;
}

QJsonObject Settings::toJson() const
{
    const auto s = fromJson(source);
    QJsonObject out = source;
    put(out, L("theme"), theme, s.theme);
    put(out, L("autoLockMinutes"), autoLockMinutes, s.autoLockMinutes);
    put(out, L("clipboardClearSeconds"), clipboardClearSeconds, s.clipboardClearSeconds);
    put(out, L("baseCurrency"), baseCurrency, s.baseCurrency);
    if (rates != s.rates) {
        // Keep stored entries we could not read as numbers; replace the rest.
        QJsonObject stored = source.value(L("rates")).toObject();
        for (auto it = s.rates.begin(); it != s.rates.end(); ++it)
            if (!rates.contains(it.key()))
                stored.remove(it.key());
        for (auto it = rates.begin(); it != rates.end(); ++it)
            stored.insert(it.key(), it.value());
        out.insert(L("rates"), stored);
    }
    put(out, L("showIcons"), showIcons, s.showIcons);
    put(out, L("notifications"), notifications, s.notifications);
    put(out, L("notifyTrials"), notifyTrials, s.notifyTrials);
    put(out, L("notifyCardExpiry"), notifyCardExpiry, s.notifyCardExpiry);
    put(out, L("sidebarCollapsed"), sidebarCollapsed, s.sidebarCollapsed);
    put(out, L("language"), language, s.language);
    put(out, L("dateFormat"), dateFormat, s.dateFormat);
    put(out, L("font"), font, s.font);
    return out;
}

} // namespace lonta
