import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The item view's star: filled in amber for a favourite, an outline
// otherwise. Its label says what a press will do.
AbstractButton {
    id: root

    property bool favorite: false

    implicitWidth: Theme.controlHeight
    implicitHeight: Theme.controlHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: favorite ? Tr.t("item.unfavorite") : Tr.t("item.favorite")
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: favorite
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        FavoriteStar {
            anchors.centerIn: parent
            visible: root.favorite
            size: Theme.iconSize
        }

        AppIcon {
            anchors.centerIn: parent
            visible: !root.favorite
            name: "star"
            size: Theme.iconSize
            color: root.hovered || root.visualFocus ? Theme.text : Theme.mutedText
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: root.down ? Theme.pressed : root.hovered ? Theme.hover : Theme.transparent

        FocusRing {
            shown: root.visualFocus
        }
    }

    ThemedToolTip {
        text: root.text
        visible: root.hovered || root.visualFocus
    }
}
