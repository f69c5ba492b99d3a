import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// The top of a page: its title, a description and the page's actions.
RowLayout {
    id: root

    property string title
    property string description
    default property alias actions: actionRow.data

    spacing: Theme.spacingL

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: Theme.spacingXs

        Text {
            Layout.fillWidth: true
            text: root.title
            font: Theme.titleFont
            color: Theme.text
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            Layout.fillWidth: true
            visible: root.description !== ""
            text: root.description
            font: Theme.bodyFont
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }

    Row {
        id: actionRow
        Layout.alignment: Qt.AlignVCenter
        spacing: Theme.spacingS
    }
}
