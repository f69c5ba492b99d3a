/*
 * Holds the fixed list of the application's pages and answers lookups on it, for C++ and for QML.
 * Lookups by id go through one linear search, and a page's relative QML path becomes a URL only
 * after a check that the file exists in the compiled-in resources. The table is built on first use
 * and is constant afterwards, so references and pointers into it stay valid.
 */
#include "page_table.h"

#include <QFile>
#include <QVariantMap>

namespace lonta {

const QList<PageInfo>& pageTable()
{
    // Rows are filled by position and all six fields are QString, so swapping two values, or
    // reordering PageInfo's fields, still compiles. Only the vault row has different sidebar and
    // palette keys.
    static const QList<PageInfo> table{
        {QStringLiteral("dashboard"), QStringLiteral("nav.dashboard"), QStringLiteral("nav.dashboard"),
            QStringLiteral("layout-dashboard"), QStringLiteral("general"),
            QStringLiteral("Lonta/Subscriptions/DashboardPage.qml")},
        {QStringLiteral("vault"), QStringLiteral("nav.allItems"), QStringLiteral("nav.vault"),
            QStringLiteral("key-round"), QStringLiteral("vault"),
            QStringLiteral("Lonta/Vault/VaultPage.qml")},
        {QStringLiteral("generator"), QStringLiteral("nav.generator"), QStringLiteral("nav.generator"),
            QStringLiteral("wand-sparkles"), QStringLiteral("vault"),
            QStringLiteral("Lonta/Vault/GeneratorPage.qml")},
        {QStringLiteral("security"), QStringLiteral("nav.security"), QStringLiteral("nav.security"),
            QStringLiteral("shield-check"), QStringLiteral("vault"),
            QStringLiteral("Lonta/Vault/SecurityPage.qml")},
        {QStringLiteral("subscriptions"), QStringLiteral("nav.subscriptions"),
            QStringLiteral("nav.subscriptions"), QStringLiteral("repeat"), QStringLiteral("subscriptions"),
            QStringLiteral("Lonta/Subscriptions/SubscriptionsPage.qml")},
        {QStringLiteral("calendar"), QStringLiteral("nav.calendar"), QStringLiteral("nav.calendar"),
            QStringLiteral("calendar-days"), QStringLiteral("subscriptions"),
            QStringLiteral("Lonta/Subscriptions/CalendarPage.qml")},
        {QStringLiteral("wallet"), QStringLiteral("nav.wallet"), QStringLiteral("nav.wallet"),
            QStringLiteral("wallet"), QStringLiteral("subscriptions"),
            QStringLiteral("Lonta/Subscriptions/WalletPage.qml")},
        {QStringLiteral("settings"), QStringLiteral("nav.settings"), QStringLiteral("nav.settings"),
            QStringLiteral("settings"), QString(), QStringLiteral("Lonta/Settings/SettingsPage.qml")},
    };
    return table;
}

const PageInfo* findPage(const QString& id)
{
    for (const PageInfo& page : pageTable()) {
        if (page.id == id)
            return &page;
    }
    // An unknown or empty id ends here, so callers must test for null.
    return nullptr;
}

bool isPage(const QString& id)
{
    return findPage(id) != nullptr;
}

QUrl moduleFileUrl(const QString& qmlPath)
{
    // Where qt_add_qml_module puts the modules' files (RESOURCE_PREFIX /qt/qml).
    const QString path = QStringLiteral("/qt/qml/") + qmlPath;
    // QFile wants the ":" form of a resource path and QUrl the "qrc:" form:
    // "Lonta/Vault/VaultPage.qml" is tested as ":/qt/qml/Lonta/Vault/VaultPage.qml" and returned
    // as "qrc:/qt/qml/Lonta/Vault/VaultPage.qml".
    if (!QFile::exists(QLatin1Char(':') + path))
        return {};
    return QUrl(QStringLiteral("qrc:") + path);
}

QUrl pageSource(const QString& id)
{
    const PageInfo* page = findPage(id);
    // An unknown id and a known page whose file is absent both give an empty URL; isPage tells
    // them apart.
    return page ? moduleFileUrl(page->qmlPath) : QUrl();
}

QVariantList pageTableForQml()
{
    QVariantList list;
    for (const PageInfo& page : pageTable()) {
        // qmlPath is left out; pageSource resolves it from the id.
        list.append(QVariantMap{
            {QStringLiteral("id"), page.id},
            {QStringLiteral("labelKey"), page.labelKey},
            {QStringLiteral("paletteKey"), page.paletteKey},
            {QStringLiteral("icon"), page.icon},
            {QStringLiteral("group"), page.group},
        });
    }
    return list;
}

} // namespace lonta
