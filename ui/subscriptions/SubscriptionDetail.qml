import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault
import Lonta.Subscriptions

// The side panel of the selected subscription: price, the next payment with
// mark-paid, its figures, the status actions, the linked card and login, the
// payment history, notes, and delete. Its own state (the add-payment row,
// the delete question) starts afresh for each subscription shown.
Rectangle {
    id: root

    required property SubscriptionDetailModel model
    property VaultStore store: null
    property bool addingPayment: false

    signal editRequested()
    signal closeRequested()

    function openAddPayment() {
        addDate.value = root.model.today;
        addAmount.text = root.model.priceInput;
        root.addingPayment = true;
        addAmount.forceActiveFocus();
    }

    function submitPayment() {
        if (root.model.addPayment(addDate.value, addAmount.text))
            root.addingPayment = false;
    }

    color: Theme.surface
    Accessible.role: Accessible.Pane
    Accessible.name: model.name

    Connections {
        target: root.model

        function onSubscriptionIdChanged() {
            root.addingPayment = false;
            flick.contentY = 0;
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Theme.borderWidth
        color: Theme.border
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: Theme.borderWidth
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.spacingXl
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ThemedScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.spacingXl
            y: Theme.spacingXl
            width: flick.width - 2 * Theme.spacingXl
            spacing: Theme.spacingL

            // 1. Who it is, and the panel's own actions.
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM

                SiteIcon {
                    address: root.model.url
                    name: root.model.name
                    size: 44
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        objectName: "detailName"
                        Layout.fillWidth: true
                        text: root.model.name
                        textFormat: Text.PlainText
                        font: Theme.subtitleFont
                        color: Theme.text
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Text {
                        Layout.fillWidth: true
                        text: root.model.subtitle
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.mutedText
                        elide: Text.ElideRight
                    }
                }

                IconButton {
                    objectName: "deleteSubscriptionButton"
                    iconName: "trash-2"
                    label: Tr.t("common.delete")
                    size: "small"
                    tint: hovered || visualFocus ? Theme.danger : Theme.transparent
                    onClicked: deleteDialog.open()
                }

                ActionButton {
                    objectName: "editSubscriptionButton"
                    size: "small"
                    iconName: "pencil"
                    text: Tr.t("common.edit")
                    onClicked: root.editRequested()
                }

                IconButton {
                    objectName: "closeDetailButton"
                    iconName: "x"
                    label: Tr.t("common.close")
                    size: "small"
                    onClicked: root.closeRequested()
                }
            }

            // 2. The price.
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        objectName: "detailPrice"
                        Layout.fillWidth: true
                        text: root.model.priceText
                        font: Theme.headlineFont
                        color: Theme.text
                        elide: Text.ElideRight
                    }

                    Text {
                        Layout.fillWidth: true
                        text: root.model.cycleText
                        font: Theme.smallFont
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                    }
                }

                StatusBadge {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: Theme.spacingS
                    status: root.model.status
                    label: root.model.statusLabel
                }
            }

            // 3. The next payment.
            Rectangle {
                objectName: "nextPaymentBox"
                Layout.fillWidth: true
                visible: root.model.live
                implicitHeight: nextRow.implicitHeight + 2 * Theme.spacingL
                radius: Theme.radius
                color: root.model.dueSoon ? Theme.warnSoft : Theme.sunkenSurface
                border.width: Theme.borderWidth
                border.color: root.model.dueSoon ? Theme.warn : Theme.border

                Behavior on color {
                    ColorAnimation {
                        duration: Theme.duration
                    }
                }

                RowLayout {
                    id: nextRow
                    anchors.fill: parent
                    anchors.margins: Theme.spacingL
                    spacing: Theme.spacingM

                    AppIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "calendar-clock"
                        size: Theme.iconSize
                        color: root.model.dueSoon ? Theme.warn : Theme.mutedText
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            Layout.fillWidth: true
                            text: root.model.nextText
                            font: Theme.labelFont
                            color: Theme.text
                            wrapMode: Text.Wrap
                        }

                        Text {
                            Layout.fillWidth: true
                            text: root.model.relativeDay
                            font: Theme.captionFont
                            color: root.model.dueSoon ? Theme.warn : Theme.mutedText
                        }
                    }

                    ActionButton {
                        id: markPaidButton
                        objectName: "markPaidButton"
                        kind: "primary"
                        size: "small"
                        iconName: "check"
                        text: Tr.t("subs.markPaid")
                        Accessible.description: Tr.t("subs.markPaidHint")
                        onClicked: root.model.markPaid()

                        ThemedToolTip {
                            text: Tr.t("subs.markPaidHint")
                            visible: markPaidButton.hovered || markPaidButton.visualFocus
                        }
                    }
                }
            }

            // 4. Four figures.
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: Theme.spacingS
                rowSpacing: Theme.spacingS

                FigureTile {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: Tr.t("subs.avgMonthly")
                    value: root.model.averageMonthlyText
                }

                FigureTile {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: Tr.t("subs.yearlyCost")
                    value: root.model.yearlyText
                }

                FigureTile {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: Tr.t("subs.totalPaid")
                    value: root.model.totalPaidText
                }

                FigureTile {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: Tr.t("subs.since")
                    value: root.model.sinceText
                }
            }

            // 5. Status actions and the web site.
            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingS

                ActionButton {
                    objectName: "pauseButton"
                    visible: root.model.canPause
                    size: "small"
                    iconName: "pause"
                    text: Tr.t("subs.pause")
                    onClicked: root.model.pause()
                }

                ActionButton {
                    objectName: "resumeButton"
                    visible: root.model.canResume
                    size: "small"
                    iconName: "play"
                    text: Tr.t("subs.resume")
                    onClicked: root.model.resume()
                }

                ActionButton {
                    objectName: "cancelSubscriptionButton"
                    visible: root.model.canCancel
                    size: "small"
                    iconName: "ban"
                    text: Tr.t("subs.markCancelled")
                    onClicked: root.model.cancel()
                }

                ActionButton {
                    objectName: "visitButton"
                    visible: root.model.url !== ""
                    size: "small"
                    iconName: "external-link"
                    text: Tr.t("subs.visit")
                    onClicked: root.model.visit()
                }
            }

            // 6. The linked card and account.
            ColumnLayout {
                Layout.fillWidth: true
                visible: root.model.hasCard || root.model.hasLogin
                spacing: Theme.spacingS

                LinkRow {
                    objectName: "cardLink"
                    Layout.fillWidth: true
                    visible: root.model.hasCard
                    caption: Tr.t("subs.paymentCard")
                    title: root.model.cardName
                    detail: root.model.cardNumber
                    onActivated: root.model.openCard()

                    CardColorChip {
                        color: root.model.cardColor
                        size: 32
                    }
                }

                LinkRow {
                    objectName: "loginLink"
                    Layout.fillWidth: true
                    visible: root.model.hasLogin
                    caption: Tr.t("subs.linkedAccount")
                    title: root.model.loginLabel
                    onActivated: root.model.openLogin()

                    SiteIcon {
                        address: root.model.loginAddress
                        name: root.model.loginName
                        size: 32
                    }

                    trailing: ActionButton {
                        objectName: "copyLoginPassword"
                        size: "small"
                        iconName: "key-round"
                        text: Tr.t("common.password")
                        onClicked: root.model.copyPassword()
                    }
                }
            }

            // 7. The payment history.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS

                    Text {
                        Layout.fillWidth: true
                        text: root.model.historyTitle
                        font: Theme.labelFont
                        color: Theme.text
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    ActionButton {
                        objectName: "addPaymentButton"
                        visible: !root.addingPayment
                        kind: "ghost"
                        size: "small"
                        iconName: "plus"
                        text: Tr.t("subs.addPayment")
                        onClicked: root.openAddPayment()
                    }
                }

                RowLayout {
                    objectName: "addPaymentRow"
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacingXs
                    Layout.bottomMargin: Theme.spacingXs
                    visible: root.addingPayment
                    spacing: Theme.spacingS

                    DateField {
                        id: addDate
                        objectName: "addPaymentDate"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 3
                        implicitWidth: 120
                        accessibleName: Tr.t("subs.addPayment")
                        onPicked: day => value = day
                    }

                    InputField {
                        id: addAmount
                        objectName: "addPaymentAmount"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        implicitWidth: 80
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        validator: RegularExpressionValidator {
                            regularExpression: /^\d*([.,]\d{0,2})?$/
                        }
                        Accessible.name: Tr.t("subs.amount")
                        onAccepted: root.submitPayment()
                        Keys.onEscapePressed: event => {
                            root.addingPayment = false;
                            event.accepted = true;
                        }
                    }

                    ActionButton {
                        objectName: "submitPaymentButton"
                        kind: "primary"
                        size: "small"
                        text: Tr.t("common.add")
                        onClicked: root.submitPayment()
                    }

                    IconButton {
                        iconName: "x"
                        label: Tr.t("common.cancel")
                        size: "small"
                        onClicked: root.addingPayment = false
                    }
                }

                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacingXs
                    visible: root.model.paymentCount === 0 && !root.addingPayment
                    text: Tr.t("subs.noPayments")
                    font: Theme.smallFont
                    color: Theme.faintText
                    wrapMode: Text.Wrap
                }

                Repeater {
                    objectName: "paymentHistory"
                    model: root.model.payments

                    delegate: Rectangle {
                        id: payment

                        required property string paymentId
                        required property string dateText
                        required property bool isAuto
                        required property string amount

                        Layout.fillWidth: true
                        implicitHeight: Theme.controlHeight + 2
                        radius: Theme.radius
                        color: paymentHover.hovered ? Theme.hover : Theme.transparent
                        // Read out as one line; only its delete button acts.
                        Accessible.role: Accessible.Grouping
                        Accessible.name: dateText + ", " + amount + (isAuto ? ", " + Tr.t("subs.auto") : "")

                        HoverHandler {
                            id: paymentHover
                        }

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: Theme.spacingS
                            anchors.rightMargin: 2
                            spacing: Theme.spacingS

                            Text {
                                text: payment.dateText
                                font: Theme.smallFont
                                color: Theme.text
                            }

                            Rectangle {
                                visible: payment.isAuto
                                implicitWidth: autoText.implicitWidth + 2 * Theme.spacingS
                                implicitHeight: 20
                                radius: 10
                                color: Theme.neutralSoft

                                Text {
                                    id: autoText
                                    anchors.centerIn: parent
                                    text: Tr.t("subs.auto")
                                    font: Theme.captionFont
                                    color: Theme.mutedText
                                }
                            }

                            Item {
                                Layout.fillWidth: true
                            }

                            Text {
                                text: payment.amount
                                font: Theme.labelFont
                                color: Theme.text
                            }

                            IconButton {
                                objectName: "deletePaymentButton"
                                iconName: "trash-2"
                                label: Tr.t("subs.deletePayment")
                                size: "small"
                                tint: hovered || visualFocus ? Theme.danger : Theme.transparent
                                // Shown on hover, and always there for the keyboard.
                                opacity: paymentHover.hovered || activeFocus ? 1 : 0
                                onClicked: root.model.deletePayment(payment.paymentId)
                            }
                        }
                    }
                }
            }

            // 8. Notes.
            ColumnLayout {
                Layout.fillWidth: true
                visible: root.model.notes !== ""
                spacing: Theme.spacingXs

                Text {
                    text: Tr.t("item.notes")
                    font: Theme.labelFont
                    color: Theme.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                TextEdit {
                    objectName: "detailNotes"
                    Layout.fillWidth: true
                    text: root.model.notes
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Theme.smallFont
                    color: Theme.mutedText
                    selectionColor: Theme.selection
                    selectedTextColor: Theme.text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            // 9. The footer line.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Theme.borderWidth
                color: Theme.border
            }

            Text {
                objectName: "detailFooter"
                Layout.fillWidth: true
                text: root.model.footerText
                font: Theme.captionFont
                color: Theme.faintText
                wrapMode: Text.Wrap
            }
        }
    }

    // 10. Delete, once confirmed. The question names the subscription, so
    // its text is set as plain text here rather than in a generic dialog.
    ModalDialog {
        id: deleteDialog
        objectName: "deleteSubscriptionDialog"
        title: Tr.t("subs.deleteTitle")
        preferredWidth: 440

        signal confirmed()

        onConfirmed: {
            root.model.remove();
            root.closeRequested();
        }

        Text {
            Layout.fillWidth: true
            text: Tr.t("subs.deleteBody", { name: root.model.name })
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.mutedText
            wrapMode: Text.Wrap
            lineHeight: 1.15
        }

        footerItems: [
            ActionButton {
                text: Tr.t("common.cancel")
                focus: true
                onClicked: deleteDialog.reject()
            },
            ActionButton {
                objectName: "confirmDeleteButton"
                kind: "danger"
                text: Tr.t("common.delete")
                onClicked: {
                    deleteDialog.confirmed();
                    deleteDialog.accept();
                }
            }
        ]
    }
}
