import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The live one-time code of a login's `totp` key: the code in two groups, a
// ring counting down the seconds of its step, and a copy button. A key that
// gives no usable code shows totp.invalid instead.
ColumnLayout {
    id: root

    property string totp

    // Copies the code as the site wants it typed: without the space.
    function copyCode() {
        if (model.code !== "" && Vault.isOpen)
            Vault.store.copy(model.code, Tr.t("totp.copyLabel"));
    }

    spacing: Theme.spacingXs

    TotpModel {
        id: model

        key: root.totp
        active: root.visible
    }

    Text {
        Layout.fillWidth: true
        text: Tr.t("totp.label")
        font: Theme.captionFont
        color: Theme.mutedText
        elide: Text.ElideRight
    }

    Text {
        objectName: "totpInvalid"
        Layout.fillWidth: true
        visible: !model.valid
        text: Tr.t("totp.invalid")
        font: Theme.bodyFont
        color: Theme.danger
        wrapMode: Text.Wrap
    }

    RowLayout {
        visible: model.valid
        spacing: Theme.spacingM

        Text {
            id: codeText
            objectName: "totpCode"

            // Keeps the row's height before the first code arrives.
            Layout.minimumHeight: implicitHeight
            text: model.groupedCode !== "" ? model.groupedCode : " "
            font.family: Theme.monoFamily
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
            font.letterSpacing: 3
            color: Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: Tr.t("totp.label") + " " + model.groupedCode
        }

        Item {
            id: ring
            objectName: "totpRing"

            readonly property real stroke: 3
            readonly property color tint: model.warning ? Theme.danger : Theme.accent

            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 30
            implicitHeight: 30
            visible: model.code !== ""

            Shape {
                anchors.fill: parent

                ShapePath {
                    strokeColor: Theme.neutralSoft
                    strokeWidth: ring.stroke
                    fillColor: Theme.transparent

                    PathAngleArc {
                        centerX: ring.width / 2
                        centerY: ring.height / 2
                        radiusX: (ring.width - ring.stroke) / 2
                        radiusY: radiusX
                        startAngle: 0
                        sweepAngle: 360
                    }
                }

                ShapePath {
                    strokeColor: ring.tint
                    strokeWidth: ring.stroke
                    fillColor: Theme.transparent
                    capStyle: ShapePath.RoundCap

                    // Full at the start of a step, clockwise from the top.
                    PathAngleArc {
                        centerX: ring.width / 2
                        centerY: ring.height / 2
                        radiusX: (ring.width - ring.stroke) / 2
                        radiusY: radiusX
                        startAngle: -90
                        sweepAngle: 360 * model.fraction
                    }
                }
            }

            Text {
                anchors.centerIn: parent
                text: model.remaining
                font: Theme.captionFont
                color: model.warning ? Theme.danger : Theme.mutedText
            }

            HoverHandler {
                id: ringHover
            }

            ThemedToolTip {
                text: model.remainingText
                visible: ringHover.hovered
            }
        }

        IconButton {
            objectName: "totpCopy"
            iconName: "copy"
            label: Tr.t("common.copy")
            enabled: model.code !== ""
            onClicked: root.copyCode()
        }
    }
}
