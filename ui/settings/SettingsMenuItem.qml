import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// One entry of the settings menu: an icon and the section's title.
AbstractButton {
    id: root

    property string iconName
    property bool current: false

    implicitHeight: Theme.controlHeight + 2
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: current
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: RowLayout {
        spacing: Theme.spacingM

        AppIcon {
            name: root.iconName
            size: Theme.iconSizeSmall
            color: root.current ? Theme.accentSoftText : root.hovered ? Theme.text : Theme.mutedText
        }

        Text {
            Layout.fillWidth: true
            text: root.text
            font: root.current ? Theme.labelFont : Theme.bodyFont
            color: root.current ? Theme.accentSoftText : Theme.text
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: root.current ? Theme.accentSoft : root.down ? Theme.pressed : root.hovered ? Theme.hover : Theme.transparent

        Behavior on color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            shown: root.visualFocus
        }
    }
}
