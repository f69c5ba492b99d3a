import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The read-only view of one item: its header with the star, delete and edit;
// its type's rows; websites, password history, custom fields, notes, linked
// subscriptions and dates. Secret rows show bullets until revealed one by
// one, and mask again whenever the item changes.
//
// editRequested() and deleteRequested() ask the host to open the editor or
// to confirm the deletion. `formatMoney(amount, currency)`, when given,
// writes a linked subscription's price.
FocusScope {
    id: root

    property VaultStore store: null
    property string itemId
    property var formatMoney: null
    readonly property alias detailModel: detail
    readonly property alias flickable: flick

    signal editRequested()
    signal deleteRequested()

    function priceText(price, currency, plainPrice, cycle) {
        const amount = root.formatMoney ? root.formatMoney(price, currency) : plainPrice;
        return amount + "/" + Tr.t("cycleShort." + cycle);
    }

    function statusTone(status) {
        switch (status) {
        case "active":
            return { fill: Theme.successSoft, text: Theme.successStrong };
        case "trial":
            return { fill: Theme.infoSoft, text: Theme.info };
        case "paused":
            return { fill: Theme.warnSoft, text: Theme.warn };
        default:
            return { fill: Theme.neutralSoft, text: Theme.mutedText };
        }
    }

    implicitWidth: 640
    implicitHeight: 720
    onItemIdChanged: flick.contentY = 0

    ItemDetailModel {
        id: detail
        store: root.store
        itemId: root.itemId
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.spacingXl
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ThemedScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(Theme.spacingXl, (flick.width - width) / 2)
            y: Theme.spacingXl
            width: Math.min(flick.width - 2 * Theme.spacingXl, 760)
            spacing: Theme.spacingL

            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacingXs
                spacing: Theme.spacingM

                ItemIcon {
                    Layout.alignment: Qt.AlignVCenter
                    item: detail.iconItem
                    size: 36
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        objectName: "detailTitle"
                        Layout.fillWidth: true
                        text: detail.title
                        textFormat: Text.PlainText
                        font: Theme.titleFont
                        color: Theme.text
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Text {
                        Layout.fillWidth: true
                        text: detail.subtitle
                        textFormat: Text.PlainText
                        font: Theme.smallFont
                        color: Theme.mutedText
                        elide: Text.ElideRight
                    }
                }

                FavoriteButton {
                    objectName: "favoriteButton"
                    favorite: detail.favorite
                    onClicked: detail.toggleFavourite()
                }

                IconButton {
                    objectName: "deleteButton"
                    iconName: "trash-2"
                    label: Tr.t("common.delete")
                    onClicked: root.deleteRequested()
                }

                ActionButton {
                    objectName: "editButton"
                    iconName: "pencil"
                    text: Tr.t("common.edit")
                    onClicked: root.editRequested()
                }
            }

            CardVisual {
                objectName: "detailCard"
                Layout.preferredWidth: Math.min(340, column.width)
                visible: detail.type === "card"
                card: detail.cardPicture
            }

            Rectangle {
                id: expiryBox
                objectName: "expiryNotice"
                readonly property bool expired: detail.expiryNotice === ItemDetailModel.Expired

                Layout.fillWidth: true
                visible: detail.expiryNotice !== ItemDetailModel.None
                implicitHeight: noticeRow.implicitHeight + 2 * Theme.spacingM
                radius: Theme.radius
                color: expired ? Theme.dangerSoft : Theme.warnSoft

                RowLayout {
                    id: noticeRow
                    anchors.fill: parent
                    anchors.margins: Theme.spacingM
                    spacing: Theme.spacingS

                    AppIcon {
                        name: "triangle-alert"
                        size: Theme.iconSizeSmall
                        color: expiryBox.expired ? Theme.danger : Theme.warn
                    }

                    Text {
                        Layout.fillWidth: true
                        text: expiryBox.expired ? Tr.t("item.cardExpired") : Tr.t("item.cardExpiring")
                        font: Theme.bodyFont
                        color: expiryBox.expired ? Theme.danger : Theme.warn
                        wrapMode: Text.Wrap
                    }
                }
            }

            DetailSection {
                objectName: "typeSection"
                Layout.fillWidth: true
                title: detail.type === "login" ? Tr.t("item.loginInfo")
                     : detail.type === "card" ? Tr.t("item.cardInfo") : Tr.t("item.identityInfo")
                rows: detail.typeRows
            }

            DetailSection {
                objectName: "websiteSection"
                Layout.fillWidth: true
                title: Tr.t("item.websites")
                rows: detail.websites
            }

            Card {
                objectName: "historyPanel"
                Layout.fillWidth: true
                visible: detail.historyCount > 0
                padding: Theme.spacingL
                spacing: 0

                AbstractButton {
                    id: historyToggle
                    objectName: "historyToggle"
                    Layout.fillWidth: true
                    implicitHeight: Theme.controlHeight
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    text: Tr.t("item.history", { count: detail.historyCount })
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.checkable: true
                    Accessible.checked: detail.historyExpanded
                    Accessible.onPressAction: clicked()
                    onClicked: detail.historyExpanded = !detail.historyExpanded

                    contentItem: RowLayout {
                        spacing: Theme.spacingS

                        AppIcon {
                            name: "history"
                            size: Theme.iconSizeSmall
                            color: Theme.mutedText
                        }

                        Text {
                            Layout.fillWidth: true
                            text: historyToggle.text
                            font: Theme.subtitleFont
                            color: Theme.text
                            elide: Text.ElideRight
                        }

                        AppIcon {
                            name: "chevron-down"
                            size: Theme.iconSizeSmall
                            color: Theme.mutedText
                            rotation: detail.historyExpanded ? 180 : 0

                            Behavior on rotation {
                                NumberAnimation {
                                    duration: Theme.durationFast
                                }
                            }
                        }
                    }

                    background: Rectangle {
                        radius: Theme.radius
                        color: historyToggle.hovered ? Theme.hover : Theme.transparent

                        FocusRing {
                            shown: historyToggle.visualFocus
                        }
                    }
                }

                Repeater {
                    model: detail.historyExpanded ? detail.history : null

                    delegate: DetailRow {
                        Layout.fillWidth: true
                        rows: detail.history
                    }
                }
            }

            DetailSection {
                objectName: "fieldSection"
                Layout.fillWidth: true
                title: Tr.t("item.customFields")
                rows: detail.fields
            }

            Card {
                objectName: "notesSection"
                Layout.fillWidth: true
                visible: detail.notes !== ""
                padding: Theme.spacingL
                title: Tr.t("item.notes")

                TextEdit {
                    objectName: "notesText"
                    Layout.fillWidth: true
                    text: detail.notes
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnPress: true
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyFont
                    color: Theme.text
                    selectionColor: Theme.selection
                    selectedTextColor: Theme.text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: Tr.t("item.notes")
                    Accessible.description: text
                }
            }

            Card {
                objectName: "subscriptionSection"
                Layout.fillWidth: true
                visible: detail.subscriptions.count > 0
                padding: Theme.spacingL
                spacing: 2
                title: detail.type === "card" ? Tr.t("item.cardSubs") : Tr.t("item.linkedSubs")

                Repeater {
                    model: detail.subscriptions

                    delegate: AbstractButton {
                        id: subscriptionRow

                        objectName: "linkedSubscription"
                        required property string subscriptionId
                        required property string name
                        required property string status
                        required property real price
                        required property string currency
                        required property string cycle
                        required property string plainPrice
                        readonly property var tone: root.statusTone(status)

                        Layout.fillWidth: true
                        implicitHeight: Theme.controlHeight + 6
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        leftPadding: Theme.spacingS
                        rightPadding: Theme.spacingS
                        text: name
                        Accessible.role: Accessible.Link
                        Accessible.name: name + ", " + Tr.t("status." + status) + ", " + priceLabel.text
                        Accessible.onPressAction: clicked()
                        onClicked: detail.openSubscription(subscriptionId)

                        contentItem: RowLayout {
                            spacing: Theme.spacingM

                            Text {
                                Layout.fillWidth: true
                                text: subscriptionRow.name
                                textFormat: Text.PlainText
                                font: Theme.bodyFont
                                color: Theme.text
                                elide: Text.ElideRight
                            }

                            Rectangle {
                                implicitWidth: statusText.implicitWidth + 2 * Theme.spacingS
                                implicitHeight: statusText.implicitHeight + 4
                                radius: height / 2
                                color: subscriptionRow.tone.fill

                                Text {
                                    id: statusText
                                    anchors.centerIn: parent
                                    text: Tr.t("status." + subscriptionRow.status)
                                    font: Theme.captionFont
                                    color: subscriptionRow.tone.text
                                }
                            }

                            Text {
                                id: priceLabel
                                text: root.priceText(subscriptionRow.price, subscriptionRow.currency,
                                                     subscriptionRow.plainPrice, subscriptionRow.cycle)
                                textFormat: Text.PlainText
                                font: Theme.labelFont
                                color: Theme.text
                            }

                            AppIcon {
                                name: "chevron-right"
                                size: Theme.iconSizeSmall
                                color: Theme.faintText
                            }
                        }

                        background: Rectangle {
                            radius: Theme.radius
                            color: subscriptionRow.hovered ? Theme.hover : Theme.transparent

                            FocusRing {
                                shown: subscriptionRow.visualFocus
                            }
                        }
                    }
                }
            }

            Flow {
                objectName: "detailFooter"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingXs
                spacing: Theme.spacingL

                Repeater {
                    model: [detail.createdText, detail.updatedText, detail.passwordChangedText].filter(t => t !== "")

                    delegate: Text {
                        required property string modelData

                        text: modelData
                        font: Theme.captionFont
                        color: Theme.faintText
                    }
                }
            }
        }
    }
}
