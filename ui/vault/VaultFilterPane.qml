import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The vault page's first column: the title, the filters with their counts,
// the types and the folders, with adding, renaming and deleting folders.
Rectangle {
    id: root

    required property VaultBrowserModel browser
    readonly property bool addingFolder: newFolderLoader.active

    function isCurrent(kind, value) {
        return browser.filterKind === kind && (value === undefined || browser.filterValue === value);
    }

    function startNewFolder() {
        newFolderLoader.active = true;
    }

    property bool closingNewFolder: false

    // Enter adds a non-blank name; the input closes either way.
    function finishNewFolder(commit) {
        if (!newFolderLoader.active || closingNewFolder)
            return;
        closingNewFolder = true;
        if (commit)
            browser.addFolder(newFolderLoader.item.text);
        Qt.callLater(() => {
            newFolderLoader.active = false;
            closingNewFolder = false;
            addFolderButton.forceActiveFocus();
        });
    }

    color: Theme.background
    implicitWidth: 232

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.spacingL
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ThemedScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.spacingM
            y: Theme.spacingXl
            width: flick.width - 2 * Theme.spacingM
            spacing: 2

            Text {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacingS
                Layout.bottomMargin: Theme.spacingL
                text: Tr.t("vault.title")
                font: Theme.titleFont
                color: Theme.text
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            VaultFilterEntry {
                objectName: "filterAll"
                Layout.fillWidth: true
                iconName: "layers"
                label: Tr.t("nav.allItems")
                count: root.browser.allCount
                current: root.isCurrent(VaultBrowserModel.All)
                onClicked: root.browser.setFilter(VaultBrowserModel.All, "")
            }

            VaultFilterEntry {
                objectName: "filterFavorites"
                Layout.fillWidth: true
                iconName: "star"
                label: Tr.t("vault.favorites")
                count: root.browser.favoriteCount
                current: root.isCurrent(VaultBrowserModel.Favorites)
                onClicked: root.browser.setFilter(VaultBrowserModel.Favorites, "")
            }

            SectionLabel {
                Layout.topMargin: Theme.spacingL
                label: Tr.t("vault.types")
            }

            Repeater {
                model: [
                    { type: "login", count: root.browser.loginCount },
                    { type: "card", count: root.browser.cardCount },
                    { type: "identity", count: root.browser.identityCount },
                    { type: "note", count: root.browser.noteCount }
                ]

                delegate: VaultFilterEntry {
                    required property var modelData

                    objectName: "filterType-" + modelData.type
                    Layout.fillWidth: true
                    iconName: VaultItems.typeIcon(modelData.type)
                    label: Tr.t("itemType." + modelData.type)
                    count: modelData.count
                    current: root.isCurrent(VaultBrowserModel.Type, modelData.type)
                    onClicked: root.browser.setFilter(VaultBrowserModel.Type, modelData.type)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingL
                spacing: 0

                SectionLabel {
                    Layout.fillWidth: true
                    label: Tr.t("vault.folders")
                }

                IconButton {
                    id: addFolderButton
                    objectName: "addFolderButton"
                    size: "small"
                    iconName: "folder-plus"
                    label: Tr.t("vault.addFolder")
                    onClicked: root.startNewFolder()
                }
            }

            Repeater {
                model: root.browser.folders

                delegate: FolderEntry {
                    Layout.fillWidth: true
                    objectName: "folder-" + folderId
                    current: root.isCurrent(VaultBrowserModel.Folder, folderId)
                    onChosen: root.browser.setFilter(VaultBrowserModel.Folder, folderId)
                    onRenameRequested: text => root.browser.renameFolder(folderId, text)
                    onDeleteRequested: root.browser.deleteFolder(folderId)
                }
            }

            VaultFilterEntry {
                objectName: "filterNoFolder"
                Layout.fillWidth: true
                iconName: "inbox"
                label: Tr.t("vault.noFolder")
                count: root.browser.noFolderCount
                current: root.isCurrent(VaultBrowserModel.Folder, "")
                onClicked: root.browser.setFilter(VaultBrowserModel.Folder, "")
            }

            Loader {
                id: newFolderLoader
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingXs
                active: false
                visible: active

                sourceComponent: ColumnLayout {
                    property alias text: nameField.text

                    spacing: Theme.spacingS

                    InputField {
                        id: nameField
                        objectName: "newFolderField"
                        Layout.fillWidth: true
                        placeholderText: Tr.t("vault.folderName")
                        Accessible.name: Tr.t("vault.folderName")
                        Component.onCompleted: forceActiveFocus()
                        onAccepted: root.finishNewFolder(true)
                        Keys.onEscapePressed: root.finishNewFolder(false)
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingS

                        ActionButton {
                            Layout.fillWidth: true
                            size: "small"
                            kind: "primary"
                            text: Tr.t("common.add")
                            onClicked: root.finishNewFolder(true)
                        }

                        ActionButton {
                            Layout.fillWidth: true
                            size: "small"
                            text: Tr.t("common.cancel")
                            onClicked: root.finishNewFolder(false)
                        }
                    }
                }
            }
        }
    }
}
