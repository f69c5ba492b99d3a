import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// Restores the chosen backup with its master password. A failure keeps the
// dialog open with the reason, for another try.
ModalDialog {
    id: root

    required property BackupActions backup
    readonly property bool canRestore: !backup.restoring && password.text !== ""

    function restore() {
        if (canRestore)
            backup.restore(password.text);
    }

    objectName: "restoreDialog"
    title: Tr.t("settings.backup.importTitle")
    preferredWidth: 500

    onOpened: password.forceActiveFocus()
    onClosed: backup.cancelRestore()

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: warningRow.implicitHeight + 2 * Theme.spacingM
        radius: Theme.radius
        color: Theme.warnSoft

        RowLayout {
            id: warningRow
            anchors.fill: parent
            anchors.margins: Theme.spacingM
            spacing: Theme.spacingS

            AppIcon {
                Layout.alignment: Qt.AlignTop
                name: "triangle-alert"
                size: Theme.iconSizeSmall
                color: Theme.warn
            }

            Text {
                Layout.fillWidth: true
                text: Tr.t("settings.backup.importWarning")
                font: Theme.smallFont
                color: Theme.text
                wrapMode: Text.Wrap
                lineHeight: 1.1
            }
        }
    }

    Text {
        objectName: "restorePath"
        Layout.fillWidth: true
        text: root.backup.restorePath
        textFormat: Text.PlainText
        font.family: Theme.monoFamily
        font.pixelSize: Theme.fontSizeSmall
        color: Theme.mutedText
        wrapMode: Text.WrapAnywhere
    }

    LabelledField {
        Layout.fillWidth: true
        label: Tr.t("settings.backup.importPassword")

        PasswordField {
            id: password
            objectName: "restorePassword"
            accessibleName: Tr.t("settings.backup.importPassword")
            onAccepted: root.restore()
        }
    }

    Text {
        objectName: "restoreError"
        Layout.fillWidth: true
        visible: root.backup.restoreError !== ""
        text: root.backup.restoreError
        textFormat: Text.PlainText
        font: Theme.smallFont
        color: Theme.danger
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    footerItems: [
        ActionButton {
            objectName: "restoreCancel"
            text: Tr.t("common.cancel")
            onClicked: root.close()
        },
        ActionButton {
            objectName: "restoreSubmit"
            kind: "danger"
            text: root.backup.restoring ? Tr.t("lock.opening") : Tr.t("settings.backup.importButton")
            busy: root.backup.restoring
            enabled: root.canRestore
            onClicked: root.restore()
        }
    ]
}
