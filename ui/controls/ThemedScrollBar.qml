import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls

// A slim scroll bar that darkens while hovered or dragged.
ScrollBar {
    id: root

    padding: 2
    minimumSize: 0.08

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: root.pressed || root.hovered ? Theme.mutedText : Theme.strongBorder
        opacity: root.policy === ScrollBar.AlwaysOn || (root.active && root.size < 1.0) ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: Theme.duration
            }
        }
    }

    background: Item {}
}
