import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A modal dialog: a title, a scrolling body that never grows taller than the
// window less a margin, and an optional footer of buttons. Escape, a click
// outside and the close button all close it through closeRequested(); closing
// it from code (close(), accept()) does not emit it.
Dialog {
    id: root

    default property alias body: bodyColumn.data
    property alias footerItems: footerRow.data
    property int preferredWidth: 480
    property int windowMargin: Theme.spacingXl

    signal closeRequested()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(preferredWidth, parent ? parent.width - 2 * windowMargin : preferredWidth)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * windowMargin : implicitHeight)
    padding: 0
    topPadding: 0
    bottomPadding: 0
    spacing: 0
    font: Theme.bodyFont

    // Escape and outside clicks reject a Dialog; that is the close callback.
    onRejected: closeRequested()

    header: Item {
        implicitHeight: titleRow.implicitHeight + Theme.spacingL + Theme.spacingS

        RowLayout {
            id: titleRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: Theme.spacingXl
            anchors.rightMargin: Theme.spacingM
            anchors.topMargin: Theme.spacingL
            spacing: Theme.spacingS

            Text {
                Layout.fillWidth: true
                text: root.title
                font: Theme.subtitleFont
                color: Theme.text
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
            }

            IconButton {
                iconName: "x"
                label: Tr.t("common.close")
                size: "small"
                onClicked: root.reject()
            }
        }
    }

    contentItem: Flickable {
        id: flick
        implicitHeight: bodyColumn.implicitHeight + Theme.spacingS + Theme.spacingL
        implicitWidth: bodyColumn.implicitWidth + 2 * Theme.spacingXl
        contentHeight: bodyColumn.implicitHeight + Theme.spacingS + Theme.spacingL
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ThemedScrollBar {}

        ColumnLayout {
            id: bodyColumn
            x: Theme.spacingXl
            y: Theme.spacingS
            width: flick.width - 2 * Theme.spacingXl
            spacing: Theme.spacingL
        }
    }

    footer: Rectangle {
        visible: footerRow.children.length > 0
        implicitHeight: visible ? footerRow.implicitHeight + 2 * Theme.spacingL : 0
        color: Theme.transparent

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            height: Theme.borderWidth
            color: Theme.border
            visible: flick.contentHeight > flick.height
        }

        Row {
            id: footerRow
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXl
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingS
            layoutDirection: Qt.LeftToRight
        }
    }

    background: Rectangle {
        color: Theme.raisedSurface
        radius: Theme.radiusLarge
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title
        border.width: Theme.borderWidth
        border.color: Theme.border

        Shadow {
            radius: Theme.radiusLarge
            depth: 6
        }
    }

    Overlay.modal: Rectangle {
        color: Theme.scrim

        Behavior on opacity {
            NumberAnimation {
                duration: Theme.durationFast
            }
        }
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.durationFast
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "scale"
                from: 0.97
                to: 1
                duration: Theme.durationFast
                easing.type: Easing.OutCubic
            }
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: Theme.durationFast
        }
    }
}
