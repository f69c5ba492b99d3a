import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// Exchange rates and categories, with the rules on what can be removed.
ColumnLayout {
    id: root

    required property SettingsModel settings

    spacing: Theme.spacingL

    SettingsRow {
        Layout.fillWidth: true
        stacked: true
        label: Tr.t("settings.subscriptions.rates")
        description: Tr.t("settings.subscriptions.ratesDesc")

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM

            GridLayout {
                objectName: "rateGrid"
                Layout.fillWidth: true
                columns: 2
                columnSpacing: Theme.spacingL
                rowSpacing: Theme.spacingS

                Repeater {
                    model: root.settings.rates

                    delegate: RowLayout {
                        id: rateLine

                        required property string code
                        required property real rate
                        required property bool removable

                        function shown(value) {
                            return String(Math.round(value * 10000) / 10000);
                        }

                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: Theme.spacingS
                        // Not while typing: an empty field reads as 0 but stays empty.
                        onRateChanged: if (!rateField.activeFocus) rateField.text = shown(rate)

                        Text {
                            Layout.preferredWidth: 44
                            text: rateLine.code
                            textFormat: Text.PlainText
                            font.family: Theme.monoFamily
                            font.pixelSize: Theme.fontSizeBody
                            font.weight: Font.DemiBold
                            color: Theme.text
                        }

                        InputField {
                            id: rateField
                            objectName: "rate_" + rateLine.code
                            Layout.fillWidth: true
                            Layout.minimumWidth: 80
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            horizontalAlignment: TextInput.AlignRight
                            Accessible.role: Accessible.EditableText
                            Accessible.name: rateLine.code
                            Component.onCompleted: text = rateLine.shown(rateLine.rate)
                            onTextEdited: root.settings.setRate(rateLine.code, text)
                            onEditingFinished: text = rateLine.shown(rateLine.rate)
                        }

                        IconButton {
                            objectName: "removeRate_" + rateLine.code
                            size: "small"
                            iconName: "x"
                            label: Tr.t("common.remove") + " " + rateLine.code
                            opacity: rateLine.removable ? 1 : 0
                            enabled: rateLine.removable
                            focusPolicy: rateLine.removable ? Qt.StrongFocus : Qt.NoFocus
                            onClicked: root.settings.removeRate(rateLine.code)
                        }
                    }
                }
            }

            RowLayout {
                spacing: Theme.spacingS

                InputField {
                    id: currencyInput
                    objectName: "currencyInput"
                    Layout.preferredWidth: 140
                    placeholderText: Tr.t("settings.subscriptions.currencyPlaceholder")
                    font.family: Theme.monoFamily
                    font.pixelSize: Theme.fontSizeBody
                    maximumLength: 3
                    text: root.settings.currencyDraft
                    inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.t("settings.subscriptions.addCurrency")
                    onTextEdited: root.settings.currencyDraft = text
                    onAccepted: root.settings.addCurrency()
                }

                ActionButton {
                    objectName: "addCurrencyButton"
                    iconName: "plus"
                    text: Tr.t("settings.subscriptions.addCurrency")
                    enabled: root.settings.canAddCurrency
                    onClicked: root.settings.addCurrency()
                }
            }
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        stacked: true
        label: Tr.t("settings.subscriptions.categories")
        description: Tr.t("settings.subscriptions.categoriesDesc")

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM

            Flow {
                objectName: "categoryChips"
                Layout.fillWidth: true
                spacing: Theme.spacingS

                Repeater {
                    model: root.settings.categories

                    delegate: Rectangle {
                        id: chip

                        required property string name
                        required property bool removable

                        implicitWidth: chipRow.implicitWidth + Theme.spacingM + (removable ? 4 : Theme.spacingM)
                        implicitHeight: Theme.controlHeightSmall + 2
                        radius: height / 2
                        color: Theme.sunkenSurface
                        border.width: Theme.borderWidth
                        border.color: Theme.border

                        RowLayout {
                            id: chipRow
                            anchors.left: parent.left
                            anchors.leftMargin: Theme.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2

                            Text {
                                text: chip.name
                                textFormat: Text.PlainText
                                font: Theme.smallFont
                                color: Theme.text
                            }

                            IconButton {
                                objectName: "removeCategory_" + chip.name
                                visible: chip.removable
                                implicitWidth: 24
                                implicitHeight: 24
                                size: "small"
                                iconName: "x"
                                label: Tr.t("common.remove") + " " + chip.name
                                onClicked: root.settings.removeCategory(chip.name)
                            }
                        }
                    }
                }
            }

            RowLayout {
                spacing: Theme.spacingS

                InputField {
                    id: categoryInput
                    objectName: "categoryInput"
                    Layout.preferredWidth: 240
                    placeholderText: Tr.t("subs.newCategory")
                    text: root.settings.categoryDraft
                    Accessible.role: Accessible.EditableText
                    Accessible.name: Tr.t("subs.newCategory")
                    onTextEdited: root.settings.categoryDraft = text
                    onAccepted: root.settings.addCategory()
                }

                ActionButton {
                    objectName: "addCategoryButton"
                    iconName: "plus"
                    text: Tr.t("common.add")
                    enabled: root.settings.canAddCategory
                    onClicked: root.settings.addCategory()
                }
            }
        }
    }
}
