import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls
import Lonta.App

// One entry of the sidebar: an icon and a label, or the icon alone with the
// label as tooltip when the sidebar is collapsed. The icon keeps its place in
// both widths, so folding the sidebar only hides the text.
AbstractButton {
    id: root

    property string iconName
    property string label
    property bool current: false
    property bool collapsed: false
    // A key caption at the end ("Ctrl L"), hidden when collapsed.
    property string shortcut: ""
    // The tooltip when collapsed; the label unless given.
    property string hint: label
    // The icon's offset from the left edge; the sidebar sets it so that the
    // icon is centred in the collapsed width.
    property real iconInset: 11

    implicitWidth: 200
    implicitHeight: Theme.controlHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: label
    Accessible.name: collapsed ? hint : label
    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: current
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        AppIcon {
            id: icon
            x: root.iconInset - root.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: Theme.iconSize
            color: root.current ? Theme.accentSoftText
                 : root.hovered || root.visualFocus ? Theme.text : Theme.mutedText
        }

        Text {
            id: caption
            anchors.left: icon.right
            anchors.leftMargin: Theme.spacingM
            anchors.right: keys.visible ? keys.left : parent.right
            anchors.rightMargin: keys.visible ? Theme.spacingS : 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font: root.current ? Theme.labelFont : Theme.bodyFont
            color: root.current ? Theme.accentSoftText : Theme.text
            elide: Text.ElideRight
            opacity: root.collapsed ? 0 : 1
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation {
                    duration: Theme.durationFast
                }
            }
        }

        Rectangle {
            id: keys
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.shortcut !== "" && caption.visible
            opacity: caption.opacity
            implicitWidth: keyText.implicitWidth + 10
            implicitHeight: keyText.implicitHeight + 4
            radius: 4
            color: Theme.sunkenSurface
            border.width: Theme.borderWidth
            border.color: Theme.border

            Text {
                id: keyText
                anchors.centerIn: parent
                text: root.shortcut
                font: Theme.captionFont
                color: Theme.mutedText
            }
        }
    }

    leftPadding: 0
    rightPadding: Theme.spacingS

    background: Rectangle {
        radius: Theme.radius
        color: root.current ? Theme.accentSoft
             : root.down ? Theme.pressed
             : root.hovered ? Theme.hover : Theme.transparent

        Behavior on color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            anchors.margins: -2
            shown: root.visualFocus
        }
    }

    ThemedToolTip {
        x: root.width + Theme.spacingS
        y: (root.height - height) / 2
        text: root.hint
        visible: root.collapsed && root.hint !== "" && (root.hovered || root.visualFocus)
    }
}
