#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace lonta {

// One page of the unlocked application. Which screen shows it is decided by
// MainLayout, which names each page's QML type: a page without a screen is a
// load error there, never a silent gap.
struct PageInfo {
    QString id; // the store's `page` value
    QString labelKey; // in the sidebar
    QString paletteKey; // in the search palette
    QString icon;
    QString group; // sidebar group: "general", "vault", "subscriptions"; "" = bottom
};

// Sidebar order: the three groups, then settings at the bottom.
const QList<PageInfo>& pageTable();
const PageInfo* findPage(const QString& id);
bool isPage(const QString& id);

// The table for QML: [{id, labelKey, paletteKey, icon, group}, …].
QVariantList pageTableForQml();

} // namespace lonta
