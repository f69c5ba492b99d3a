import QtQuick
import Lonta.Core
import Lonta.Controls

// A small turning circle for busy states.
AppIcon {
    id: root

    property bool running: visible

    name: "loader-circle"

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: root.running
    }
}
