import QtQuick
import Lonta.Core
import Lonta.Controls

// The keyboard focus outline drawn just outside a control.
Rectangle {
    property bool shown: false
    property real baseRadius: Theme.radius

    anchors.fill: parent
    anchors.margins: -3
    radius: baseRadius + 3
    color: Theme.transparent
    border.width: Theme.focusRingWidth
    border.color: Theme.focusRing
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation {
            duration: Theme.durationFast
        }
    }
}
