import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The card part of the item editor: the live card picture, its colour, and
// the card's fields. The number takes digits and spaces only and brings its
// brand; a number failing the Luhn check is only pointed out.
ColumnLayout {
    id: root

    required property ItemDraft draft

    signal submitted()

    spacing: Theme.spacingL

    CardVisual {
        objectName: "editorCard"
        Layout.preferredWidth: Math.min(340, root.width)
        card: root.draft.cardPreview
        reveal: true
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingXs + 2

        Text {
            text: Tr.t("item.color")
            font: Theme.labelFont
            color: Theme.text
        }

        Row {
            spacing: Theme.spacingS
            Accessible.role: Accessible.Grouping
            Accessible.name: Tr.t("item.color")

            Repeater {
                model: root.draft.colorOptions

                delegate: AbstractButton {
                    id: swatch

                    required property string modelData
                    readonly property bool chosen: root.draft.color === modelData
                    readonly property string colourName: Tr.t("item.colors." + modelData)

                    objectName: "swatch-" + modelData
                    implicitWidth: 30
                    implicitHeight: 30
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    text: colourName
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: colourName
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.onPressAction: clicked()
                    onClicked: root.draft.color = modelData

                    contentItem: Item {}

                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: Theme.transparent
                            border.width: 2
                            border.color: swatch.chosen ? Theme.accent
                                        : swatch.hovered ? Theme.strongBorder : Theme.transparent
                        }

                        CardSurface {
                            id: swatchFace
                            anchors.fill: parent
                            anchors.margins: 4
                            radius: width / 2
                            colorName: swatch.modelData
                        }

                        // Keeps the dark colours apart from a dark page.
                        Rectangle {
                            anchors.fill: swatchFace
                            radius: width / 2
                            color: Theme.transparent
                            border.width: Theme.borderWidth
                            border.color: Theme.border
                        }

                        FocusRing {
                            baseRadius: width / 2
                            shown: swatch.visualFocus
                        }
                    }

                    ThemedToolTip {
                        text: swatch.colourName
                        visible: swatch.hovered || swatch.visualFocus
                    }
                }
            }
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: root.width >= 400 ? 2 : 1
        columnSpacing: Theme.spacingL
        rowSpacing: Theme.spacingL

        LabelledField {
            Layout.fillWidth: true
            Layout.columnSpan: parent.columns
            label: Tr.t("item.cardholder")

            InputField {
                objectName: "cardholderField"
                text: root.draft.cardholder
                Accessible.name: Tr.t("item.cardholder")
                onTextEdited: root.draft.cardholder = text
                onAccepted: root.submitted()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.columnSpan: parent.columns
            spacing: Theme.spacingXs + 2

            LabelledField {
                Layout.fillWidth: true
                label: Tr.t("item.cardNumber")

                InputField {
                    objectName: "cardNumberField"
                    text: root.draft.number
                    font: Theme.monoFont
                    placeholderText: "0000 0000 0000 0000"
                    inputMethodHints: Qt.ImhPreferNumbers | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    Accessible.name: Tr.t("item.cardNumber")
                    onTextEdited: root.draft.number = text
                    onAccepted: root.submitted()
                }
            }

            Text {
                objectName: "luhnHint"
                Layout.fillWidth: true
                visible: root.draft.luhnWarning
                text: Tr.t("item.luhn")
                font: Theme.captionFont
                color: Theme.warn
                wrapMode: Text.Wrap
            }
        }

        LabelledField {
            Layout.fillWidth: true
            label: Tr.t("item.expMonth")

            ChoiceList {
                objectName: "expMonthChoice"
                options: root.draft.monthOptions
                value: root.draft.expMonth
                accessibleName: Tr.t("item.expMonth")
                displayText: currentIndex < 0 ? Tr.t("item.month") : currentText
                onSelected: v => root.draft.expMonth = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            label: Tr.t("item.expYear")

            ChoiceList {
                objectName: "expYearChoice"
                options: root.draft.yearOptions
                value: root.draft.expYear
                accessibleName: Tr.t("item.expYear")
                displayText: currentIndex < 0 ? Tr.t("item.year") : currentText
                onSelected: v => root.draft.expYear = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            label: Tr.t("item.cvv")

            PasswordField {
                id: cvvField
                objectName: "cvvField"
                text: root.draft.cvv
                accessibleName: Tr.t("item.cvv")
                onAccepted: root.submitted()

                Connections {
                    target: cvvField.input

                    function onTextEdited() {
                        root.draft.cvv = cvvField.text;
                    }
                }
            }
        }

        LabelledField {
            Layout.fillWidth: true
            label: Tr.t("item.cardKind")

            ChoiceList {
                objectName: "cardKindChoice"
                options: root.draft.kindOptions
                value: root.draft.kind
                accessibleName: Tr.t("item.cardKind")
                onSelected: v => root.draft.kind = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            label: Tr.t("item.bank")

            InputField {
                objectName: "bankField"
                text: root.draft.bank
                placeholderText: Tr.t("item.bankPlaceholder")
                Accessible.name: Tr.t("item.bank")
                onTextEdited: root.draft.bank = text
                onAccepted: root.submitted()
            }
        }

        LabelledField {
            Layout.fillWidth: true
            label: Tr.t("item.brand")

            ChoiceList {
                objectName: "brandChoice"
                options: root.draft.brandOptions
                value: root.draft.brand
                accessibleName: Tr.t("item.brand")
                onSelected: v => root.draft.brand = v
            }
        }
    }
}
