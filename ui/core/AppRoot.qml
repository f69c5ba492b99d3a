import QtQuick
import QtQuick.Controls

// Stand-in for the application root until the lock screen and the main
// layout arrive: the application mark on a quiet background.
Pane {
    id: root

    padding: 0

    Column {
        anchors.centerIn: parent
        spacing: 20

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            source: "qrc:/lonta/app/lonta.svg"
            sourceSize: Qt.size(192, 192)
            smooth: true
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Lonta"
            font.family: "Manrope"
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
    }
}
