import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault
import Lonta.Subscriptions

// The wallet: the card strip, and for the selected card its details with
// copies, how long it stays valid, what it carries each month and in the last
// year, the subscriptions it pays and its recent charges.
Item {
    id: page

    // The open vault's store, from the main layout.
    property VaultStore store: null
    readonly property alias wallet: wallet
    readonly property alias strip: strip

    readonly property bool wide: column.width >= 860

    // Scrolls the page so that a control the keyboard reached is in view.
    function reveal(control) {
        const top = control.mapToItem(column, 0, 0).y + column.y;
        const bottom = top + control.height;
        if (top < flick.contentY + Theme.spacingL)
            flick.contentY = Math.max(0, top - Theme.spacingL);
        else if (bottom > flick.contentY + flick.height - Theme.spacingL)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom - flick.height + Theme.spacingL);
    }

    function badgeColor(badge) {
        switch (badge) {
        case WalletModel.Expired:
            return Theme.danger;
        case WalletModel.EndsThisMonth:
        case WalletModel.Soon:
            return Theme.warn;
        default:
            return Theme.mutedText;
        }
    }

    function badgeFill(badge) {
        switch (badge) {
        case WalletModel.Expired:
            return Theme.dangerSoft;
        case WalletModel.EndsThisMonth:
        case WalletModel.Soon:
            return Theme.warnSoft;
        default:
            return Theme.neutralSoft;
        }
    }

    function openEditor(isNew) {
        editor.openOn(isNew);
    }

    implicitWidth: 1100
    implicitHeight: 800

    WalletModel {
        id: wallet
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
            x: (flick.width - width) / 2
            y: Theme.spacingXxl
            width: Math.min(flick.width - 2 * Theme.spacingXxl, 1200)
            spacing: Theme.spacingXl

            PageHeader {
                Layout.fillWidth: true
                title: Tr.t("wallet.title")
                description: Tr.t("wallet.description")

                ActionButton {
                    objectName: "addCardButton"
                    kind: "primary"
                    iconName: "plus"
                    text: Tr.t("wallet.add")
                    onClicked: page.openEditor(true)
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingXxl * 2
                visible: !wallet.hasCards
                implicitHeight: empty.implicitHeight

                EmptyState {
                    id: empty
                    objectName: "walletEmpty"
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconName: "wallet"
                    title: Tr.t("wallet.none")
                    description: Tr.t("wallet.noneDesc")
                }
            }

            ListView {
                id: strip
                objectName: "cardStrip"
                Layout.fillWidth: true
                Layout.leftMargin: -Theme.spacingS
                Layout.rightMargin: -Theme.spacingS
                implicitHeight: contentItem.childrenRect.height
                visible: wallet.hasCards
                orientation: ListView.Horizontal
                spacing: Theme.spacingS
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: wallet.cards
                currentIndex: wallet.selectedIndex
                highlightFollowsCurrentItem: false
                activeFocusOnTab: true
                keyNavigationEnabled: false
                Accessible.role: Accessible.List
                Accessible.name: Tr.t("wallet.title")
                ScrollBar.horizontal: ThemedScrollBar {}

                onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
                onActiveFocusChanged: {
                    if (activeFocus) {
                        page.reveal(this);
                        if (currentItem)
                            currentItem.forceActiveFocus();
                    }
                }
                Keys.onLeftPressed: wallet.selectOffset(-1)
                Keys.onRightPressed: wallet.selectOffset(1)

                delegate: WalletCardEntry {
                    onClicked: wallet.select(cardId)
                    Keys.onLeftPressed: {
                        wallet.selectOffset(-1);
                        if (strip.currentItem)
                            strip.currentItem.forceActiveFocus();
                    }
                    Keys.onRightPressed: {
                        wallet.selectOffset(1);
                        if (strip.currentItem)
                            strip.currentItem.forceActiveFocus();
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                visible: wallet.hasCards
                columns: page.wide ? 2 : 1
                columnSpacing: Theme.spacingXl
                rowSpacing: Theme.spacingXl

                Card {
                    objectName: "cardDetails"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    Layout.alignment: Qt.AlignTop
                    spacing: Theme.spacingXs

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.bottomMargin: Theme.spacingS
                        spacing: Theme.spacingXs

                        Text {
                            Layout.fillWidth: true
                            text: wallet.name
                            textFormat: Text.PlainText
                            font: Theme.subtitleFont
                            color: Theme.text
                            elide: Text.ElideRight
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        IconButton {
                            objectName: "revealButton"
                            iconName: wallet.reveal ? "eye-off" : "eye"
                            label: wallet.reveal ? Tr.t("common.hide") : Tr.t("common.show")
                            active: wallet.reveal
                            onClicked: wallet.reveal = !wallet.reveal
                        }

                        IconButton {
                            objectName: "editCardButton"
                            iconName: "pencil"
                            label: Tr.t("common.edit")
                            onClicked: page.openEditor(false)
                        }
                    }

                    WalletDetailRow {
                        objectName: "numberRow"
                        Layout.fillWidth: true
                        label: Tr.t("item.cardNumber")
                        value: wallet.numberText
                        mono: true
                        onCopyRequested: wallet.copyNumber()
                    }

                    WalletDetailRow {
                        objectName: "expiryRow"
                        Layout.fillWidth: true
                        label: Tr.t("item.expiry")
                        value: wallet.expiryText
                        mono: true
                        onCopyRequested: wallet.copyExpiry()
                    }

                    WalletDetailRow {
                        objectName: "cvvRow"
                        Layout.fillWidth: true
                        label: Tr.t("item.cvv")
                        value: wallet.cvvText
                        mono: true
                        onCopyRequested: wallet.copyCvv()
                    }

                    WalletDetailRow {
                        objectName: "holderRow"
                        Layout.fillWidth: true
                        label: Tr.t("item.cardholder")
                        value: wallet.holderText
                        onCopyRequested: wallet.copyHolder()
                    }

                    Rectangle {
                        objectName: "expiryBadge"
                        Layout.topMargin: Theme.spacingS
                        Layout.leftMargin: Theme.spacingS
                        visible: wallet.badge !== WalletModel.None
                        implicitWidth: badgeRow.implicitWidth + 2 * Theme.spacingM
                        implicitHeight: badgeRow.implicitHeight + Theme.spacingXs * 2 + 2
                        radius: height / 2
                        color: page.badgeFill(wallet.badge)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: wallet.badgeText

                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: Theme.spacingXs

                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: wallet.badge === WalletModel.Valid ? "calendar" : "triangle-alert"
                                size: 14
                                color: page.badgeColor(wallet.badge)
                            }

                            Text {
                                text: wallet.badgeText
                                font: Theme.labelFont
                                color: page.badgeColor(wallet.badge)
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacingL
                        spacing: Theme.spacingM

                        Repeater {
                            model: [
                                { label: Tr.t("wallet.monthlyLoad"), value: wallet.monthlyLoad, name: "monthlyLoad" },
                                { label: Tr.t("wallet.last12"), value: wallet.last12, name: "last12" }
                            ]

                            delegate: Rectangle {
                                required property var modelData

                                objectName: modelData.name
                                Layout.fillWidth: true
                                implicitHeight: figure.implicitHeight + 2 * Theme.spacingM
                                radius: Theme.radius
                                color: Theme.sunkenSurface
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.label + ": " + modelData.value

                                ColumnLayout {
                                    id: figure
                                    anchors.fill: parent
                                    anchors.margins: Theme.spacingM
                                    spacing: 2

                                    Text {
                                        Layout.fillWidth: true
                                        text: modelData.label
                                        font: Theme.captionFont
                                        color: Theme.mutedText
                                        elide: Text.ElideRight
                                    }

                                    Text {
                                        Layout.fillWidth: true
                                        text: modelData.value
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 20
                                        font.weight: Font.Bold
                                        color: Theme.text
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    Layout.alignment: Qt.AlignTop
                    spacing: Theme.spacingXl

                    Card {
                        objectName: "cardSubscriptions"
                        Layout.fillWidth: true
                        title: Tr.t("wallet.subsOnCard")
                        spacing: Theme.spacingXs

                        Text {
                            Layout.fillWidth: true
                            visible: wallet.subscriptions.count === 0
                            text: Tr.t("wallet.noSubs")
                            font: Theme.smallFont
                            color: Theme.mutedText
                            wrapMode: Text.Wrap
                        }

                        Repeater {
                            model: wallet.subscriptions

                            delegate: WalletListRow {
                                objectName: "subscriptionRow"
                                Layout.fillWidth: true
                                onClicked: wallet.openSubscription(focusId)
                                onActiveFocusChanged: if (activeFocus) page.reveal(this)
                            }
                        }
                    }

                    Card {
                        objectName: "cardCharges"
                        Layout.fillWidth: true
                        title: Tr.t("wallet.recent")
                        spacing: 0

                        Text {
                            Layout.fillWidth: true
                            visible: wallet.charges.count === 0
                            text: Tr.t("wallet.noCharges")
                            font: Theme.smallFont
                            color: Theme.mutedText
                            wrapMode: Text.Wrap
                        }

                        Repeater {
                            model: wallet.charges

                            delegate: WalletChargeRow {
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }
    }

    WalletCardDialog {
        id: editor
        store: page.store
        cardId: wallet.selectedId
        onSaved: id => wallet.select(id)
    }
}
