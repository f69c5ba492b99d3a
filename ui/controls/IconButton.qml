import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls

// An icon-only button. Its label is both its tooltip and its accessible name.
// variant: "plain" (default) or "outlined"; active shows a selected state.
AbstractButton {
    id: root

    property string iconName
    property string label
    property string variant: "plain"
    property bool active: false
    property string size: "normal"
    // Overrides the icon colour (for example danger for a delete button).
    property color tint: Theme.transparent

    readonly property bool small: size === "small"

    implicitWidth: small ? Theme.controlHeightSmall : Theme.controlHeight
    implicitHeight: implicitWidth
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: label
    display: AbstractButton.IconOnly
    Accessible.name: label
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (enabled) clicked()
    opacity: enabled ? 1 : 0.45

    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: root.iconName
            size: root.small ? Theme.iconSizeSmall : Theme.iconSize
            color: root.tint.a > 0 ? root.tint
                 : root.active ? Theme.accentSoftText
                 : root.hovered || root.visualFocus ? Theme.text : Theme.mutedText
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: root.active ? Theme.accentSoft
             : root.down ? Theme.pressed
             : root.hovered ? Theme.hover
             : root.variant === "outlined" ? Theme.surface : Theme.transparent
        border.width: root.variant === "outlined" ? Theme.borderWidth : 0
        border.color: root.hovered ? Theme.strongBorder : Theme.border

        Behavior on color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            shown: root.visualFocus
        }
    }

    ThemedToolTip {
        text: root.label
        visible: root.label !== "" && (root.hovered || root.visualFocus)
    }
}
