import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A label and a description with an on/off switch; the whole row toggles.
// `checked` belongs to the owner: a click (or Space) emits switched(on), and
// the switch shows whatever `checked` then holds, so an owner may refuse.
AbstractButton {
    id: root

    property string label
    property string description

    signal switched(bool on)

    checkable: false
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: label
    padding: Theme.spacingS
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(Theme.controlHeight, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.description: description
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (enabled) switched(!checked)
    Accessible.onToggleAction: if (enabled) switched(!checked)
    opacity: enabled ? 1 : 0.5

    onClicked: switched(!checked)

    contentItem: RowLayout {
        spacing: Theme.spacingL

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: root.label
                font: Theme.bodyFont
                color: Theme.text
                wrapMode: Text.Wrap
            }

            Text {
                Layout.fillWidth: true
                visible: root.description !== ""
                text: root.description
                font: Theme.smallFont
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
        }

        Rectangle {
            id: track
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 36
            implicitHeight: 20
            radius: height / 2
            color: root.checked ? Theme.accent : Theme.strongBorder

            Behavior on color {
                ColorAnimation {
                    duration: Theme.durationFast
                }
            }

            Rectangle {
                width: 16
                height: 16
                radius: 8
                y: 2
                x: root.checked ? track.width - width - 2 : 2
                color: Theme.accentText

                Behavior on x {
                    NumberAnimation {
                        duration: Theme.durationFast
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: root.down ? Theme.pressed : root.hovered ? Theme.hover : Theme.transparent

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
