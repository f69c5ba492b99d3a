import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// The card editor of the wallet in a modal dialog: a new card (no folder) or
// the selected one. Saving stores the card, closes the dialog and reports the
// card's id; cancelling, Escape or a click outside change nothing.
ModalDialog {
    id: root

    property VaultStore store: null
    // The card to edit; ignored for a new one.
    property string cardId
    property bool isNew: true
    readonly property alias editorLoader: editorLoader

    // After a save, with the stored card's id.
    signal saved(string id)

    function openOn(newCard) {
        isNew = newCard;
        // A fresh editor each time, so no unsaved input carries over.
        editorLoader.setSource(Qt.resolvedUrl("WalletCardEditor.qml"), {
            store: root.store,
            itemId: newCard ? "" : root.cardId,
            newType: "card",
            newFolderId: ""
        });
        open();
    }

    function finish() {
        close();
        editorLoader.source = "";
    }

    objectName: "cardDialog"
    title: isNew ? Tr.t("wallet.newCard") : Tr.t("wallet.editCard")
    preferredWidth: 680
    onCloseRequested: finish()

    Loader {
        id: editorLoader
        objectName: "cardEditorLoader"
        // The editor scrolls its own form; the dialog keeps to the window.
        Layout.fillWidth: true
        Layout.leftMargin: -Theme.spacingXl
        Layout.rightMargin: -Theme.spacingXl
        Layout.topMargin: -Theme.spacingL
        Layout.preferredHeight: Math.min(640, (root.parent ? root.parent.height : 800) - 2 * root.windowMargin - 150)
        focus: true

        Connections {
            target: editorLoader.item
            ignoreUnknownSignals: true

            function onSaved(id) {
                root.finish();
                root.saved(id);
            }

            function onCancelled() {
                root.finish();
            }
        }
    }

    footerItems: [
        ActionButton {
            objectName: "cardDialogCancel"
            text: Tr.t("common.cancel")
            onClicked: root.finish()
        },
        ActionButton {
            objectName: "cardDialogSave"
            kind: "primary"
            iconName: "check"
            text: Tr.t("common.save")
            enabled: editorLoader.status === Loader.Ready
            onClicked: editorLoader.item.save()
        }
    ]
}
