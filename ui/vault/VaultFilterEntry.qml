import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// One entry of the vault page's filter column: an icon, a label and the
// number of items it holds; the current filter is highlighted.
AbstractButton {
    id: root

    property string iconName
    property string label
    property int count: 0
    property bool current: false
    // Room kept at the end for buttons laid over the entry (folder rows).
    property real trailingSpace: 0
    property bool showCount: true

    implicitWidth: 200
    implicitHeight: Theme.controlHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: label
    leftPadding: Theme.spacingS + 2
    rightPadding: Theme.spacingS + 2
    Accessible.role: Accessible.Button
    Accessible.name: label + ", " + count
    Accessible.checkable: true
    Accessible.checked: current
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        AppIcon {
            id: icon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: Theme.iconSizeSmall
            color: root.current ? Theme.accentSoftText : Theme.mutedText
        }

        Text {
            anchors.left: icon.right
            anchors.leftMargin: Theme.spacingS + 2
            anchors.right: countText.left
            anchors.rightMargin: Theme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font: root.current ? Theme.labelFont : Theme.bodyFont
            color: root.current ? Theme.accentSoftText : Theme.text
            elide: Text.ElideRight
        }

        Text {
            id: countText
            anchors.right: parent.right
            anchors.rightMargin: root.trailingSpace
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showCount
            text: root.count
            font: Theme.captionFont
            color: root.current ? Theme.accentSoftText : Theme.faintText
        }
    }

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
}
