import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls

// A multi-line text input in the theme's style (notes and the like); it
// scrolls once the text is taller than `maximumHeight`.
ScrollView {
    id: root

    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias readOnly: area.readOnly
    property alias area: area
    property bool invalid: false
    property int minimumHeight: 96
    property int maximumHeight: 240

    implicitWidth: 320
    implicitHeight: Math.max(minimumHeight, Math.min(maximumHeight, area.implicitHeight))
    ScrollBar.vertical: ThemedScrollBar {
        parent: root
        x: root.width - width - 2
        y: 2
        height: root.height - 4
    }

    TextArea {
        id: area

        leftPadding: Theme.spacingM
        rightPadding: Theme.spacingM
        topPadding: Theme.spacingS + 2
        bottomPadding: Theme.spacingS + 2
        font: Theme.bodyFont
        color: Theme.text
        placeholderTextColor: Theme.faintText
        selectionColor: Theme.selection
        selectedTextColor: Theme.text
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        hoverEnabled: true

        background: Rectangle {
            implicitHeight: root.minimumHeight
            radius: Theme.radius
            color: root.enabled && !root.readOnly ? Theme.surface : Theme.sunkenSurface
            border.width: Theme.borderWidth
            border.color: root.invalid ? Theme.danger
                        : area.activeFocus ? Theme.accent
                        : area.hovered ? Theme.strongBorder : Theme.border

            Behavior on border.color {
                ColorAnimation {
                    duration: Theme.durationFast
                }
            }
        }
    }
}
