import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A whole-number slider with its label and current value above it. `value`
// belongs to the owner: moving the handle emits moved(value).
ColumnLayout {
    id: root

    property string label
    property int value
    property int from: 0
    property int to: 100
    property alias slider: slider

    signal moved(int value)

    spacing: Theme.spacingS

    RowLayout {
        Layout.fillWidth: true

        Text {
            Layout.fillWidth: true
            text: root.label
            font: Theme.labelFont
            color: Theme.text
        }

        Rectangle {
            implicitWidth: Math.max(36, valueText.implicitWidth + Theme.spacingM)
            implicitHeight: 24
            radius: Theme.radiusSmall
            color: Theme.accentSoft

            Text {
                id: valueText
                anchors.centerIn: parent
                text: root.value
                font: Theme.labelFont
                color: Theme.accentSoftText
            }
        }
    }

    Slider {
        id: slider
        Layout.fillWidth: true
        from: root.from
        to: root.to
        stepSize: 1
        snapMode: Slider.SnapAlways
        value: root.value
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        leftPadding: 0
        rightPadding: 0
        implicitHeight: 24
        Accessible.name: root.label
        onMoved: {
            root.moved(Math.round(value));
            value = Qt.binding(() => root.value);
        }

        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 6
            radius: 3
            color: Theme.neutralSoft

            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 3
                color: Theme.accent
            }
        }

        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 18
            height: 18
            radius: 9
            color: Theme.accentText
            border.width: 2
            border.color: Theme.accent
            scale: slider.pressed ? 1.1 : slider.hovered ? 1.05 : 1

            Behavior on scale {
                NumberAnimation {
                    duration: Theme.durationFast
                }
            }

            FocusRing {
                shown: slider.visualFocus
                baseRadius: 9
            }
        }
    }
}
