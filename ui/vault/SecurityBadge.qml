import QtQuick
import Lonta.Core
import Lonta.Controls

// A small pill with a count in a tone's colours.
Rectangle {
    id: root

    property alias text: label.text
    property color textColor: Theme.text
    property color fill: Theme.neutralSoft

    implicitWidth: label.implicitWidth + 2 * Theme.spacingM
    implicitHeight: label.implicitHeight + Theme.spacingXs * 2
    radius: height / 2
    color: fill
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Text {
        id: label
        anchors.centerIn: parent
        font: Theme.labelFont
        color: root.textColor
        Accessible.ignored: true
    }
}
