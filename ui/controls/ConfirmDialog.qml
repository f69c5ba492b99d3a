import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// Asks before a destructive step. Confirming emits confirmed() (the action)
// and closes; cancelling, Escape or a click outside only close, through
// closeRequested().
ModalDialog {
    id: root

    property string message
    property string confirmText: Tr.t("common.delete")
    property string confirmKind: "danger"

    signal confirmed()

    preferredWidth: 420

    Text {
        Layout.fillWidth: true
        text: root.message
        textFormat: Text.PlainText
        font: Theme.bodyFont
        color: Theme.mutedText
        wrapMode: Text.Wrap
        lineHeight: 1.15
    }

    footerItems: [
        ActionButton {
            id: cancelButton
            text: Tr.t("common.cancel")
            focus: true
            onClicked: root.reject()
        },
        ActionButton {
            id: confirmButton
            kind: root.confirmKind
            text: root.confirmText
            onClicked: {
                root.confirmed();
                root.accept();
            }
        }
    ]
}
