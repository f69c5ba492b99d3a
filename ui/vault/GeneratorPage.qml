import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The password generator page: mode, the value with its strength, length and
// character classes, and the values copied during this session.
Item {
    id: page

    // The open vault's store, from the main layout; copies go through it.
    property VaultStore store: null
    property alias generator: generator

    implicitWidth: 960
    implicitHeight: 720

    GeneratorModel {
        id: generator
        store: page.store
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.spacingXxl
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ThemedScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.spacingXxl
            y: Theme.spacingXxl
            width: Math.min(flick.width - 2 * Theme.spacingXxl, 1120)
            spacing: Theme.spacingXl

            PageHeader {
                Layout.fillWidth: true
                title: Tr.t("gen.title")
                description: Tr.t("gen.description")
            }

            GridLayout {
                Layout.fillWidth: true
                columns: column.width >= 820 ? 2 : 1
                columnSpacing: Theme.spacingXl
                rowSpacing: Theme.spacingXl

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    Layout.alignment: Qt.AlignTop
                    spacing: Theme.spacingXl

                    Card {
                        Layout.fillWidth: true
                        spacing: Theme.spacingL

                        SegmentedControl {
                            objectName: "modeChoice"
                            Layout.preferredWidth: 260
                            accessibleName: Tr.t("gen.title")
                            options: [
                                { value: "password", label: Tr.t("gen.password") },
                                { value: "pin", label: Tr.t("gen.pin") }
                            ]
                            value: generator.mode
                            onSelected: v => generator.mode = v
                        }

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: valueText.implicitHeight + 2 * Theme.spacingL
                            radius: Theme.radius
                            color: Theme.sunkenSurface
                            border.width: Theme.borderWidth
                            border.color: Theme.border

                            TextEdit {
                                id: valueText
                                objectName: "valueText"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.margins: Theme.spacingL
                                readOnly: true
                                selectByMouse: true
                                persistentSelection: false
                                activeFocusOnPress: true
                                textFormat: TextEdit.RichText
                                wrapMode: TextEdit.WrapAnywhere
                                font.family: Theme.monoFamily
                                font.pixelSize: 22
                                color: Theme.text
                                selectionColor: Theme.selection
                                selectedTextColor: Theme.text
                                text: PasswordTools.colouredHtml(generator.value, Theme.info, Theme.danger)
                                Accessible.role: Accessible.StaticText
                                Accessible.name: generator.value
                            }
                        }

                        StrengthMeter {
                            Layout.fillWidth: true
                            score: generator.score
                            bits: generator.bits
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingS

                            Item {
                                Layout.fillWidth: true
                            }

                            ActionButton {
                                objectName: "refreshButton"
                                text: Tr.t("gen.refresh")
                                iconName: "refresh-cw"
                                onClicked: generator.regenerate()
                            }

                            ActionButton {
                                objectName: "copyButton"
                                kind: "primary"
                                text: Tr.t("common.copy")
                                iconName: "copy"
                                onClicked: generator.copyCurrent()
                            }
                        }
                    }

                    Card {
                        Layout.fillWidth: true
                        spacing: Theme.spacingS

                        LabelledSlider {
                            objectName: "lengthSlider"
                            Layout.fillWidth: true
                            Layout.bottomMargin: Theme.spacingS
                            label: Tr.t("gen.length")
                            value: generator.currentLength
                            from: generator.minLength
                            to: generator.maxLength
                            onMoved: v => generator.currentLength = v
                        }

                        ColumnLayout {
                            objectName: "classSwitches"
                            Layout.fillWidth: true
                            Layout.leftMargin: -Theme.spacingM
                            Layout.rightMargin: -Theme.spacingM
                            visible: generator.mode === "password"
                            spacing: 2

                            SwitchRow {
                                objectName: "upperSwitch"
                                Layout.fillWidth: true
                                label: Tr.t("gen.upper")
                                checked: generator.upper
                                onSwitched: on => generator.upper = on
                            }

                            SwitchRow {
                                objectName: "lowerSwitch"
                                Layout.fillWidth: true
                                label: Tr.t("gen.lower")
                                checked: generator.lower
                                onSwitched: on => generator.lower = on
                            }

                            SwitchRow {
                                objectName: "digitsSwitch"
                                Layout.fillWidth: true
                                label: Tr.t("gen.digits")
                                checked: generator.digits
                                onSwitched: on => generator.digits = on
                            }

                            SwitchRow {
                                objectName: "symbolsSwitch"
                                Layout.fillWidth: true
                                label: Tr.t("gen.symbols")
                                checked: generator.symbols
                                onSwitched: on => generator.symbols = on
                            }

                            SwitchRow {
                                objectName: "ambiguousSwitch"
                                Layout.fillWidth: true
                                label: Tr.t("gen.ambiguous")
                                description: Tr.t("gen.ambiguousDesc")
                                checked: generator.avoidAmbiguous
                                onSwitched: on => generator.avoidAmbiguous = on
                            }
                        }
                    }
                }

                Card {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    Layout.alignment: Qt.AlignTop
                    title: Tr.t("gen.history")
                    description: Tr.t("gen.historyDesc")
                    spacing: Theme.spacingXs

                    Text {
                        Layout.fillWidth: true
                        visible: GeneratorHistory.count === 0
                        text: Tr.t("gen.historyEmpty")
                        font: Theme.bodyFont
                        color: Theme.faintText
                    }

                    Repeater {
                        model: GeneratorHistory

                        delegate: Rectangle {
                            id: entry

                            required property string value

                            Layout.fillWidth: true
                            implicitHeight: Theme.controlHeight + 4
                            radius: Theme.radius
                            color: entryHover.hovered ? Theme.hover : Theme.transparent

                            HoverHandler {
                                id: entryHover
                            }

                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: Theme.spacingS
                                anchors.rightMargin: 2
                                spacing: Theme.spacingS

                                Text {
                                    Layout.fillWidth: true
                                    text: entry.value
                                    font: Theme.monoFont
                                    color: Theme.text
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    textFormat: Text.PlainText
                                }

                                IconButton {
                                    iconName: "copy"
                                    label: Tr.t("common.copy")
                                    size: "small"
                                    onClicked: generator.copyText(entry.value)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
