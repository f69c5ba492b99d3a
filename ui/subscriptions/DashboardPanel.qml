import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A dashboard panel: a title, a description, an optional button on the
// right of the heading, and the content in a column below.
Rectangle {
    id: root

    property string title
    property string description
    property string actionText
    property string actionIcon
    property alias actionButton: action
    default property alias content: contentColumn.data

    signal actionTriggered()

    implicitWidth: outer.implicitWidth + 2 * Theme.spacingXl
    implicitHeight: outer.implicitHeight + 2 * Theme.spacingXl
    color: Theme.surface
    radius: Theme.radiusLarge
    border.width: Theme.borderWidth
    border.color: Theme.border

    ColumnLayout {
        id: outer
        anchors.fill: parent
        anchors.margins: Theme.spacingXl
        spacing: Theme.spacingL

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.fillWidth: true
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

            ActionButton {
                id: action
                Layout.alignment: Qt.AlignTop
                visible: root.actionText !== ""
                size: "small"
                kind: "ghost"
                text: root.actionText
                iconName: root.actionIcon
                onClicked: root.actionTriggered()
            }
        }

        ColumnLayout {
            id: contentColumn
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.spacingXs
        }
    }
}
