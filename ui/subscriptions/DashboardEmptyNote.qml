import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A panel's empty state: a small icon, a line and an optional description
// and button, centred in the panel.
ColumnLayout {
    id: root

    property string iconName: "inbox"
    property string title
    property string description
    property string actionText

    signal actionTriggered()

    spacing: Theme.spacingS

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.spacingL
        implicitWidth: 40
        implicitHeight: 40
        radius: 20
        color: Theme.neutralSoft

        AppIcon {
            anchors.centerIn: parent
            name: root.iconName
            size: Theme.iconSize
            color: Theme.mutedText
        }
    }

    Text {
        Layout.fillWidth: true
        text: root.title
        font: Theme.labelFont
        color: Theme.text
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Text {
        Layout.fillWidth: true
        Layout.maximumWidth: 360
        Layout.alignment: Qt.AlignHCenter
        visible: root.description !== ""
        text: root.description
        font: Theme.smallFont
        color: Theme.mutedText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ActionButton {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.spacingXs
        visible: root.actionText !== ""
        size: "small"
        kind: "primary"
        iconName: "plus"
        text: root.actionText
        onClicked: root.actionTriggered()
    }

    Item {
        implicitHeight: Theme.spacingS
    }
}
