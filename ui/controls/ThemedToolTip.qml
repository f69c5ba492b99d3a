import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls

// A tooltip in the theme's colours that opens after the usual delay.
ToolTip {
    id: root

    delay: Theme.tooltipDelay
    padding: Theme.spacingS
    topPadding: Theme.spacingXs + 1
    bottomPadding: Theme.spacingXs + 1
    font: Theme.captionFont

    contentItem: Text {
        text: root.text
        font: root.font
        color: Theme.tooltipText
        // Tips name subscriptions and categories as the user typed them.
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        color: Theme.tooltip
        radius: Theme.radiusSmall
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.durationFast
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: Theme.durationFast
        }
    }
}
