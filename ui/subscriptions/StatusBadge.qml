import QtQuick
import Lonta.Core
import Lonta.Controls

// A subscription's status as a small pill: active green, trial blue, paused
// amber, cancelled grey.
Rectangle {
    id: root

    property string status
    property string label

    readonly property color tone: status === "active" ? Theme.success
                                : status === "trial" ? Theme.info
                                : status === "paused" ? Theme.warn : Theme.neutral
    readonly property color soft: status === "active" ? Theme.successSoft
                                : status === "trial" ? Theme.infoSoft
                                : status === "paused" ? Theme.warnSoft : Theme.neutralSoft

    implicitWidth: row.implicitWidth + 2 * Theme.spacingS + 2
    implicitHeight: 22
    radius: height / 2
    color: soft
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: root.tone
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font: Theme.captionFont
            color: root.tone
        }
    }
}
