import QtQuick
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// One row of the item view: a label over a value, with a copy button; a
// secret row shows bullets until its eye is pressed; a password carries its
// strength, a website an open-in-browser button, a one-time-code row the live
// code. `rows` is the DetailRowModel the row comes from.
Item {
    id: root

    required property int index
    required property string label
    required property string shownValue
    required property bool secret
    required property bool revealed
    required property bool mono
    required property int kind
    required property int score
    required property string address
    required property string totpKey

    property DetailRowModel rows
    property bool last: false

    readonly property bool isTotp: kind === DetailRowModel.Totp

    implicitWidth: 400
    implicitHeight: (isTotp ? totpRow.implicitHeight : content.implicitHeight) + 2 * Theme.spacingM

    TotpRow {
        id: totpRow
        objectName: "detailTotp"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.isTotp
        totp: root.isTotp ? root.totpKey : ""
    }

    // Anchors and positioners rather than layouts: the value wraps to the
    // width it is given, and its height follows at once.
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.isTotp
        spacing: 0

        IconButton {
            objectName: "revealButton"
            visible: root.secret
            size: "small"
            iconName: root.revealed ? "eye-off" : "eye"
            label: root.revealed ? Tr.t("common.hide") : Tr.t("common.show")
            onClicked: root.rows.toggleReveal(root.index)
        }

        IconButton {
            objectName: "openButton"
            visible: root.kind === DetailRowModel.Website
            size: "small"
            iconName: "external-link"
            label: Tr.t("item.openBrowser")
            onClicked: NativeBridge.openExternal(root.address)
        }

        IconButton {
            objectName: "copyButton"
            size: "small"
            iconName: "copy"
            label: Tr.t("common.copy")
            onClicked: root.rows.copy(root.index)
        }
    }

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.rightMargin: Theme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        visible: !root.isTotp
        spacing: 2

        Text {
            width: parent.width
            text: root.label
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.mutedText
            elide: Text.ElideRight
        }

        // The value wraps at the row's end; a password's strength badge sits
        // right after it.
        Item {
            width: parent.width
            height: Math.max(valueText.height, badge.visible ? badge.height : 0)

            // The password's width on one line, for the badge after it (a
            // wrapping Text's own implicit width follows its width).
            TextMetrics {
                id: valueMetrics
                font: valueText.font
                text: root.shownValue
            }

            Text {
                id: valueText
                objectName: "detailValue"
                width: badge.visible ? Math.min(Math.ceil(valueMetrics.advanceWidth) + 2,
                                                parent.width - badge.width - Theme.spacingS)
                                     : parent.width
                text: root.shownValue
                textFormat: Text.PlainText
                font: root.mono ? Theme.monoFont : Theme.bodyFont
                color: Theme.text
                wrapMode: root.secret && !root.revealed ? Text.NoWrap : Text.WrapAnywhere
                Accessible.role: Accessible.StaticText
                // Masked rows read out their bullets, never the secret.
                Accessible.name: root.label + ": " + root.shownValue
            }

            Rectangle {
                id: badge
                objectName: "strengthBadge"
                x: valueText.width + Theme.spacingS
                anchors.verticalCenter: valueText.verticalCenter
                visible: root.kind === DetailRowModel.Password
                implicitWidth: badgeText.implicitWidth + 2 * Theme.spacingS
                implicitHeight: badgeText.implicitHeight + 4
                radius: height / 2
                color: Theme.strengthColors[Math.max(0, Math.min(4, root.score))]

                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: Tr.t("strength." + root.score)
                    font: Theme.captionFont
                    color: Theme.accentText
                }
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !root.last
        height: Theme.borderWidth
        color: Theme.border
    }
}
