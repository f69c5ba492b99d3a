#include "vault_items.h"

#include "clock.h"
#include "favicon_service.h"
#include "totp.h"
#include "translator.h"
#include "vault_store.h"

#include <algorithm>
#include <limits>

namespace lonta {

namespace {

const QString kBullets4 = QStringLiteral("\u2022\u2022\u2022\u2022");

bool startsWithAny(const QString& digits, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes) {
        if (digits.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// The leading two digits as a number, or -1.
int leadingPair(const QString& digits)
{
    return digits.size() >= 2 ? digits.left(2).toInt() : -1;
}

std::optional<int> positiveNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value == 0)
        return std::nullopt;
    return value;
}

} // namespace

QString siteHost(const QString& address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    // FullyEncoded gives international names in their ACE (xn--) form.
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    // An IPv6 address is written in brackets, as in the address itself.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return host;
}

QString initialsOf(const QString& name)
{
    QString initials;
    int taken = 0;
    bool atWordStart = true;
    for (qsizetype i = 0; i < name.size() && taken < 2; ++i) {
        const QChar c = name.at(i);
        if (c.isSpace()) {
            atWordStart = true;
            continue;
        }
        if (!atWordStart)
            continue;
        atWordStart = false;
        initials.append(c);
        // Keep a character outside the BMP whole.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            initials.append(name.at(i + 1));
        ++taken;
    }
    if (initials.isEmpty())
        return QStringLiteral("?");
    return Translator::toUpper(initials);
}

QString cardDigits(const QString& number)
{
    QString digits;
    digits.reserve(number.size());
    for (const QChar c : number) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

QString maskCardNumber(const QString& number)
{
    const QString digits = cardDigits(number);
    if (digits.size() < 4)
        return kBullets4;
    return kBullets4 + QLatin1Char(' ') + digits.right(4);
}

QString groupCardNumber(const QString& number)
{
    const QString digits = cardDigits(number);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); i += 4) {
        if (i > 0)
            grouped.append(QLatin1Char(' '));
        grouped.append(digits.mid(i, 4));
    }
    return grouped;
}

QString detectCardBrand(const QString& number)
{
    const QString digits = cardDigits(number);
    if (digits.startsWith(QLatin1Char('4')))
        return QStringLiteral("Visa");
    const int pair = leadingPair(digits);
    if ((pair >= 51 && pair <= 55) || (pair >= 22 && pair <= 27))
        return QStringLiteral("Mastercard");
    if (pair == 34 || pair == 37)
        return QStringLiteral("Amex");
    // 65 is Troy here, never Discover.
    if (startsWithAny(digits, {"9792", "65"}))
        return QStringLiteral("Troy");
    if (digits.startsWith(QLatin1String("6011")))
        return QStringLiteral("Discover");
    return {};
}

bool luhnValid(const QString& number)
{
    const QString digits = cardDigits(number);
    if (digits.size() < 12)
        return false;
    int sum = 0;
    bool doubled = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits.at(i).unicode() - u'0';
        if (doubled) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

std::optional<int> cardMonthsLeft(const QString& expMonth, const QString& expYear)
{
    return cardMonthsLeft(expMonth, expYear, Clock::today());
}

std::optional<int> cardMonthsLeft(const QString& expMonth, const QString& expYear, QDate today)
{
    const auto month = positiveNumber(expMonth);
    auto year = positiveNumber(expYear);
    if (!month || !year)
        return std::nullopt;
    if (*year < 100)
        *year += 2000;
    // A stored year such as "999999999" is far past what an int of months
    // holds: count in 64 bits and saturate.
    const qint64 months = (qint64(*year) - today.year()) * 12 + (qint64(*month) - today.month());
    return int(std::clamp<qint64>(months, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> cardMonthsLeft(const VaultItem& card)
{
    return cardMonthsLeft(card.expMonth, card.expYear);
}

std::optional<int> cardMonthsLeft(const VaultItem& card, QDate today)
{
    return cardMonthsLeft(card.expMonth, card.expYear, today);
}

QString cardNumberText(const QString& number, bool reveal)
{
    if (reveal)
        return groupCardNumber(number);
    const QString digits = cardDigits(number);
    if (digits.isEmpty())
        return kBullets4;
    const QString group = kBullets4 + QLatin1Char(' ');
    return group + group + group + digits.right(4);
}

QString cardExpiryText(const QString& expMonth, const QString& expYear)
{
    if (expMonth.isEmpty() || expYear.isEmpty())
        return QStringLiteral("\u2014");
    return expMonth.rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') + expYear.right(2);
}

QString itemTypeIcon(const QString& type)
{
    if (type == QLatin1String("login"))
        return QStringLiteral("globe");
    if (type == QLatin1String("card"))
        return QStringLiteral("credit-card");
    if (type == QLatin1String("identity"))
        return QStringLiteral("id-card");
    return QStringLiteral("file-text");
}

QUrl faviconUrl(const QString& host)
{
    if (host.isEmpty())
        return {};
    // Only the host name leaves the machine.
    return QUrl(QLatin1String("https://") + QLatin1String(kFaviconHost) + QLatin1String(kFaviconPathPrefix)
        + host + QLatin1String(kFaviconPathSuffix));
}

VaultDocument toggleFavourite(const VaultDocument& document, const QString& itemId)
{
    ItemList items = document.items();
    const qsizetype at = items.indexWhere([&](const VaultItem& item) { return item.id == itemId; });
    if (at < 0)
        return document;
    items[at].favorite = !items[at].favorite;
    return document.withItems(std::move(items));
}

DocumentChange toggleFavourite(const QString& itemId)
{
    return [itemId](const VaultDocument& document) { return toggleFavourite(document, itemId); };
}

VaultDocument deleteItem(const VaultDocument& document, const QString& itemId)
{
    if (itemId.isEmpty())
        return document;
    ItemList items = document.items();
    const bool removed = items.removeIf([&](const VaultItem& item) { return item.id == itemId; }) > 0;

    SubscriptionList subscriptions = document.subscriptions();
    bool unlinked = false;
    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        const Subscription& stored = document.subscriptions().at(i);
        if (stored.cardId == itemId) {
            subscriptions[i].cardId.clear();
            unlinked = true;
        }
        if (stored.loginId == itemId) {
            subscriptions[i].loginId.clear();
            unlinked = true;
        }
    }

    VaultDocument next = document;
    if (removed)
        next = next.withItems(std::move(items));
    if (unlinked)
        next = next.withSubscriptions(std::move(subscriptions));
    return next;
}

DocumentChange deleteItem(const QString& itemId)
{
    return [itemId](const VaultDocument& document) { return deleteItem(document, itemId); };
}

QString VaultItemsSingleton::siteHost(const QString& address) const
{
    return lonta::siteHost(address);
}

QString VaultItemsSingleton::initialsOf(const QString& name) const
{
    return lonta::initialsOf(name);
}

QString VaultItemsSingleton::maskCardNumber(const QString& number) const
{
    return lonta::maskCardNumber(number);
}

QString VaultItemsSingleton::groupCardNumber(const QString& number) const
{
    return lonta::groupCardNumber(number);
}

QString VaultItemsSingleton::detectCardBrand(const QString& number) const
{
    return lonta::detectCardBrand(number);
}

bool VaultItemsSingleton::luhnValid(const QString& number) const
{
    return lonta::luhnValid(number);
}

QVariant VaultItemsSingleton::cardMonthsLeft(const QString& expMonth, const QString& expYear) const
{
    const auto months = lonta::cardMonthsLeft(expMonth, expYear);
    return months ? QVariant(*months) : QVariant::fromValue(nullptr);
}

QString VaultItemsSingleton::cardNumberText(const QString& number, bool reveal) const
{
    return lonta::cardNumberText(number, reveal);
}

QString VaultItemsSingleton::cardExpiryText(const QString& expMonth, const QString& expYear) const
{
    return lonta::cardExpiryText(expMonth, expYear);
}

QString VaultItemsSingleton::typeIcon(const QString& type) const
{
    return itemTypeIcon(type);
}

QUrl VaultItemsSingleton::faviconUrl(const QString& host) const
{
    return lonta::faviconUrl(host);
}

bool VaultItemsSingleton::totpKeyValid(const QString& key) const
{
    return parseTotpKey(key).has_value();
}

bool VaultItemsSingleton::toggleFavourite(VaultStore* store, const QString& itemId) const
{
    if (!store)
        return false;
    store->update(lonta::toggleFavourite(itemId));
    return true;
}

bool VaultItemsSingleton::deleteItem(VaultStore* store, const QString& itemId) const
{
    if (!store)
        return false;
    store->update(lonta::deleteItem(itemId));
    return true;
}

} // namespace lonta
