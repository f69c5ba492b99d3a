import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls

// A single-line text input in the theme's style.
TextField {
    id: root

    // Draws the outline in the danger colour.
    property bool invalid: false

    implicitWidth: 240
    implicitHeight: Theme.controlHeight
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    font: Theme.bodyFont
    color: Theme.text
    placeholderTextColor: Theme.faintText
    selectionColor: Theme.selection
    selectedTextColor: Theme.text
    selectByMouse: true
    hoverEnabled: true
    opacity: enabled ? 1 : 0.6

    background: Rectangle {
        radius: Theme.radius
        color: root.enabled && !root.readOnly ? Theme.surface : Theme.sunkenSurface
        border.width: Theme.borderWidth
        border.color: root.invalid ? Theme.danger
                    : root.activeFocus ? Theme.accent
                    : root.hovered ? Theme.strongBorder : Theme.border

        Behavior on border.color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            shown: root.activeFocus
            border.color: root.invalid ? Theme.dangerSoft : Theme.focusRing
        }
    }
}
