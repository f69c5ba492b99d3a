import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls
import Lonta.Vault
import Lonta.Subscriptions

// One day of the month grid: its number (today's in a filled circle, past
// days faint), its first three payments (paid ones struck through, planned
// ones on a light background) and how many more there are. A blank before
// the 1st or after the last day shows nothing.
AbstractButton {
    id: cell

    required property string day
    required property int dayNumber
    required property bool isToday
    required property bool isPast
    required property int count
    required property var entries
    required property string more
    required property string accessibleName

    property bool selected: false
    // The grid has the keyboard: the selected day shows the focus ring.
    property bool keyboardFocus: false

    signal chosen()

    readonly property bool blank: day === ""

    enabled: !blank
    hoverEnabled: !blank
    focusPolicy: Qt.NoFocus
    padding: Theme.spacingXs + 2
    Accessible.role: Accessible.Cell
    Accessible.name: accessibleName
    Accessible.ignored: blank
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: if (!blank) chosen()
    onClicked: chosen()

    background: Rectangle {
        radius: Theme.radius
        color: cell.blank ? Theme.transparent
             : cell.selected ? Theme.sunkenSurface
             : cell.hovered ? Theme.hover : Theme.transparent
        border.width: cell.blank ? 0 : Theme.borderWidth
        border.color: cell.selected ? Theme.accent : Theme.border

        Behavior on color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            shown: cell.selected && cell.keyboardFocus
        }
    }

    // A plain column: the entries change with the document, and a layout
    // would rearrange items the Repeater is replacing.
    contentItem: Item {
        visible: !cell.blank
        clip: true

        Column {
            width: parent.width
            spacing: 3

            Rectangle {
                width: 24
                height: 24
                radius: 12
                color: cell.isToday ? Theme.accent : Theme.transparent

                Text {
                    anchors.centerIn: parent
                    text: cell.dayNumber
                    font: cell.isToday ? Theme.labelFont : Theme.smallFont
                    color: cell.isToday ? Theme.accentText : cell.isPast ? Theme.faintText : Theme.text
                }
            }

            Repeater {
                model: cell.entries

                delegate: Rectangle {
                    id: chip

                    required property var modelData

                    width: parent.width
                    height: 20
                    radius: Theme.radiusSmall - 2
                    color: modelData.paid ? Theme.transparent : Theme.accentSoft

                    HoverHandler {
                        id: chipHover
                    }

                    ThemedToolTip {
                        text: chip.modelData.tip
                        visible: chipHover.hovered
                    }

                    SiteIcon {
                        id: chipIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 3
                        anchors.verticalCenter: parent.verticalCenter
                        address: chip.modelData.url
                        name: chip.modelData.name
                        size: 14
                        opacity: chip.modelData.paid ? 0.6 : 1
                    }

                    Text {
                        anchors.left: chipIcon.right
                        anchors.leftMargin: 4
                        anchors.right: parent.right
                        anchors.rightMargin: 3
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.name
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeCaption - 1
                        font.weight: chip.modelData.paid ? Font.Normal : Font.DemiBold
                        font.strikeout: chip.modelData.paid
                        color: chip.modelData.paid ? Theme.mutedText : Theme.accentSoftText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }

            Text {
                width: parent.width
                visible: cell.more !== ""
                text: cell.more
                font: Theme.captionFont
                color: Theme.mutedText
                elide: Text.ElideRight
            }
        }
    }
}
