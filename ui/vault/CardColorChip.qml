import QtQuick
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// A neutral tile holding a miniature card in one of the card colours.
Item {
    id: root

    property string color: "graphite"
    property int size: 32

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: Math.max(4, Math.round(root.size / 4))
        color: Theme.neutralSoft
        border.width: Theme.borderWidth
        border.color: Theme.border
    }

    CardSurface {
        anchors.centerIn: parent
        width: Math.round(root.size * 0.62)
        height: Math.round(root.size * 0.42)
        radius: Math.max(2, root.size * 0.06)
        colorName: root.color
    }
}
