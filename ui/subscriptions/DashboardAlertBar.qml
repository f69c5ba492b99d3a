import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// An alert of the dashboard: a warning in amber or red that leads to the
// page where the user can act on it.
AbstractButton {
    id: root

    required property string title
    required property bool emphasis
    required property string targetPage
    required property string focusId

    readonly property color tone: emphasis ? Theme.danger : Theme.warn
    readonly property color toneSoft: emphasis ? Theme.dangerSoft : Theme.warnSoft

    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM
    topPadding: Theme.spacingS + 2
    bottomPadding: Theme.spacingS + 2
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: Theme.radius
        color: root.toneSoft
        border.width: Theme.borderWidth
        border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, root.hovered ? 0.55 : 0.3)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.down ? Theme.pressed : root.hovered ? Theme.hover : Theme.transparent
        }

        FocusRing {
            shown: root.visualFocus
        }
    }

    contentItem: RowLayout {
        spacing: Theme.spacingM

        AppIcon {
            name: "triangle-alert"
            size: Theme.iconSizeSmall
            color: root.tone
        }

        Text {
            id: label
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font: Theme.labelFont
            color: Theme.text
            wrapMode: Text.Wrap
        }

        AppIcon {
            name: "chevron-right"
            size: Theme.iconSizeSmall
            color: Theme.mutedText
        }
    }
}
