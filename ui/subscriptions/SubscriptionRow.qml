import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault
import Lonta.Subscriptions

// One row of the subscriptions table. A click (or the accessibility press)
// selects it; rows of subscriptions that are not live are dimmed.
AbstractButton {
    id: row

    required property int index
    required property string subscriptionId
    required property string name
    required property string url
    required property string subtitle
    required property string status
    required property string statusLabel
    required property bool live
    required property string nextDate
    required property string relativeDay
    required property bool dueSoon
    required property string amount
    required property string approx
    required property string accessibleName

    // Widths of the fixed columns, from the table's header.
    property real statusWidth: 110
    property real nextWidth: 130
    property real amountWidth: 140
    property bool selected: false
    // The keyboard's row while the list has the focus.
    property bool current: false

    signal chosen()

    implicitHeight: 64
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: accessibleName
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: chosen()
    onClicked: chosen()

    background: Rectangle {
        radius: Theme.radius
        color: row.selected ? Theme.accentSoft
             : row.down ? Theme.pressed
             : row.hovered ? Theme.hover : Theme.transparent

        Behavior on color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            anchors.margins: 0
            baseRadius: Theme.radius - 3
            shown: row.current
        }
    }

    contentItem: RowLayout {
        spacing: Theme.spacingM
        opacity: row.live ? 1 : 0.55

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingM
            spacing: Theme.spacingM

            SiteIcon {
                address: row.url
                name: row.name
                size: 36
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    font: Theme.labelFont
                    color: row.selected ? Theme.accentSoftText : Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Text {
                    Layout.fillWidth: true
                    text: row.subtitle
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.mutedText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        Item {
            Layout.preferredWidth: row.statusWidth
            implicitHeight: badge.implicitHeight

            StatusBadge {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                status: row.status
                label: row.statusLabel
            }
        }

        ColumnLayout {
            Layout.fillWidth: false
            Layout.preferredWidth: row.nextWidth
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: row.nextDate
                font: Theme.smallFont
                color: row.live ? Theme.text : Theme.faintText
                elide: Text.ElideRight
            }

            Text {
                Layout.fillWidth: true
                visible: row.relativeDay !== ""
                text: row.relativeDay
                font: Theme.captionFont
                color: row.dueSoon ? Theme.warn : Theme.mutedText
                elide: Text.ElideRight
            }
        }

        ColumnLayout {
            Layout.fillWidth: false
            Layout.preferredWidth: row.amountWidth
            Layout.rightMargin: Theme.spacingM
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: row.amount
                font: Theme.labelFont
                color: Theme.text
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
            }

            Text {
                Layout.fillWidth: true
                visible: row.approx !== ""
                text: row.approx
                font: Theme.captionFont
                color: Theme.mutedText
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
            }
        }
    }
}
