import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// One figure of the dashboard's top row: a label, the value, a smaller line.
// A tile that leads somewhere is a button; the others are plain text.
AbstractButton {
    id: root

    property string label
    property string value
    property string detail
    property string iconName
    property color tint: Theme.accent
    property color tintSoft: Theme.accentSoft
    readonly property bool leads: enabled

    implicitWidth: 200
    padding: Theme.spacingL + 2
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: leads
    focusPolicy: leads ? Qt.StrongFocus : Qt.NoFocus
    Accessible.role: leads ? Accessible.Button : Accessible.StaticText
    Accessible.name: label + ": " + value + (detail !== "" ? ", " + detail : "")
    Accessible.onPressAction: if (leads) clicked()

    background: Rectangle {
        radius: Theme.radiusLarge
        color: Theme.surface
        border.width: Theme.borderWidth
        border.color: root.leads && root.hovered ? Theme.strongBorder : Theme.border

        Behavior on border.color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.down ? Theme.pressed : root.hovered ? Theme.hover : Theme.transparent
        }

        FocusRing {
            baseRadius: Theme.radiusLarge
            shown: root.visualFocus
        }
    }

    contentItem: ColumnLayout {
        id: column
        spacing: Theme.spacingXs

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS

            Text {
                Layout.fillWidth: true
                text: root.label
                font: Theme.labelFont
                color: Theme.mutedText
                elide: Text.ElideRight
            }

            Rectangle {
                implicitWidth: 28
                implicitHeight: 28
                radius: Theme.radius
                color: root.tintSoft

                AppIcon {
                    anchors.centerIn: parent
                    name: root.iconName
                    size: Theme.iconSizeSmall
                    color: root.tint
                }
            }
        }

        Text {
            Layout.fillWidth: true
            text: root.value
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.weight: Font.Bold
            color: Theme.text
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 16
        }

        Text {
            Layout.fillWidth: true
            text: root.detail
            font: Theme.smallFont
            color: Theme.mutedText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        // Tiles of a row share the tallest one's height; content stays on top.
        Item {
            Layout.fillHeight: true
        }
    }
}
