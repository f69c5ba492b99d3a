import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// One font to choose: "Aa" and the font's name, both set in that typeface;
// the chosen one is ringed.
AbstractButton {
    id: root

    property string family
    property bool chosen: false

    implicitHeight: 84
    implicitWidth: 180
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: chosen
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: ColumnLayout {
        spacing: 2

        Item {
            Layout.fillHeight: true
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Aa"
            font.family: root.family
            font.pixelSize: 30
            font.weight: Font.Bold
            color: root.chosen ? Theme.accentSoftText : Theme.text
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: root.availableWidth
            text: root.text
            font.family: root.family
            font.pixelSize: Theme.fontSizeSmall
            color: Theme.mutedText
            elide: Text.ElideRight
        }

        Item {
            Layout.fillHeight: true
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: root.chosen ? Theme.accentSoft : root.hovered ? Theme.hover : Theme.sunkenSurface
        border.width: root.chosen ? 2 : Theme.borderWidth
        border.color: root.chosen ? Theme.accent : root.hovered ? Theme.strongBorder : Theme.border

        Behavior on color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            shown: root.visualFocus
        }
    }
}
