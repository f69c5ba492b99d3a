import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A linked record in the side panel: a small picture (the child), a caption
// above its name and detail, and an optional button at the end. Pressing the
// text part emits activated().
Rectangle {
    id: root

    property string caption
    property string title
    property string detail
    default property alias picture: pictureHolder.data
    property alias trailing: trailingHolder.data

    signal activated()

    implicitHeight: row.implicitHeight + 2 * Theme.spacingM
    radius: Theme.radius
    color: Theme.transparent
    border.width: Theme.borderWidth
    border.color: link.hovered ? Theme.strongBorder : Theme.border

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Theme.spacingM
        spacing: Theme.spacingM

        AbstractButton {
            id: link
            Layout.fillWidth: true
            implicitHeight: linkRow.implicitHeight
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            text: root.title
            Accessible.role: Accessible.Link
            Accessible.name: root.caption + ": " + root.title + (root.detail !== "" ? " " + root.detail : "")
            Accessible.onPressAction: root.activated()
            onClicked: root.activated()

            background: FocusRing {
                shown: link.visualFocus
            }

            contentItem: RowLayout {
                id: linkRow
                spacing: Theme.spacingM

                Item {
                    id: pictureHolder
                    implicitWidth: childrenRect.width
                    implicitHeight: childrenRect.height
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1

                    Text {
                        Layout.fillWidth: true
                        text: root.caption
                        font: Theme.captionFont
                        color: Theme.mutedText
                        elide: Text.ElideRight
                    }

                    Text {
                        Layout.fillWidth: true
                        text: root.detail !== "" ? root.title + "  " + root.detail : root.title
                        textFormat: Text.PlainText
                        font: Theme.labelFont
                        color: link.hovered ? Theme.accent : Theme.text
                        elide: Text.ElideRight
                    }
                }
            }
        }

        Item {
            id: trailingHolder
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            visible: children.length > 0
        }
    }
}
