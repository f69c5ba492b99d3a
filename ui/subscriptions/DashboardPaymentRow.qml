import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// An upcoming payment: the service, its date and how soon, and its price in
// its own currency. Leads to the subscription.
AbstractButton {
    id: root

    required property string title
    required property string subtitle
    required property string amount
    required property bool emphasis
    required property string address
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
                color: root.emphasis ? Theme.warn : Theme.mutedText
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
