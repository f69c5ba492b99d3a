#include "item_save.h"

#include "vault_items.h"

namespace lonta {

bool itemNameGiven(const VaultItem& working)
{
    return !working.name.trimmed().isEmpty();
}

VaultItem itemToStore(const VaultItem& initial, const VaultItem& working, bool isNew, const QString& now)
{
    VaultItem item = working;
    item.name = working.name.trimmed();
    item.updatedAt = now;
    if (!item.isLogin())
        return item;

    QStringList urls;
    for (const QString& url : working.urls) {
        const QString trimmed = url.trimmed();
        if (!trimmed.isEmpty())
            urls.append(trimmed);
    }
    item.urls = urls;

    if (!isNew && !initial.password.isEmpty() && initial.password != working.password) {
        PasswordHistoryEntry entry;
        entry.password = initial.password;
        entry.date = now;
        item.passwordHistory.append(entry);
        if (item.passwordHistory.size() > kPasswordHistoryLimit)
            item.passwordHistory.remove(0, item.passwordHistory.size() - kPasswordHistoryLimit);
        item.passwordUpdatedAt = now;
    }
    return item;
}

VaultDocument storeItem(const VaultDocument& document, const VaultItem& item)
{
    ItemList items = document.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == item.id) {
            if (items.at(i) == item)
                return document;
            items.replace(i, item);
            return document.withItems(std::move(items));
        }
    }
    items.append(item);
    return document.withItems(std::move(items));
}

DocumentChange storeItem(const VaultItem& item)
{
    return [item](const VaultDocument& document) { return storeItem(document, item); };
}

QString cardNumberInput(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (out.size() >= kCardNumberMaxLength)
            break;
        if ((c >= u'0' && c <= u'9') || c == u' ')
            out.append(c);
    }
    return out;
}

QString cvvInput(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (out.size() >= 4)
            break;
        if (c >= u'0' && c <= u'9')
            out.append(c);
    }
    return out;
}

QString brandAfterNumber(const QString& number, const QString& currentBrand)
{
    const QString detected = detectCardBrand(number);
    return detected.isEmpty() ? currentBrand : detected;
}

QStringList expiryYears(int currentYear)
{
    QStringList years;
    for (int year = currentYear - 2; year <= currentYear + 12; ++year)
        years.append(QString::number(year));
    return years;
}

} // namespace lonta
