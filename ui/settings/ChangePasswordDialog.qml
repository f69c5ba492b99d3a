import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// Changes the master password: the current one, the new one twice. Closing
// it in any way empties the fields and the error.
ModalDialog {
    id: root

    required property PasswordChange change

    function submit() {
        if (change.canSubmit)
            change.submit();
    }

    objectName: "changePasswordDialog"
    title: Tr.t("settings.security.changeTitle")
    preferredWidth: 460

    onOpened: currentField.forceActiveFocus()
    onClosed: change.reset()

    Connections {
        target: root.change

        function onChanged() {
            root.close();
        }
    }

    LabelledField {
        Layout.fillWidth: true
        label: Tr.t("settings.security.current")

        PasswordField {
            id: currentField
            objectName: "currentPassword"
            accessibleName: Tr.t("settings.security.current")
            text: root.change.current
            onTextChanged: root.change.current = text
            onAccepted: newField.forceActiveFocus()
        }
    }

    LabelledField {
        Layout.fillWidth: true
        label: Tr.t("settings.security.new")

        PasswordField {
            id: newField
            objectName: "newPassword"
            accessibleName: Tr.t("settings.security.new")
            text: root.change.next
            onTextChanged: root.change.next = text
            onAccepted: repeatField.forceActiveFocus()
        }
    }

    LabelledField {
        Layout.fillWidth: true
        label: Tr.t("settings.security.newRepeat")

        PasswordField {
            id: repeatField
            objectName: "repeatPassword"
            accessibleName: Tr.t("settings.security.newRepeat")
            text: root.change.repeat
            onTextChanged: root.change.repeat = text
            onAccepted: root.submit()
        }
    }

    Text {
        Layout.fillWidth: true
        text: Tr.t("settings.security.oldBackups")
        font: Theme.smallFont
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }

    Text {
        objectName: "changeError"
        Layout.fillWidth: true
        visible: root.change.error !== ""
        text: root.change.error
        textFormat: Text.PlainText
        font: Theme.smallFont
        color: Theme.danger
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    footerItems: [
        ActionButton {
            objectName: "changeCancel"
            text: Tr.t("common.cancel")
            onClicked: root.close()
        },
        ActionButton {
            objectName: "changeSubmit"
            kind: "primary"
            text: root.change.running ? Tr.t("settings.security.encrypting") : Tr.t("settings.security.change")
            busy: root.change.running
            enabled: root.change.canSubmit
            onClicked: root.submit()
        }
    ]
}
