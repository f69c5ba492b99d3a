import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// One item in the vault list: its icon, name, favourite star and summary.
// A login with a password offers to copy it while the pointer is over the
// row, without selecting it.
AbstractButton {
    id: root

    required property int index
    required property string itemId
    required property string title
    required property string summary
    required property bool favorite
    required property bool hasPassword
    required property var iconItem

    property bool selected: false
    // The keyboard's place in the list.
    property bool keyboardCurrent: false

    signal copyPasswordRequested()

    implicitWidth: 320
    implicitHeight: 60
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM
    text: title
    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + summary
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()

    contentItem: RowLayout {
        spacing: Theme.spacingM

        ItemIcon {
            Layout.alignment: Qt.AlignVCenter
            item: root.iconItem
            size: 32
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1

            // The star sits right after the name, which gives way to it.
            Item {
                Layout.fillWidth: true
                implicitHeight: titleText.implicitHeight

                Text {
                    id: titleText
                    width: Math.min(implicitWidth, parent.width - (star.visible ? star.width + Theme.spacingXs + 2 : 0))
                    text: root.title
                    textFormat: Text.PlainText
                    font: Theme.labelFont
                    color: Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                FavoriteStar {
                    id: star
                    x: titleText.width + Theme.spacingXs + 2
                    anchors.verticalCenter: titleText.verticalCenter
                    visible: root.favorite
                    size: 12
                }
            }

            Text {
                Layout.fillWidth: true
                text: root.summary
                textFormat: Text.PlainText
                font: Theme.smallFont
                color: Theme.mutedText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        ActionButton {
            objectName: "copyPasswordButton"
            Layout.alignment: Qt.AlignVCenter
            visible: root.hasPassword && root.hovered
            size: "small"
            iconName: "copy"
            text: Tr.t("common.password")
            focusPolicy: Qt.NoFocus
            onClicked: root.copyPasswordRequested()
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: root.selected ? Theme.accentSoft
             : root.down ? Theme.pressed
             : root.hovered ? Theme.hover : Theme.transparent

        Behavior on color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            anchors.margins: -1
            shown: root.keyboardCurrent
        }
    }
}
