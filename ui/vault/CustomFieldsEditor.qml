import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The item editor's custom fields: a label and a value per field (the value
// masked while the field is hidden), the switch between hidden and visible,
// removal, and a button that appends a field.
ColumnLayout {
    id: root

    required property ItemDraft draft

    signal submitted()

    spacing: Theme.spacingS

    Repeater {
        model: root.draft.fields

        delegate: RowLayout {
            id: fieldRow

            required property int index
            required property string label
            required property string value
            required property bool hidden

            Layout.fillWidth: true
            spacing: Theme.spacingS

            InputField {
                objectName: "fieldLabel" + fieldRow.index
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                text: fieldRow.label
                placeholderText: Tr.t("item.fieldLabel")
                Accessible.name: Tr.t("item.fieldLabel")
                onTextEdited: root.draft.setFieldLabel(fieldRow.index, text)
                onAccepted: root.submitted()
            }

            InputField {
                objectName: "fieldValue" + fieldRow.index
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                text: fieldRow.value
                placeholderText: Tr.t("item.fieldValue")
                echoMode: fieldRow.hidden ? TextInput.Password : TextInput.Normal
                passwordCharacter: "\u2022"
                font: fieldRow.hidden ? Theme.monoFont : Theme.bodyFont
                inputMethodHints: fieldRow.hidden ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
                                                  : Qt.ImhNone
                Accessible.name: (fieldRow.label !== "" ? fieldRow.label : Tr.t("item.field")) + " " + Tr.t("item.fieldValue")
                Accessible.passwordEdit: fieldRow.hidden
                onTextEdited: root.draft.setFieldValue(fieldRow.index, text)
                onAccepted: root.submitted()
            }

            IconButton {
                objectName: "fieldHidden" + fieldRow.index
                iconName: fieldRow.hidden ? "eye-off" : "eye"
                label: fieldRow.hidden ? Tr.t("item.hiddenField") : Tr.t("item.visibleField")
                active: fieldRow.hidden
                onClicked: root.draft.toggleFieldHidden(fieldRow.index)
            }

            IconButton {
                iconName: "trash-2"
                label: Tr.t("common.remove")
                onClicked: root.draft.removeField(fieldRow.index)
            }
        }
    }

    ActionButton {
        objectName: "addFieldButton"
        kind: "ghost"
        size: "small"
        iconName: "plus"
        text: Tr.t("item.addField")
        onClicked: root.draft.addField()
    }
}
