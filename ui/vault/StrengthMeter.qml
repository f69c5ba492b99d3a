import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// Four short bars and "label · ~bits bits" for a strength estimate. Score 0
// and 1 both light one bar. With `neutral` the bars stay grey and
// `neutralText` shows instead (an empty field on the first-run screen).
RowLayout {
    id: root

    property int score: 0
    property int bits: 0
    property bool neutral: false
    property string neutralText: ""

    readonly property int litBars: neutral ? 0 : Math.max(1, score)
    readonly property color tone: Theme.strengthColors[Math.max(0, Math.min(4, score))]

    spacing: Theme.spacingM
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Row {
        Layout.alignment: Qt.AlignVCenter
        spacing: 4

        Repeater {
            model: 4

            delegate: Rectangle {
                required property int index

                width: 28
                height: 6
                radius: 3
                color: index < root.litBars ? root.tone : Theme.neutralSoft

                Behavior on color {
                    ColorAnimation {
                        duration: Theme.duration
                    }
                }
            }
        }
    }

    Text {
        id: label
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: root.neutral ? root.neutralText
                           : Tr.t("strength.bits", { label: Tr.t("strength." + root.score), bits: root.bits })
        font: Theme.smallFont
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
}
