import QtQuick
import Lonta.Core
import Lonta.Controls

// A text input with a magnifier icon.
InputField {
    id: root

    leftPadding: Theme.spacingM + Theme.iconSizeSmall + Theme.spacingS
    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText

    AppIcon {
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: Theme.iconSizeSmall
        color: root.activeFocus ? Theme.text : Theme.faintText
    }
}
