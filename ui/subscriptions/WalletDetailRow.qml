import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A labelled value of the selected card with a copy button that shows on
// hover and when the keyboard reaches it.
Rectangle {
    id: root

    property string label
    property string value
    property bool mono: false

    signal copyRequested()

    implicitHeight: Math.max(Theme.controlHeight + 8, column.implicitHeight + Theme.spacingM)
    radius: Theme.radius
    color: hover.hovered ? Theme.hover : Theme.transparent

    Behavior on color {
        ColorAnimation {
            duration: Theme.durationFast
        }
    }

    HoverHandler {
        id: hover
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingS
        anchors.rightMargin: Theme.spacingXs
        spacing: Theme.spacingS

        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 1

            Text {
                Layout.fillWidth: true
                text: root.label
                font: Theme.captionFont
                color: Theme.mutedText
                elide: Text.ElideRight
            }

            Text {
                Layout.fillWidth: true
                text: root.value
                textFormat: Text.PlainText
                font: root.mono ? Theme.monoFont : Theme.bodyFont
                color: Theme.text
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: root.label + ": " + root.value
            }
        }

        IconButton {
            id: copyButton
            iconName: "copy"
            label: Tr.t("common.copy") + " · " + root.label
            size: "small"
            opacity: hover.hovered || activeFocus ? 1 : 0
            onClicked: root.copyRequested()

            Behavior on opacity {
                NumberAnimation {
                    duration: Theme.durationFast
                }
            }
        }
    }
}
