import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The add button's menu: "New item" over the four types, each with its icon.
// Choosing one emits chosen(type).
Menu {
    id: root

    signal chosen(string type)

    component TypeEntry: MenuItem {
        id: entry

        property string type

        objectName: "newItem-" + type
        implicitWidth: 220
        implicitHeight: Theme.controlHeight
        leftPadding: Theme.spacingM
        rightPadding: Theme.spacingM
        text: Tr.t("itemType." + type)
        Accessible.name: text
        Accessible.onPressAction: triggered()
        onTriggered: root.chosen(type)

        contentItem: RowLayout {
            spacing: Theme.spacingM

            AppIcon {
                name: VaultItems.typeIcon(entry.type)
                size: Theme.iconSizeSmall
                color: entry.highlighted ? Theme.text : Theme.mutedText
            }

            Text {
                Layout.fillWidth: true
                text: entry.text
                font: Theme.bodyFont
                color: Theme.text
                elide: Text.ElideRight
            }
        }

        background: Rectangle {
            radius: Theme.radiusSmall
            color: entry.highlighted ? Theme.hover : Theme.transparent
        }
    }

    padding: 4

    background: Rectangle {
        implicitWidth: 220
        color: Theme.raisedSurface
        radius: Theme.radius
        border.width: Theme.borderWidth
        border.color: Theme.border

        Shadow {
            radius: Theme.radius
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.durationFast
        }
    }

    Text {
        width: 220
        leftPadding: Theme.spacingM
        topPadding: Theme.spacingS
        bottomPadding: Theme.spacingXs
        text: Tr.t("vault.newItem")
        font: Theme.captionFont
        color: Theme.faintText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    TypeEntry {
        type: "login"
    }

    TypeEntry {
        type: "card"
    }

    TypeEntry {
        type: "identity"
    }

    TypeEntry {
        type: "note"
    }
}
