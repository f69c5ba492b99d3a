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

            // The table's fixed columns; the service column takes the rest.
            readonly property real statusWidth: 104
            readonly property real nextWidth: 120
            readonly property real amountWidth: 140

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

            // One row when it fits, else the status segments above the rest.
            GridLayout {
                Layout.fillWidth: true
                columns: main.width >= 1080 ? 4 : 3
                columnSpacing: Theme.spacingS
                rowSpacing: Theme.spacingS

                SegmentedControl {
                    objectName: "statusFilter"
                    Layout.columnSpan: main.width >= 1080 ? 1 : 3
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
                    Layout.preferredWidth: 170
                    accessibleName: Tr.t("subs.category")
                    options: subs.categoryOptions
                    value: subs.categoryFilter
                    onSelected: v => subs.categoryFilter = v
                }

                ChoiceList {
                    objectName: "sortChoice"
                    Layout.preferredWidth: 200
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
                    Layout.fillWidth: true
                    Layout.minimumWidth: 140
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

                // Always laid out: the empty state covers it instead of
                // hiding it, so that its layouts stay arranged.
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: Theme.spacingS
                    spacing: 0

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

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: Theme.borderWidth
                    radius: Theme.radiusLarge
                    color: Theme.surface
                    visible: subs.list.count === 0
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
