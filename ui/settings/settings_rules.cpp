#include "settings_rules.h"

#include "subscription_ops.h"
#include "theme.h"

#include <QSet>
#include <cmath>

namespace lonta {

SettingsWorkingCopy workingCopyOf(const VaultDocument& document)
{
    return {document.settings(), document.categories()};
}

bool hasUnsavedChanges(const SettingsWorkingCopy& copy, const VaultDocument& document)
{
    return copy.categories != document.categories()
        || copy.settings.toFullJson() != document.settings().toFullJson();
}

DocumentChange saveWorkingCopy(SettingsWorkingCopy copy)
{
    return [copy = std::move(copy)](const VaultDocument& document) {
        Settings settings = copy.settings;
        settings.sidebarCollapsed = document.settings().sidebarCollapsed;
        const bool settingsChanged = settings.toFullJson() != document.settings().toFullJson();
        const bool categoriesChanged = copy.categories != document.categories();
        VaultDocument next = document;
        if (settingsChanged)
            next = next.withSettings(std::move(settings));
        if (categoriesChanged)
            next = next.withCategories(copy.categories);
        return next;
    };
}

bool rateRemovable(const QString& code, const SettingsWorkingCopy& copy, const VaultDocument& document)
{
    if (code == QLatin1String("USD") || code == QLatin1String("EUR") || code == QLatin1String("TRY"))
        return false;
    if (code == copy.settings.baseCurrency)
        return false;
    for (const Subscription& s : document.subscriptions()) {
        if (s.currency == code)
            return false;
    }
    return true;
}

QList<RateRow> rateRows(const SettingsWorkingCopy& copy, const VaultDocument& document)
{
    QSet<QString> used;
    for (const Subscription& s : document.subscriptions())
        used.insert(s.currency);
    QList<RateRow> rows;
    const auto& rates = copy.settings.rates;
    for (auto it = rates.cbegin(); it != rates.cend(); ++it) {
        const QString& code = it.key();
        if (code == QLatin1String("TRY"))
            continue;
        const bool removable = code != QLatin1String("USD") && code != QLatin1String("EUR")
            && code != copy.settings.baseCurrency && !used.contains(code);
        rows.append({code, it.value(), removable});
    }
    return rows;
}

double rateFromText(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return 0;
    return value;
}

QString currencyInput(const QString& typed)
{
    return typed.toUpper().left(3);
}

bool canAddCurrency(const QString& code, const Settings& settings)
{
    return code.size() == 3 && !settings.rates.contains(code);
}

QList<CategoryRow> categoryRows(const SettingsWorkingCopy& copy, const VaultDocument& document)
{
    QSet<QString> used;
    for (const Subscription& s : document.subscriptions())
        used.insert(s.category);
    QList<CategoryRow> rows;
    rows.reserve(copy.categories.size());
    for (const QString& name : copy.categories)
        rows.append({name, !used.contains(name)});
    return rows;
}

bool categoryRemovable(const QString& name, const VaultDocument& document)
{
    for (const Subscription& s : document.subscriptions()) {
        if (s.category == name)
            return false;
    }
    return true;
}

bool canAddCategory(const QString& text, const QStringList& categories)
{
    const QString name = text.trimmed();
    return !name.isEmpty() && !categories.contains(name);
}

VaultDocument clearPaymentHistory(const VaultDocument& document)
{
    SubscriptionList subscriptions = document.subscriptions();
    bool changed = false;
    for (qsizetype i = 0; i < subscriptions.size(); ++i) {
        if (std::as_const(subscriptions).at(i).payments.isEmpty())
            continue;
        subscriptions[i].payments.clear();
        changed = true;
    }
    return changed ? document.withSubscriptions(std::move(subscriptions)) : document;
}

int passwordCodePoints(const QString& password)
{
    int count = 0;
    for (qsizetype i = 0; i < password.size(); ++i) {
        if (password.at(i).isHighSurrogate() && i + 1 < password.size()
            && password.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QList<FontChoice> fontChoices()
{
    static const std::pair<const char*, const char*> fonts[] = {
        {"manrope", "Manrope"},
        {"montserrat", "Montserrat"},
        {"jakarta", "Plus Jakarta Sans"},
        {"dmsans", "DM Sans"},
        {"inter", "Inter"},
    };
    QList<FontChoice> out;
    for (const auto& [id, name] : fonts)
        out.append(
            {QString::fromLatin1(id), QString::fromLatin1(name), fontFamilyFor(QString::fromLatin1(id))});
    return out;
}

} // namespace lonta
