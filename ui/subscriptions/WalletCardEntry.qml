import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// One card of the wallet's strip: its picture, kind and live subscription
// count. The selected one is raised with a shadow and underlined; the
// others are dimmed.
AbstractButton {
    id: root

    required property int index
    required property string cardId
    required property var card
    required property string kind
    required property string subscriptions
    required property string accessibleName
    required property bool selected

    readonly property int pictureWidth: 232

    implicitWidth: pictureWidth + 2 * Theme.spacingS
    implicitHeight: column.implicitHeight + 2 * Theme.spacingS + 6
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: Theme.spacingS
    topPadding: Theme.spacingS + 6
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.pressed: selected
    Accessible.onPressAction: clicked()

    background: Item {
        FocusRing {
            baseRadius: Theme.radiusLarge
            anchors.margins: 0
            shown: root.visualFocus
        }
    }

    contentItem: ColumnLayout {
        id: column
        spacing: Theme.spacingS
        opacity: root.selected || root.hovered ? 1 : 0.6

        Behavior on opacity {
            NumberAnimation {
                duration: Theme.durationFast
            }
        }

        Item {
            implicitWidth: root.pictureWidth
            implicitHeight: picture.implicitHeight

            CardVisual {
                id: picture
                width: root.pictureWidth
                y: root.selected ? -6 : 0
                card: root.card

                Behavior on y {
                    NumberAnimation {
                        duration: Theme.duration
                        easing.type: Easing.OutCubic
                    }
                }

                Shadow {
                    visible: root.selected
                    radius: 4.5 * picture.unit
                    depth: 6
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 2
            spacing: 0

            Text {
                Layout.fillWidth: true
                text: root.kind
                font: Theme.labelFont
                color: Theme.text
                elide: Text.ElideRight
            }

            Text {
                Layout.fillWidth: true
                text: root.subscriptions
                font: Theme.captionFont
                color: Theme.mutedText
                elide: Text.ElideRight
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 3
            radius: 1.5
            color: root.selected ? Theme.accent : Theme.transparent

            Behavior on color {
                ColorAnimation {
                    duration: Theme.durationFast
                }
            }
        }
    }
}
