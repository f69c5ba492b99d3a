import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A charge to the card: its date, the subscription, whether the rollover
// recorded it, and the amount in the payment's own currency.
Item {
    id: root

    required property string title
    required property string subtitle
    required property string amount
    required property bool automatic

    implicitHeight: 40
    Accessible.role: Accessible.StaticText
    Accessible.name: [subtitle, title, automatic ? Tr.t("subs.auto") : "", amount].filter(t => t !== "").join(", ")

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingS
        anchors.rightMargin: Theme.spacingS
        spacing: Theme.spacingM

        Text {
            Layout.preferredWidth: 128
            text: root.subtitle
            font: Theme.smallFont
            color: Theme.mutedText
            elide: Text.ElideRight
        }

        Text {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.text
            elide: Text.ElideRight
        }

        Rectangle {
            visible: root.automatic
            implicitWidth: autoText.implicitWidth + 2 * Theme.spacingS
            implicitHeight: autoText.implicitHeight + 4
            radius: height / 2
            color: Theme.neutralSoft

            Text {
                id: autoText
                anchors.centerIn: parent
                text: Tr.t("subs.auto")
                font: Theme.captionFont
                color: Theme.mutedText
            }
        }

        Text {
            text: root.amount
            font: Theme.labelFont
            color: Theme.text
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.borderWidth
        color: Theme.border
        opacity: 0.6
    }
}
