import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// A subscription paid with the card: its icon, name, next date, price per
// cycle; dimmed when it is not live. Leads to the subscription.
AbstractButton {
    id: root

    required property string title
    required property string subtitle
    required property string amount
    required property string address
    required property bool active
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
        opacity: root.active ? 1 : 0.5

        SiteIcon {
            address: root.address
            name: root.title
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
