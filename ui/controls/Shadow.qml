import QtQuick
import Lonta.Core
import Lonta.Controls

// A soft drop shadow behind an opaque raised surface, built from a few
// translucent layers (this Qt has no graphical effects module).
Item {
    id: root

    property real radius: Theme.radiusLarge
    property int depth: 4

    anchors.fill: parent
    z: -1

    Repeater {
        model: root.depth
        delegate: Rectangle {
            required property int index
            readonly property int spread: index + 1

            x: -spread
            y: -spread + Math.ceil(spread / 2) + 1
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: root.radius + spread
            color: Theme.shadow
            opacity: 0.9 / (root.depth + index)
        }
    }
}
