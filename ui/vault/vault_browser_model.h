#pragma once

#include "folder_list_model.h"
#include "vault_browser.h"
#include "vault_list_model.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// State of the vault page: the filter, the search, the selection, the open
// editor and the item awaiting deletion, with the list and the folders as
// models and the sidebar's counts. Nothing of it is stored; a new page starts
// afresh (on the item of the store's focusId when it was opened on one).
//
// The list follows the store: a change to one item refreshes that item's
// search text and its one row; a keystroke in the search scans text prepared
// once per item.
class VaultBrowserModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(FilterKind filterKind READ filterKind NOTIFY filterChanged)
    // The type or the folder id of the filter ("" with Folder: no folder).
    Q_PROPERTY(QString filterValue READ filterValue NOTIFY filterChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // Whether the search holds more than spaces (the empty list then says
    // "no results").
    Q_PROPERTY(bool searching READ searching NOTIFY searchTextChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    // Whether the selected id names an item of the document.
    Q_PROPERTY(bool selectedExists READ selectedExists NOTIFY selectionChanged)
    Q_PROPERTY(bool editorOpen READ editorOpen NOTIFY editorChanged)
    Q_PROPERTY(bool editorNew READ editorNew NOTIFY editorChanged)
    // The item being edited; empty for a new one.
    Q_PROPERTY(QString editorItemId READ editorItemId NOTIFY editorChanged)
    // A new item's type and folder.
    Q_PROPERTY(QString editorType READ editorType NOTIFY editorChanged)
    Q_PROPERTY(QString editorFolderId READ editorFolderId NOTIFY editorChanged)
    // Grows with every opening: the page makes a fresh editor for each.
    Q_PROPERTY(int editorSerial READ editorSerial NOTIFY editorChanged)
    Q_PROPERTY(QString pendingDeleteId READ pendingDeleteId NOTIFY pendingDeleteChanged)
    Q_PROPERTY(QString pendingDeleteName READ pendingDeleteName NOTIFY pendingDeleteChanged)
    Q_PROPERTY(lonta::VaultListModel* items READ items CONSTANT)
    Q_PROPERTY(lonta::FolderListModel* folders READ folders CONSTANT)
    Q_PROPERTY(int allCount READ allCount NOTIFY countsChanged)
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY countsChanged)
    Q_PROPERTY(int loginCount READ loginCount NOTIFY countsChanged)
    Q_PROPERTY(int cardCount READ cardCount NOTIFY countsChanged)
    Q_PROPERTY(int identityCount READ identityCount NOTIFY countsChanged)
    Q_PROPERTY(int noteCount READ noteCount NOTIFY countsChanged)
    Q_PROPERTY(int noFolderCount READ noFolderCount NOTIFY countsChanged)

public:
    enum class FilterKind { All, Favorites, Type, Folder };
    Q_ENUM(FilterKind)

    explicit VaultBrowserModel(QObject* parent = nullptr);
    ~VaultBrowserModel() override;

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);

    FilterKind filterKind() const { return static_cast<FilterKind>(m_filter.kind); }
    QString filterValue() const { return m_filter.value; }
    const VaultFilter& filter() const { return m_filter; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    bool searching() const { return !m_searchText.trimmed().isEmpty(); }
    QString selectedId() const { return m_selectedId; }
    bool selectedExists() const { return m_selectedExists; }
    bool editorOpen() const { return m_editorOpen; }
    bool editorNew() const { return m_editorNew; }
    QString editorItemId() const { return m_editorItemId; }
    QString editorType() const { return m_editorType; }
    QString editorFolderId() const { return m_editorFolderId; }
    int editorSerial() const { return m_editorSerial; }
    QString pendingDeleteId() const { return m_pendingDeleteId; }
    QString pendingDeleteName() const;

    VaultListModel* items() const { return m_items; }
    FolderListModel* folders() const { return m_folders; }

    int allCount() const { return m_allCount; }
    int favoriteCount() const { return m_favoriteCount; }
    int loginCount() const { return m_loginCount; }
    int cardCount() const { return m_cardCount; }
    int identityCount() const { return m_identityCount; }
    int noteCount() const { return m_noteCount; }
    int noFolderCount() const { return m_noFolderCount; }

    Q_INVOKABLE void setFilter(lonta::VaultBrowserModel::FilterKind kind, const QString& value = QString());
    // A click on a row: selects it and closes an open editor unsaved.
    Q_INVOKABLE void select(const QString& itemId);
    // Enter on a row: selects it; an open editor stays open.
    Q_INVOKABLE void openRow(const QString& itemId);
    Q_INVOKABLE void editSelected();
    // Opens the editor on a new item of this type, filed in the filter's
    // folder when the filter is a folder.
    Q_INVOKABLE void startNew(const QString& type);
    Q_INVOKABLE void closeEditor();
    // The editor stored an item: close it and show that item.
    Q_INVOKABLE void editorSaved(const QString& itemId);

    Q_INVOKABLE void requestDelete(const QString& itemId);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();

    // False when the trimmed name is empty (nothing changes).
    Q_INVOKABLE bool addFolder(const QString& name);
    Q_INVOKABLE bool renameFolder(const QString& folderId, const QString& name);
    Q_INVOKABLE void deleteFolder(const QString& folderId);

    // A login's password, through the store's copy (the list's hover button).
    Q_INVOKABLE void copyPassword(const QString& itemId);

signals:
    void storeChanged();
    void filterChanged();
    void searchTextChanged();
    void selectionChanged();
    void editorChanged();
    void pendingDeleteChanged();
    void countsChanged();

private:
    void onItemsChanged();
    void onFoldersChanged();
    void onNavChanged();
    void onLanguageChanged();
    void refreshRows();
    void refreshCounts();
    void refreshFolders();
    void refreshSelectedExists();
    void setSelected(const QString& itemId);
    void closeEditorQuietly();

    QPointer<VaultStore> m_store;
    VaultListModel* m_items;
    FolderListModel* m_folders;
    VaultSearchIndex m_index;
    VaultFilter m_filter;
    QString m_searchText;
    QStringList m_terms;
    QString m_selectedId;
    bool m_selectedExists = false;
    bool m_editorOpen = false;
    bool m_editorNew = false;
    QString m_editorItemId;
    QString m_editorType;
    QString m_editorFolderId;
    int m_editorSerial = 0;
    QString m_pendingDeleteId;
    int m_allCount = 0;
    int m_favoriteCount = 0;
    int m_loginCount = 0;
    int m_cardCount = 0;
    int m_identityCount = 0;
    int m_noteCount = 0;
    int m_noFolderCount = 0;
};

} // namespace lonta
