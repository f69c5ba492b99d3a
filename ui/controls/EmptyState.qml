import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// What a page or list shows while it has nothing: an icon, a title, a
// description and an optional action.
ColumnLayout {
    id: root

    property string iconName: "inbox"
    property string title
    property string description
    property string actionText
    property string actionIcon: ""

    signal actionTriggered()

    spacing: Theme.spacingM

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: Theme.spacingXs
        implicitWidth: 56
        implicitHeight: 56
        radius: 28
        color: Theme.accentSoft

        AppIcon {
            anchors.centerIn: parent
            name: root.iconName
            size: 26
            color: Theme.accentSoftText
        }
    }

    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 420
        text: root.title
        font: Theme.subtitleFont
        color: Theme.text
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 420
        visible: root.description !== ""
        text: root.description
        font: Theme.bodyFont
        color: Theme.mutedText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ActionButton {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.spacingS
        visible: root.actionText !== ""
        kind: "primary"
        text: root.actionText
        iconName: root.actionIcon
        onClicked: root.actionTriggered()
    }
}
