import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// The thin line between two settings.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: Theme.borderWidth
    color: Theme.border
}
