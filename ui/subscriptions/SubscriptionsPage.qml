import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault
import Lonta.Subscriptions

// The subscriptions page: the header with the totals, the filter bar, the
// table and, while one is selected, the side panel. Ctrl+N adds one; in the
// table Up and Down move and Enter opens the row.
Item {
    id: page

    property VaultStore store: null
    property alias subscriptions: subs
    property alias detail: detail
    readonly property alias editor: editorLoader.item

    // The editor on a new subscription (id "") or on a stored one.
    function openEditor(id) {
        editorLoader.subscriptionId = id;
        editorLoader.active = true;
        editorLoader.item.open();
    }

    function choose(row) {
        if (row < 0 || row >= subs.list.count)
            return;
        table.currentIndex = row;
        subs.selectedId = subs.idAt(row);
    }

    objectName: "subscriptionsPage"
    implicitWidth: 1040
    implicitHeight: 760

    SubscriptionsModel {
        id: subs
        store: page.store
    }

    SubscriptionDetailModel {
        id: detail
        store: page.store
        subscriptionId: subs.selectedId
    }

    Shortcut {
        sequences: ["Ctrl+N"]
        onActivated: page.openEditor("")
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            id: main

            readonly property bool narrow: width < 720
            readonly property real statusWidth: narrow ? 96 : 110
            readonly property real nextWidth: narrow ? 112 : 140
            readonly property real amountWidth: narrow ? 124 : 150

            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: detailPanel.visible ? Theme.spacingXl : Theme.spacingXxl
            spacing: Theme.spacingL

            PageHeader {
                Layout.fillWidth: true
                title: Tr.t("subs.title")
                description: subs.summaryText

                ActionButton {
                    objectName: "addSubscriptionButton"
                    kind: "primary"
                    iconName: "plus"
                    text: Tr.t("subs.add")
                    onClicked: page.openEditor("")
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingS

                SegmentedControl {
                    objectName: "statusFilter"
                    accessibleName: Tr.t("subs.col.status")
                    options: [
                        { value: "all", label: Tr.t("subs.filter.all") },
                        { value: "active", label: Tr.t("subs.filter.active") },
                        { value: "trial", label: Tr.t("subs.filter.trial") },
                        { value: "paused", label: Tr.t("subs.filter.paused") },
                        { value: "cancelled", label: Tr.t("subs.filter.cancelled") }
                    ]
                    value: subs.statusFilter
                    onSelected: v => subs.statusFilter = v
                }

                ChoiceList {
                    objectName: "categoryFilter"
                    width: 190
                    accessibleName: Tr.t("subs.category")
                    options: subs.categoryOptions
                    value: subs.categoryFilter
                    onSelected: v => subs.categoryFilter = v
                }

                ChoiceList {
                    objectName: "sortChoice"
                    width: 210
                    accessibleName: Tr.t("subs.sort.next")
                    options: [
                        { value: "next", label: Tr.t("subs.sort.next") },
                        { value: "price", label: Tr.t("subs.sort.price") },
                        { value: "name", label: Tr.t("subs.sort.name") }
                    ]
                    value: subs.sort
                    onSelected: v => subs.sort = v
                }

                SearchField {
                    id: search
                    objectName: "subscriptionSearch"
                    width: 240
                    placeholderText: Tr.t("subs.search")
                    text: subs.searchText
                    onTextEdited: subs.searchText = text
                    Keys.onDownPressed: {
                        table.forceActiveFocus();
                        if (table.currentIndex < 0)
                            table.currentIndex = 0;
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: Theme.radiusLarge
                color: Theme.surface
                border.width: Theme.borderWidth
                border.color: Theme.border

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: Theme.spacingS
                    spacing: 0
                    visible: subs.list.count > 0

                    // Column heads, aligned with the rows' columns.
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 36
                        spacing: Theme.spacingM

                        ColumnHead {
                            Layout.fillWidth: true
                            Layout.leftMargin: Theme.spacingM
                            text: Tr.t("subs.col.service")
                        }

                        ColumnHead {
                            Layout.preferredWidth: main.statusWidth
                            text: Tr.t("subs.col.status")
                        }

                        ColumnHead {
                            Layout.preferredWidth: main.nextWidth
                            text: Tr.t("subs.col.next")
                        }

                        ColumnHead {
                            Layout.preferredWidth: main.amountWidth
                            Layout.rightMargin: Theme.spacingM
                            horizontalAlignment: Text.AlignRight
                            text: Tr.t("subs.col.amount")
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.bottomMargin: Theme.spacingXs
                        implicitHeight: Theme.borderWidth
                        color: Theme.border
                    }

                    ListView {
                        id: table
                        objectName: "subscriptionTable"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        spacing: 2
                        model: subs.list
                        currentIndex: -1
                        activeFocusOnTab: true
                        keyNavigationEnabled: true
                        highlightFollowsCurrentItem: false
                        boundsBehavior: Flickable.StopAtBounds
                        Accessible.role: Accessible.List
                        Accessible.name: Tr.t("subs.title")
                        ScrollBar.vertical: ThemedScrollBar {}

                        Keys.onReturnPressed: page.choose(currentIndex)
                        Keys.onEnterPressed: page.choose(currentIndex)
                        Keys.onSpacePressed: page.choose(currentIndex)
                        onActiveFocusChanged: {
                            if (activeFocus && currentIndex < 0 && count > 0)
                                currentIndex = Math.max(0, subs.selectedRow);
                        }

                        delegate: SubscriptionRow {
                            width: ListView.view.width
                            statusWidth: main.statusWidth
                            nextWidth: main.nextWidth
                            amountWidth: main.amountWidth
                            selected: subscriptionId === subs.selectedId
                            current: table.activeFocus && ListView.isCurrentItem
                            onChosen: page.choose(index)
                        }
                    }
                }

                EmptyState {
                    objectName: "subscriptionsEmpty"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 2 * Theme.spacingXl, 440)
                    visible: subs.list.count === 0
                    iconName: subs.hasSubscriptions ? "search" : "repeat"
                    title: subs.hasSubscriptions ? Tr.t("subs.noMatch") : Tr.t("subs.none")
                    description: Tr.t("subs.emptyDesc")
                    actionText: subs.hasSubscriptions ? "" : Tr.t("subs.addFirst")
                    actionIcon: "plus"
                    onActionTriggered: page.openEditor("")
                }
            }
        }

        SubscriptionDetail {
            id: detailPanel
            objectName: "subscriptionDetail"
            Layout.preferredWidth: 420
            Layout.fillHeight: true
            visible: detail.exists
            model: detail
            store: page.store
            onEditRequested: page.openEditor(detail.subscriptionId)
            onCloseRequested: subs.selectedId = ""
        }
    }

    Loader {
        id: editorLoader

        property string subscriptionId: ""

        active: false
        sourceComponent: SubscriptionEditor {
            store: page.store
            subscriptionId: editorLoader.subscriptionId
            onSaved: id => subs.selectedId = id
            onClosed: Qt.callLater(() => editorLoader.active = false)
        }
    }
}
