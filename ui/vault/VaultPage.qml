import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The vault page: filters and folders, the list of items, and the selected
// item's view, its editor or a placeholder. Ctrl+F goes to the search,
// Ctrl+N opens the new-item menu, Escape leaves the editor.
FocusScope {
    id: page

    // The open vault's store, from the main layout.
    property VaultStore store: null
    // Writes a linked subscription's price (amount, currency); a plain number
    // and the code without it.
    property var formatMoney: null
    readonly property alias browser: browserModel
    readonly property alias list: itemList

    implicitWidth: 1040
    implicitHeight: 720
    objectName: "vaultPage"

    // The page opens with the keyboard in the list.
    Component.onCompleted: itemList.listView.forceActiveFocus()

    VaultBrowserModel {
        id: browserModel
        store: page.store
    }

    Shortcut {
        sequences: [StandardKey.Find]
        onActivated: itemList.focusSearch()
    }

    Shortcut {
        sequences: ["Ctrl+N", "Meta+N"]
        onActivated: itemList.openNewItemMenu()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        VaultFilterPane {
            Layout.preferredWidth: page.width >= 1100 ? 232 : 204
            Layout.fillHeight: true
            browser: browserModel
        }

        Rectangle {
            Layout.fillHeight: true
            implicitWidth: Theme.borderWidth
            color: Theme.border
        }

        VaultItemList {
            id: itemList
            Layout.preferredWidth: page.width >= 1100 ? 340 : 300
            Layout.fillHeight: true
            browser: browserModel
        }

        Rectangle {
            Layout.fillHeight: true
            implicitWidth: Theme.borderWidth
            color: Theme.border
        }

        Item {
            id: detailPane
            objectName: "detailPane"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // A fresh editor for every opening: the model changes with the
            // serial, and the delegate is made anew.
            Repeater {
                model: browserModel.editorOpen ? [browserModel.editorSerial] : []

                delegate: ItemEditor {
                    width: detailPane.width
                    height: detailPane.height
                    focus: true
                    store: page.store
                    itemId: browserModel.editorNew ? "" : browserModel.editorItemId
                    newType: browserModel.editorType
                    newFolderId: browserModel.editorFolderId
                    // The keyboard goes back to the list first: closing the
                    // editor destroys this delegate.
                    onSaved: id => {
                        itemList.listView.forceActiveFocus();
                        browserModel.editorSaved(id);
                    }
                    onCancelled: {
                        itemList.listView.forceActiveFocus();
                        browserModel.closeEditor();
                    }
                }
            }

            ItemDetail {
                id: itemDetail
                objectName: "itemDetail"
                anchors.fill: parent
                visible: !browserModel.editorOpen && browserModel.selectedExists
                store: page.store
                itemId: browserModel.selectedExists ? browserModel.selectedId : ""
                formatMoney: page.formatMoney
                onEditRequested: browserModel.editSelected()
                onDeleteRequested: browserModel.requestDelete(browserModel.selectedId)
            }

            EmptyState {
                objectName: "detailPlaceholder"
                anchors.centerIn: parent
                width: Math.min(parent.width - 2 * Theme.spacingXl, 420)
                visible: !browserModel.editorOpen && !browserModel.selectedExists
                iconName: "key-round"
                title: Tr.t("vault.pick")
                description: Tr.t("vault.pickDesc")
            }
        }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        title: Tr.t("vault.deleteTitle")
        message: Tr.t("vault.deleteBody", { name: browserModel.pendingDeleteName })
        onConfirmed: browserModel.confirmDelete()
        onCloseRequested: browserModel.cancelDelete()
    }

    // The dialog follows the item awaiting confirmation.
    Connections {
        target: browserModel

        function onPendingDeleteChanged() {
            if (browserModel.pendingDeleteId !== "")
                deleteDialog.open();
            else if (deleteDialog.visible)
                deleteDialog.close();
        }
    }
}
