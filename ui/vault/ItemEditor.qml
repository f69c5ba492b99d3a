import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// ItemEditor: the form that makes a new vault item or edits one. It belongs
// to no page: the vault page shows it in its detail pane, the wallet in a
// dialog.
//
//     ItemEditor {
//         store: page.store        // the open vault's store
//         itemId: card.id          // edit this item ...
//         newType: "card"          // ... or, with no itemId, make one of this
//         newFolderId: ""          //     type, filed in this folder ("": none)
//         onSaved: id => ...       // the item is in the document now
//         onCancelled: ...         // cancel or Escape; nothing was changed
//     }
//
// The inputs are read once, when the editor is made: make a new editor for
// another item, so no unsaved input carries over. Enter in a one-line input,
// Ctrl+S and Meta+S save like the save button; the store shows the notices
// (a blank name is refused with "Please enter a name" and the form stays).
// A host with buttons of its own sets showHeader: false and calls save() and
// cancel(); `draft` is the working copy (ItemDraft).
FocusScope {
    id: root

    property VaultStore store: null
    property string itemId: ""
    property string newType: ""
    property string newFolderId: ""
    property bool showHeader: true
    readonly property alias draft: working
    readonly property alias nameField: nameField

    signal saved(string itemId)
    signal cancelled()

    function save() {
        return working.save();
    }

    function cancel() {
        root.cancelled();
    }

    implicitWidth: 640
    implicitHeight: 720
    objectName: "itemEditor"

    Keys.onPressed: event => {
        if (event.key === Qt.Key_S && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
            event.accepted = true;
            root.save();
        }
    }
    Keys.onEscapePressed: root.cancel()

    Component.onCompleted: {
        if (root.itemId !== "")
            working.editItem(root.itemId);
        else
            working.startNew(root.newType, root.newFolderId);
        notesField.text = working.notes;
        nameField.forceActiveFocus();
    }

    ItemDraft {
        id: working
        store: root.store
        onSaved: id => root.saved(id)
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.spacingXl
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ThemedScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(Theme.spacingXl, (flick.width - width) / 2)
            y: Theme.spacingXl
            width: Math.min(flick.width - 2 * Theme.spacingXl, 760)
            spacing: Theme.spacingL

            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacingXs
                visible: root.showHeader
                spacing: Theme.spacingS

                Text {
                    objectName: "editorTitle"
                    Layout.fillWidth: true
                    text: working.title
                    font: Theme.titleFont
                    color: Theme.text
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                ActionButton {
                    objectName: "cancelButton"
                    text: Tr.t("common.cancel")
                    onClicked: root.cancel()
                }

                ActionButton {
                    objectName: "saveButton"
                    kind: "primary"
                    iconName: "check"
                    text: Tr.t("common.save")
                    onClicked: root.save()
                }
            }

            Card {
                Layout.fillWidth: true
                padding: Theme.spacingL

                GridLayout {
                    Layout.fillWidth: true
                    columns: width >= 400 ? 2 : 1
                    columnSpacing: Theme.spacingL
                    rowSpacing: Theme.spacingL

                    LabelledField {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 3
                        label: Tr.t("item.name")

                        InputField {
                            id: nameField
                            objectName: "nameField"
                            text: working.name
                            placeholderText: Tr.t("item.namePlaceholder")
                            Accessible.name: Tr.t("item.name")
                            onTextEdited: working.name = text
                            onAccepted: root.save()
                        }
                    }

                    LabelledField {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        label: Tr.t("item.folder")

                        ChoiceList {
                            objectName: "folderChoice"
                            options: working.folderOptions
                            value: working.folderId
                            accessibleName: Tr.t("item.folder")
                            onSelected: v => working.folderId = v
                        }
                    }
                }
            }

            Card {
                objectName: "typeEditorSection"
                Layout.fillWidth: true
                visible: working.type !== "note"
                padding: Theme.spacingL
                title: working.type === "login" ? Tr.t("item.loginInfo")
                     : working.type === "card" ? Tr.t("item.cardInfo") : Tr.t("item.identityInfo")

                Loader {
                    Layout.fillWidth: true
                    sourceComponent: working.type === "login" ? loginSection
                                   : working.type === "card" ? cardSection
                                   : working.type === "identity" ? identitySection : null
                }
            }

            Card {
                Layout.fillWidth: true
                padding: Theme.spacingL
                title: Tr.t("item.customFields")

                CustomFieldsEditor {
                    Layout.fillWidth: true
                    draft: working
                    onSubmitted: root.save()
                }
            }

            Card {
                Layout.fillWidth: true
                padding: Theme.spacingL

                LabelledField {
                    Layout.fillWidth: true
                    label: working.type === "note" ? Tr.t("item.note") : Tr.t("item.notes")

                    // Filled once on opening: the draft follows the text,
                    // never the other way, so typing keeps its place.
                    TextAreaField {
                        id: notesField
                        objectName: "notesField"
                        minimumHeight: working.type === "note" ? 260 : 96
                        maximumHeight: working.type === "note" ? 520 : 240
                        area.textFormat: TextEdit.PlainText
                        area.Accessible.name: working.type === "note" ? Tr.t("item.note") : Tr.t("item.notes")
                        onTextChanged: working.notes = text
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                padding: Theme.spacingS

                SwitchRow {
                    objectName: "favoriteSwitch"
                    Layout.fillWidth: true
                    label: Tr.t("item.favoriteLabel")
                    description: Tr.t("item.favoriteDesc")
                    checked: working.favorite
                    onSwitched: on => working.favorite = on
                }
            }
        }
    }

    Component {
        id: loginSection

        LoginEditorSection {
            draft: working
            onSubmitted: root.save()
        }
    }

    Component {
        id: cardSection

        CardEditorSection {
            draft: working
            onSubmitted: root.save()
        }
    }

    Component {
        id: identitySection

        IdentityEditorSection {
            draft: working
            onSubmitted: root.save()
        }
    }
}
