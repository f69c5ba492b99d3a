import QtQuick
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The icon of an item: a login's site icon, a card's colour chip, or the
// type icon on a neutral tile. `item` holds the item's document fields
// (type, name, urls, color).
Item {
    id: root

    property var item
    property int size: 32

    readonly property string type: item && item.type ? item.type : ""
    readonly property bool isLogin: type === "login"
    readonly property bool isCard: type === "card"

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true

    // The pieces are tiny; the hidden ones are given nothing to load.
    SiteIcon {
        visible: root.isLogin
        size: root.size
        address: root.isLogin && root.item.urls && root.item.urls.length > 0 ? root.item.urls[0] : ""
        name: root.isLogin && root.item.name ? root.item.name : ""
    }

    CardColorChip {
        visible: root.isCard
        size: root.size
        color: root.isCard && root.item.color ? root.item.color : "graphite"
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.isLogin && !root.isCard
        radius: Math.max(4, Math.round(root.size / 4))
        color: Theme.neutralSoft
        border.width: Theme.borderWidth
        border.color: Theme.border

        AppIcon {
            anchors.centerIn: parent
            name: parent.visible ? VaultItems.typeIcon(root.type) : ""
            size: Math.round(root.size * 0.45)
            color: Theme.mutedText
        }
    }
}
