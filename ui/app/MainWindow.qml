import QtQuick
import QtQuick.Controls

// The one window. The shell centres it on the screen and shows it; its
// content is the application root.
ApplicationWindow {
    id: window

    objectName: "main"
    title: "Lonta"
    width: 1280
    height: 820
    minimumWidth: 960
    minimumHeight: 640
    visible: false

    AppRoot {
        anchors.fill: parent
    }
}
