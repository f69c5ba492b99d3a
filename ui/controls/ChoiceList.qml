import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls

// A drop-down of labelled values. options: [{ value, label }, …]; an option
// whose value is "" is allowed. `value` belongs to the owner: choosing emits
// selected(value), and the list shows whatever `value` then holds.
ComboBox {
    id: root

    property var options: []
    property var value
    property string accessibleName: ""

    signal selected(var value)

    function sync() {
        currentIndex = indexOfValue(value);
    }

    model: options
    textRole: "label"
    valueRole: "value"
    implicitWidth: 200
    implicitHeight: Theme.controlHeight
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM + Theme.iconSizeSmall + Theme.spacingXs
    font: Theme.bodyFont
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: accessibleName !== "" ? accessibleName : displayText
    Accessible.onPressAction: if (enabled) popup.open()
    opacity: enabled ? 1 : 0.6

    onValueChanged: sync()
    onOptionsChanged: Qt.callLater(sync)
    Component.onCompleted: sync()
    onActivated: index => {
        root.selected(valueAt(index));
        sync();
    }

    contentItem: Text {
        text: root.displayText
        textFormat: Text.PlainText
        font: root.font
        color: root.currentIndex >= 0 ? Theme.text : Theme.faintText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: AppIcon {
        x: root.width - width - Theme.spacingM
        y: (root.height - height) / 2
        name: "chevron-down"
        size: Theme.iconSizeSmall
        color: Theme.mutedText
        rotation: root.popup.visible ? 180 : 0

        Behavior on rotation {
            NumberAnimation {
                duration: Theme.durationFast
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.width: Theme.borderWidth
        border.color: root.popup.visible || root.activeFocus ? Theme.accent
                    : root.hovered ? Theme.strongBorder : Theme.border

        Behavior on border.color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            shown: root.visualFocus
        }
    }

    delegate: ItemDelegate {
        id: option

        required property var modelData
        required property int index

        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: Theme.controlHeight - 2
        leftPadding: Theme.spacingM
        rightPadding: Theme.spacingM
        highlighted: root.highlightedIndex === index
        hoverEnabled: true
        text: modelData.label

        contentItem: Row {
            spacing: Theme.spacingS

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: option.availableWidth - check.width - parent.spacing
                text: option.text
                textFormat: Text.PlainText
                font: root.font
                color: Theme.text
                elide: Text.ElideRight
            }

            AppIcon {
                id: check
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: Theme.iconSizeSmall
                color: Theme.accent
                opacity: root.currentIndex === option.index ? 1 : 0
            }
        }

        background: Rectangle {
            radius: Theme.radiusSmall
            color: option.highlighted ? Theme.hover : Theme.transparent
        }
    }

    popup: Popup {
        y: root.height + 4
        width: Math.max(root.width, 160)
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        padding: 4

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ThemedScrollBar {}
        }

        background: Rectangle {
            color: Theme.raisedSurface
            radius: Theme.radius
            border.width: Theme.borderWidth
            border.color: Theme.border

            Shadow {
                radius: Theme.radius
            }
        }

        enter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.durationFast
            }
        }
    }
}
