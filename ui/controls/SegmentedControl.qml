import QtQuick
import QtQuick.Controls.Basic
import Lonta.Core
import Lonta.Controls

// A row of mutually exclusive labelled values. options: [{ value, label }, …].
// `value` belongs to the owner: a click (or the arrow keys) emits
// selected(value).
Rectangle {
    id: root

    property var options: []
    property var value
    property string accessibleName: ""

    signal selected(var value)

    readonly property int count: options.length
    readonly property int currentIndex: {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === value)
                return i;
        }
        return -1;
    }
    readonly property int inset: 3
    readonly property real segmentWidth: count > 0 ? (width - 2 * inset - (count - 1) * 2) / count : 0

    function choose(index) {
        if (index >= 0 && index < count && index !== currentIndex)
            selected(options[index].value);
    }

    // Arrow keys choose the neighbour and take the focus along.
    function step(from, delta) {
        const index = from + delta;
        if (index < 0 || index >= count)
            return;
        choose(index);
        repeater.itemAt(index).forceActiveFocus(Qt.TabFocusReason);
    }

    implicitHeight: Theme.controlHeight
    implicitWidth: {
        let widest = 0;
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i);
            if (item)
                widest = Math.max(widest, item.implicitWidth);
        }
        return Math.max(widest, 64) * count + 2 * inset + (count - 1) * 2;
    }
    radius: Theme.radius
    color: Theme.sunkenSurface
    border.width: Theme.borderWidth
    border.color: Theme.border
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName

    // The raised pill under the chosen value; it slides between values.
    Rectangle {
        visible: root.currentIndex >= 0
        x: root.inset + root.currentIndex * (root.segmentWidth + 2)
        y: root.inset
        width: root.segmentWidth
        height: root.height - 2 * root.inset
        radius: Theme.radius - 2
        color: Theme.dark ? Theme.raisedSurface : Theme.surface
        border.width: Theme.borderWidth
        border.color: Theme.border

        Behavior on x {
            NumberAnimation {
                duration: Theme.duration
                easing.type: Easing.OutCubic
            }
        }
    }

    Row {
        x: root.inset
        y: root.inset
        spacing: 2

        Repeater {
            id: repeater
            model: root.options

            delegate: AbstractButton {
                id: segment

                required property var modelData
                required property int index
                readonly property bool chosen: index === root.currentIndex

                width: root.segmentWidth
                height: root.height - 2 * root.inset
                implicitWidth: label.implicitWidth + 2 * Theme.spacingM
                text: modelData.label
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.RadioButton
                Accessible.name: text
                Accessible.checked: chosen
                Accessible.onPressAction: if (enabled) root.choose(index)
                onClicked: root.choose(index)
                Keys.onLeftPressed: root.step(index, -1)
                Keys.onRightPressed: root.step(index, 1)

                contentItem: Text {
                    id: label
                    text: segment.text
                    font: Theme.labelFont
                    color: segment.chosen ? Theme.text : segment.hovered ? Theme.text : Theme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight

                    Behavior on color {
                        ColorAnimation {
                            duration: Theme.durationFast
                        }
                    }
                }

                background: Item {
                    FocusRing {
                        shown: segment.visualFocus
                        baseRadius: Theme.radius - 2
                    }
                }
            }
        }
    }
}
