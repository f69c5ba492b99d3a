import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// One setting: its label and description on the left, its control on the
// right, or below them when `stacked` (a grid, a list).
GridLayout {
    id: root

    property string label
    property string description
    property bool stacked: false
    default property alias control: holder.data

    columns: stacked ? 1 : 2
    columnSpacing: Theme.spacingXl
    rowSpacing: Theme.spacingM

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 2

        Text {
            Layout.fillWidth: true
            text: root.label
            font: Theme.bodyFont
            color: Theme.text
            wrapMode: Text.Wrap
        }

        Text {
            Layout.fillWidth: true
            visible: root.description !== ""
            text: root.description
            font: Theme.smallFont
            color: Theme.mutedText
            wrapMode: Text.Wrap
            lineHeight: 1.1
        }
    }

    // Children size themselves with Layout properties; a stacked row lends
    // them its whole width.
    RowLayout {
        id: holder
        Layout.fillWidth: root.stacked
        Layout.alignment: root.stacked ? Qt.AlignLeft : Qt.AlignRight | Qt.AlignVCenter
        spacing: Theme.spacingS
    }
}
