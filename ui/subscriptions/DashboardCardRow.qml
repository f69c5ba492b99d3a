import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// A card's monthly load: its chip, name, masked number with the number of
// subscriptions on it, and the monthly sum. Leads to the card in the wallet.
AbstractButton {
    id: root

    required property string title
    required property string subtitle
    required property string amount
    required property string chipColor
    required property string targetPage
    required property string focusId

    implicitHeight: 52
    leftPadding: Theme.spacingS
    rightPadding: Theme.spacingS
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title + ", " + subtitle + ", " + amount
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: Theme.radius
        color: root.down ? Theme.pressed : root.hovered ? Theme.hover : Theme.transparent

        FocusRing {
            shown: root.visualFocus
        }
    }

    contentItem: RowLayout {
        spacing: Theme.spacingM

        CardColorChip {
            color: root.chipColor !== "" ? root.chipColor : "graphite"
            size: 32
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font: Theme.labelFont
                color: Theme.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            Text {
                Layout.fillWidth: true
                text: root.subtitle
                font: Theme.captionFont
                color: Theme.mutedText
                elide: Text.ElideRight
            }
        }

        Text {
            text: root.amount
            font: Theme.labelFont
            color: Theme.text
        }
    }
}
