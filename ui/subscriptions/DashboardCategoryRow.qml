import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A category's monthly spend: its name, a bar against the largest category,
// the amount and its share of the whole.
Item {
    id: root

    required property string title
    required property string amount
    required property string share
    required property string tooltip
    required property real fraction

    implicitHeight: column.implicitHeight + Theme.spacingS
    Accessible.role: Accessible.StaticText
    Accessible.name: tooltip + " (" + share + ")"

    HoverHandler {
        id: hover
    }

    ThemedToolTip {
        text: root.tooltip
        visible: hover.hovered
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXs + 2

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS

            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.text
                elide: Text.ElideRight
            }

            Text {
                text: root.amount
                font: Theme.labelFont
                color: Theme.text
            }

            Text {
                Layout.minimumWidth: 36
                horizontalAlignment: Text.AlignRight
                text: root.share
                font: Theme.captionFont
                color: Theme.mutedText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 6
            radius: 3
            color: Theme.neutralSoft

            Rectangle {
                width: Math.max(height, parent.width * root.fraction)
                height: parent.height
                radius: 3
                color: Theme.accent
                opacity: hover.hovered ? 1 : 0.85
            }
        }
    }
}
