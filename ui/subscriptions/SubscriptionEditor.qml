import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault
import Lonta.Subscriptions

// The subscription editor: quick picks for a new one, then every field in
// order. Cancel, Escape and the close button drop the working copy; Save
// (or Enter in a one-line field) checks it and stores it.
ModalDialog {
    id: root

    property VaultStore store: null
    // "" for a new subscription.
    property string subscriptionId: ""
    property alias draft: draft

    signal saved(string id)

    function save() {
        if (draft.save())
            root.close();
    }

    objectName: "subscriptionEditor"
    title: draft.title
    preferredWidth: 640

    onAboutToShow: {
        if (root.subscriptionId === "" || !draft.beginEdit(root.subscriptionId))
            draft.beginNew();
        amountField.text = draft.amountText;
        daysField.text = draft.cycleDaysText;
    }
    onOpened: {
        if (!draft.isNew)
            nameField.forceActiveFocus();
    }
    onCloseRequested: close()

    SubscriptionDraft {
        id: draft
        store: root.store
        onSaved: id => root.saved(id)
    }

    // Quick picks, while a new subscription has no name yet.
    ColumnLayout {
        objectName: "quickPicks"
        Layout.fillWidth: true
        visible: draft.showQuickPicks
        spacing: Theme.spacingS

        Text {
            text: Tr.t("subs.quickPick")
            font: Theme.labelFont
            color: Theme.text
        }

        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingXs + 2

            Repeater {
                model: draft.quickPicks

                delegate: AbstractButton {
                    id: pick

                    required property var modelData
                    required property int index

                    objectName: "quickPick_" + modelData.name
                    implicitHeight: Theme.controlHeightSmall + 2
                    implicitWidth: pickRow.implicitWidth + 2 * Theme.spacingS
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    text: modelData.name
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: draft.applyQuickPick(index)
                    onClicked: draft.applyQuickPick(index)

                    background: Rectangle {
                        radius: height / 2
                        color: pick.down ? Theme.pressed : pick.hovered ? Theme.hover : Theme.surface
                        border.width: Theme.borderWidth
                        border.color: pick.hovered ? Theme.strongBorder : Theme.border

                        FocusRing {
                            baseRadius: parent.radius
                            shown: pick.visualFocus
                        }
                    }

                    contentItem: Row {
                        id: pickRow
                        spacing: Theme.spacingXs + 2
                        leftPadding: 0

                        SiteIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            address: pick.modelData.url
                            name: pick.modelData.name
                            size: 18
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: pick.text
                            font: Theme.smallFont
                            color: Theme.text
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingXs
            implicitHeight: Theme.borderWidth
            color: Theme.border
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: Theme.spacingL
        rowSpacing: Theme.spacingM

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.name")

            InputField {
                id: nameField
                objectName: "nameField"
                placeholderText: Tr.t("subs.namePlaceholder")
                text: draft.name
                Accessible.name: Tr.t("subs.name")
                onTextEdited: draft.name = text
                onAccepted: root.save()
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.plan")

            InputField {
                objectName: "planField"
                placeholderText: Tr.t("subs.planPlaceholder")
                text: draft.plan
                Accessible.name: Tr.t("subs.plan")
                onTextEdited: draft.plan = text
                onAccepted: root.save()
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.website")

            InputField {
                objectName: "urlField"
                placeholderText: "example.com"
                text: draft.url
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                Accessible.name: Tr.t("subs.website")
                onTextEdited: draft.url = text
                onAccepted: root.save()
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.category")

            RowLayout {
                spacing: Theme.spacingXs

                ChoiceList {
                    objectName: "categoryChoice"
                    Layout.fillWidth: true
                    visible: !draft.newCategoryOpen
                    accessibleName: Tr.t("subs.category")
                    options: draft.categoryOptions
                    value: draft.category
                    onSelected: v => draft.category = v
                }

                InputField {
                    id: newCategoryField
                    objectName: "newCategoryField"
                    Layout.fillWidth: true
                    visible: draft.newCategoryOpen
                    placeholderText: Tr.t("subs.newCategoryName")
                    text: draft.newCategoryName
                    Accessible.name: Tr.t("subs.newCategoryName")
                    onTextEdited: draft.newCategoryName = text
                    onAccepted: root.save()
                    // Back to the select; the dialog stays open.
                    Keys.onEscapePressed: event => {
                        draft.closeNewCategory();
                        event.accepted = true;
                    }
                    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                }

                IconButton {
                    objectName: "newCategoryButton"
                    iconName: draft.newCategoryOpen ? "x" : "plus"
                    variant: "outlined"
                    label: draft.newCategoryOpen ? Tr.t("common.cancel") : Tr.t("subs.newCategory")
                    onClicked: {
                        if (draft.newCategoryOpen) {
                            draft.closeNewCategory();
                        } else {
                            draft.openNewCategory();
                            newCategoryField.forceActiveFocus();
                        }
                    }
                }
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.amount")

            InputField {
                id: amountField
                objectName: "amountField"
                placeholderText: "0.00"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator {
                    regularExpression: /^\d*([.,]\d{0,2})?$/
                }
                Accessible.name: Tr.t("subs.amount")
                onTextEdited: draft.amountText = text
                onAccepted: root.save()
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.currency")

            ChoiceList {
                objectName: "currencyChoice"
                accessibleName: Tr.t("subs.currency")
                options: draft.currencyOptions
                value: draft.currency
                onSelected: v => draft.currency = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.cycle")

            ChoiceList {
                objectName: "cycleChoice"
                accessibleName: Tr.t("subs.cycle")
                options: draft.cycleOptions
                value: draft.cycle
                onSelected: v => draft.cycle = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            visible: draft.isCustomCycle
            label: Tr.t("subs.everyHowMany")

            InputField {
                id: daysField
                objectName: "cycleDaysField"
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator {
                    bottom: 0
                    top: 100000
                }
                Accessible.name: Tr.t("subs.everyHowMany")
                onTextEdited: draft.cycleDaysText = text
                onAccepted: root.save()
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.status")

            ChoiceList {
                objectName: "statusChoice"
                accessibleName: Tr.t("subs.status")
                options: draft.statusOptions
                value: draft.status
                onSelected: v => draft.status = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.startDate")

            DateField {
                objectName: "startDateField"
                accessibleName: Tr.t("subs.startDate")
                value: draft.startDate
                onPicked: day => draft.startDate = day
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            visible: draft.isTrial
            label: Tr.t("subs.trialEnd")

            DateField {
                objectName: "trialEndField"
                accessibleName: Tr.t("subs.trialEnd")
                value: draft.trialEndsAt
                onPicked: day => draft.trialEndsAt = day
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            visible: !draft.isTrial
            label: Tr.t("subs.next")

            DateField {
                objectName: "nextDateField"
                accessibleName: Tr.t("subs.next")
                value: draft.nextBillingDate
                onPicked: day => draft.pickNextDate(day)
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.paymentCard")
            hint: draft.hasCards ? "" : Tr.t("subs.cardHint")

            ChoiceList {
                objectName: "cardChoice"
                accessibleName: Tr.t("subs.paymentCard")
                options: draft.cardOptions
                value: draft.cardId
                onSelected: v => draft.cardId = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.linkedLogin")

            ChoiceList {
                objectName: "loginChoice"
                accessibleName: Tr.t("subs.linkedLogin")
                options: draft.loginOptions
                value: draft.loginId
                onSelected: v => draft.loginId = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: Tr.t("subs.reminder")
            hint: Tr.t("subs.reminderHint")

            ChoiceList {
                objectName: "reminderChoice"
                accessibleName: Tr.t("subs.reminder")
                options: draft.reminderOptions
                value: draft.reminderDays
                onSelected: v => draft.reminderDays = v
            }
        }

        LabelledField {
            Layout.fillWidth: true
            Layout.columnSpan: 2
            label: Tr.t("item.notes")

            TextAreaField {
                id: notesField
                objectName: "notesField"
                minimumHeight: 80
                placeholderText: Tr.t("subs.notesPlaceholder")
                text: draft.notes
                Accessible.name: Tr.t("item.notes")

                Connections {
                    target: notesField.area

                    function onTextChanged() {
                        if (notesField.area.text !== draft.notes)
                            draft.notes = notesField.area.text;
                    }
                }
            }
        }
    }

    footerItems: [
        ActionButton {
            objectName: "editorCancelButton"
            text: Tr.t("common.cancel")
            onClicked: root.reject()
        },
        ActionButton {
            objectName: "editorSaveButton"
            kind: "primary"
            text: Tr.t("common.save")
            onClicked: root.save()
        }
    ]
}
