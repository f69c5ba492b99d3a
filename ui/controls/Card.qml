import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A bordered surface grouping related content, with an optional heading.
// Children are laid out in a column.
Rectangle {
    id: root

    property string title
    property string description
    property int padding: Theme.spacingXl
    property alias spacing: contentColumn.spacing
    default property alias content: contentColumn.data

    implicitWidth: outer.implicitWidth + 2 * padding
    implicitHeight: outer.implicitHeight + 2 * padding
    color: Theme.surface
    radius: Theme.radiusLarge
    border.width: Theme.borderWidth
    border.color: Theme.border

    Behavior on color {
        ColorAnimation {
            duration: Theme.duration
        }
    }

    ColumnLayout {
        id: outer
        anchors.fill: parent
        anchors.margins: root.padding
        spacing: Theme.spacingL

        ColumnLayout {
            Layout.fillWidth: true
            visible: root.title !== "" || root.description !== ""
            spacing: 2

            Text {
                Layout.fillWidth: true
                visible: root.title !== ""
                text: root.title
                font: Theme.subtitleFont
                color: Theme.text
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Text {
                Layout.fillWidth: true
                visible: root.description !== ""
                text: root.description
                font: Theme.smallFont
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
        }

        ColumnLayout {
            id: contentColumn
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.spacingM
        }
    }
}
