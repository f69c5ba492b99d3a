import QtQuick
import Lonta.Core
import Lonta.Controls

// The save state at the foot of the sidebar: a dot in the state's tone that
// breathes while saving, with its words beside it, or as a tooltip when the
// sidebar is folded.
Item {
    id: indicator

    // VaultStore.Saved, Saving or Error.
    property int saveState: VaultStore.Saved
    property bool collapsed: false
    // Where the dot sits, to line up with the sidebar's icons.
    property real iconInset: 11

    readonly property bool saving: saveState === VaultStore.Saving
    readonly property bool failed: saveState === VaultStore.Error
    readonly property string text: Tr.t(saving ? "nav.saving" : failed ? "nav.saveError" : "nav.saved")
    readonly property color tone: saving ? Theme.warn : failed ? Theme.danger : Theme.success

    objectName: "saveIndicator"
    implicitHeight: Theme.controlHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    HoverHandler {
        id: saveHover
    }

    Rectangle {
        id: dot
        x: indicator.iconInset + (Theme.iconSize - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        radius: 4
        color: indicator.tone

        Behavior on color {
            ColorAnimation {
                duration: Theme.duration
            }
        }

        SequentialAnimation on opacity {
            running: indicator.saving
            loops: Animation.Infinite
            alwaysRunToEnd: true

            NumberAnimation {
                to: 0.3
                duration: 600
                easing.type: Easing.InOutSine
            }
            NumberAnimation {
                to: 1
                duration: 600
                easing.type: Easing.InOutSine
            }
        }
    }

    Text {
        anchors.left: dot.right
        anchors.leftMargin: Theme.spacingS + 2
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: indicator.text
        font: Theme.captionFont
        color: indicator.failed ? Theme.danger : Theme.mutedText
        elide: Text.ElideRight
        visible: !indicator.collapsed
    }

    ThemedToolTip {
        x: indicator.width + Theme.spacingS
        y: (indicator.height - height) / 2
        text: indicator.text
        visible: indicator.collapsed && saveHover.hovered
    }
}

