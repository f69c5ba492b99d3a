#include "page_table.h"

#include <QVariantMap>

namespace lonta {

const QList<PageInfo>& pageTable()
{
    static const QList<PageInfo> table{
        {QStringLiteral("dashboard"), QStringLiteral("nav.dashboard"), QStringLiteral("nav.dashboard"),
            QStringLiteral("layout-dashboard"), QStringLiteral("general")},
        {QStringLiteral("vault"), QStringLiteral("nav.allItems"), QStringLiteral("nav.vault"),
            QStringLiteral("key-round"), QStringLiteral("vault")},
        {QStringLiteral("generator"), QStringLiteral("nav.generator"), QStringLiteral("nav.generator"),
            QStringLiteral("wand-sparkles"), QStringLiteral("vault")},
        {QStringLiteral("security"), QStringLiteral("nav.security"), QStringLiteral("nav.security"),
            QStringLiteral("shield-check"), QStringLiteral("vault")},
        {QStringLiteral("subscriptions"), QStringLiteral("nav.subscriptions"),
            QStringLiteral("nav.subscriptions"), QStringLiteral("repeat"), QStringLiteral("subscriptions")},
        {QStringLiteral("calendar"), QStringLiteral("nav.calendar"), QStringLiteral("nav.calendar"),
            QStringLiteral("calendar-days"), QStringLiteral("subscriptions")},
        {QStringLiteral("wallet"), QStringLiteral("nav.wallet"), QStringLiteral("nav.wallet"),
            QStringLiteral("wallet"), QStringLiteral("subscriptions")},
        {QStringLiteral("settings"), QStringLiteral("nav.settings"), QStringLiteral("nav.settings"),
            QStringLiteral("settings"), QString()},
    };
    return table;
}

const PageInfo* findPage(const QString& id)
{
    for (const PageInfo& page : pageTable()) {
        if (page.id == id)
            return &page;
    }
    return nullptr;
}

bool isPage(const QString& id)
{
    return findPage(id) != nullptr;
}

QVariantList pageTableForQml()
{
    QVariantList list;
    for (const PageInfo& page : pageTable()) {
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
