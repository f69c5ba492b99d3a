import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// One figure of the side panel: a small label over its value.
Rectangle {
    id: root

    property string label
    property string value

    implicitHeight: figure.implicitHeight + 2 * Theme.spacingM
    radius: Theme.radius
    color: Theme.transparent
    border.width: Theme.borderWidth
    border.color: Theme.border
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    ColumnLayout {
        id: figure
        anchors.fill: parent
        anchors.margins: Theme.spacingM
        spacing: 2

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
            font: Theme.labelFont
            color: Theme.text
            elide: Text.ElideRight
        }
    }
}
