#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantList>

namespace lonta {

// One page of the unlocked application.
struct PageInfo {
    QString id; // the store's `page` value
    QString labelKey; // in the sidebar
    QString paletteKey; // in the search palette
    QString icon;
    QString group; // sidebar group: "general", "vault", "subscriptions"; "" = bottom
    QString qmlPath; // inside the QML modules' resources, e.g. "Lonta/Vault/GeneratorPage.qml"
};

// Sidebar order: the three groups, then settings at the bottom.
const QList<PageInfo>& pageTable();
const PageInfo* findPage(const QString& id);
bool isPage(const QString& id);

// The page's QML file as a qrc: URL, or an empty URL while the module that
// builds it has not got it yet; the main layout shows a placeholder then.
QUrl pageSource(const QString& id);
// The same test for any file of the QML modules ("Lonta/Core/SearchPalette.qml").
QUrl moduleFileUrl(const QString& qmlPath);

// The table for QML: [{id, labelKey, paletteKey, icon, group}, …].
QVariantList pageTableForQml();

} // namespace lonta
