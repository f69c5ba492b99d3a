import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls

// The sidebar's search field look-alike: opens the search palette (Ctrl K).
AbstractButton {
    id: search

    property bool collapsed: false
    // The icon's offset from the left edge, as the sidebar's items have it.
    property real iconInset: 11

    objectName: "searchButton"
    implicitHeight: Theme.controlHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: Tr.t("nav.search")
    Accessible.name: Tr.t("nav.searchHint")
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        AppIcon {
            id: searchIcon
            x: search.iconInset
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: Theme.iconSizeSmall
            color: search.hovered || search.visualFocus ? Theme.text : Theme.mutedText
        }

        Text {
            anchors.left: searchIcon.right
            anchors.leftMargin: Theme.spacingS + 2
            anchors.right: searchKeys.left
            anchors.rightMargin: Theme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            text: search.text
            font: Theme.bodyFont
            color: Theme.mutedText
            elide: Text.ElideRight
            opacity: search.collapsed ? 0 : 1
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation {
                    duration: Theme.durationFast
                }
            }
        }

        Rectangle {
            id: searchKeys
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            visible: !search.collapsed
            implicitWidth: searchKeyText.implicitWidth + 10
            implicitHeight: searchKeyText.implicitHeight + 4
            radius: 4
            color: Theme.surface
            border.width: Theme.borderWidth
            border.color: Theme.border

            Text {
                id: searchKeyText
                anchors.centerIn: parent
                text: "Ctrl K"
                font: Theme.captionFont
                color: Theme.mutedText
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: search.down ? Theme.pressed : Theme.sunkenSurface
        border.width: Theme.borderWidth
        border.color: search.hovered ? Theme.strongBorder : Theme.border

        Behavior on border.color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            anchors.margins: -2
            shown: search.visualFocus
        }
    }

    ThemedToolTip {
        x: search.width + Theme.spacingS
        y: (search.height - height) / 2
        text: Tr.t("nav.searchHint")
        visible: search.hovered || search.visualFocus
    }
}

