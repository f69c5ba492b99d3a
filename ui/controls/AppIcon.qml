import QtQuick
import Lonta.Core
import Lonta.Controls

// One icon of the embedded set, drawn in a theme colour.
Image {
    id: root

    property string name
    property color color: Theme.text
    property int size: Theme.iconSize

    width: size
    height: size
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
    source: name !== "" ? Theme.iconUrl(name, color) : ""
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
