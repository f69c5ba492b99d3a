import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// A folder in the filter column. While the pointer is over it (or the
// keyboard is in it) it offers rename and delete; renaming swaps the entry
// for an input that ends on Enter or when it loses focus.
FocusScope {
    id: root

    required property string folderId
    required property string name
    required property int count
    property bool current: false
    readonly property bool renaming: renameLoader.active

    signal chosen()
    signal renameRequested(string name)
    signal deleteRequested()

    function startRename() {
        renameLoader.active = true;
    }

    // The input is removed after its own handler has returned. The keyboard
    // goes back to the entry unless the rename ended by focus moving away.
    function finishRename(commit, refocus) {
        if (!renameLoader.active || closing)
            return;
        closing = true;
        if (commit)
            root.renameRequested(renameLoader.item.text);
        Qt.callLater(() => {
            renameLoader.active = false;
            closing = false;
            if (refocus)
                entry.forceActiveFocus();
        });
    }

    property bool closing: false

    implicitWidth: 200
    implicitHeight: Theme.controlHeight

    HoverHandler {
        id: hover
    }

    VaultFilterEntry {
        id: entry
        anchors.fill: parent
        visible: !root.renaming
        focus: true
        iconName: root.current ? "folder-open" : "folder"
        label: root.name
        count: root.count
        current: root.current
        trailingSpace: actions.visible ? actions.width + Theme.spacingXs : 0
        onClicked: root.chosen()
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.renaming && (hover.hovered || root.activeFocus)
        spacing: 0

        IconButton {
            size: "small"
            iconName: "pencil"
            label: Tr.t("vault.rename")
            onClicked: root.startRename()
        }

        IconButton {
            size: "small"
            iconName: "trash-2"
            label: Tr.t("vault.deleteFolder")
            onClicked: root.deleteRequested()
        }
    }

    Loader {
        id: renameLoader
        anchors.fill: parent
        active: false

        sourceComponent: InputField {
            objectName: "folderRenameField"
            text: root.name
            Accessible.name: Tr.t("vault.rename")
            Component.onCompleted: {
                forceActiveFocus();
                selectAll();
            }
            onAccepted: root.finishRename(true, true)
            onActiveFocusChanged: if (!activeFocus) root.finishRename(true, false)
            Keys.onEscapePressed: root.finishRename(false, true)
        }
    }
}
