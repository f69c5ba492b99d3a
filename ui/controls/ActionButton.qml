import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A text button with an optional leading icon.
// kind: "primary", "secondary" (default), "ghost" or "danger"; size: "normal" or "small".
Button {
    id: root

    property string kind: "secondary"
    property string size: "normal"
    property string iconName: ""
    // Shows a spinner in place of the icon and ignores clicks.
    property bool busy: false

    readonly property bool small: size === "small"
    readonly property bool filled: kind === "primary" || kind === "danger"
    readonly property color labelColor: {
        if (filled)
            return Theme.accentText;
        return Theme.text;
    }
    readonly property color fillColor: {
        if (kind === "primary")
            return root.down ? Theme.accentPressed : root.hovered ? Theme.accentHover : Theme.accent;
        if (kind === "danger")
            return root.down ? Theme.dangerPressed : root.hovered ? Theme.dangerHover : Theme.danger;
        if (kind === "ghost")
            return Theme.transparent;
        return Theme.surface;
    }

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: small ? Theme.controlHeightSmall : Theme.controlHeight
    leftPadding: small ? Theme.spacingS + 2 : Theme.spacingL
    rightPadding: leftPadding
    topPadding: 0
    bottomPadding: 0
    spacing: small ? Theme.spacingXs + 2 : Theme.spacingS
    font: small ? Theme.labelFont : Theme.buttonFont
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        RowLayout {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: root.spacing

            Spinner {
                visible: root.busy
                size: root.small ? Theme.iconSizeSmall - 2 : Theme.iconSizeSmall
                color: root.labelColor
            }

            AppIcon {
                visible: root.iconName !== "" && !root.busy
                name: root.iconName
                size: root.small ? Theme.iconSizeSmall - 2 : Theme.iconSizeSmall
                color: root.labelColor
            }

            Text {
                Layout.fillWidth: true
                visible: root.text !== ""
                text: root.text
                font: root.font
                color: root.labelColor
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    background: Rectangle {
        implicitWidth: root.small ? 56 : 72
        radius: Theme.radius
        color: root.fillColor
        border.width: root.kind === "secondary" ? Theme.borderWidth : 0
        border.color: root.hovered ? Theme.strongBorder : Theme.border

        Behavior on color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        // Hover and press tint for the unfilled kinds.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: !root.filled
            color: root.down ? Theme.pressed : root.hovered ? Theme.hover : Theme.transparent

            Behavior on color {
                ColorAnimation {
                    duration: Theme.durationFast
                }
            }
        }

        FocusRing {
            shown: root.visualFocus
        }
    }

    opacity: enabled ? 1 : 0.5
}
