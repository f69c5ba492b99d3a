import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault
import Lonta.Subscriptions

// The dashboard: the greeting, the four figures, what needs attention, the
// spending chart, the payments ahead and the spend by category and by card.
// Every figure leads to the page where the user acts on it.
Item {
    id: page

    // The open vault's store, from the main layout.
    property VaultStore store: null
    readonly property alias dashboard: dashboard
    readonly property alias chart: chart

    readonly property bool wide: column.width >= 860

    // What lies below the first screen (the later upcoming payments, the
    // categories, the cards, which can run to hundreds) is made once the page
    // has shown its first frame, so that the page itself comes up without
    // waiting for it (in a window that draws no frame, a moment later). A
    // page made hidden, before the vault opened, waits until it shows.
    property bool restMade: false

    // Scrolls the page so that a control the keyboard reached is in view.
    function reveal(control) {
        const top = control.mapToItem(column, 0, 0).y + column.y;
        const bottom = top + control.height;
        if (top < flick.contentY + Theme.spacingL)
            flick.contentY = Math.max(0, top - Theme.spacingL);
        else if (bottom > flick.contentY + flick.height - Theme.spacingL)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom - flick.height + Theme.spacingL);
    }

    function makeRest() {
        restMade = true;
    }

    implicitWidth: 1100
    implicitHeight: 800

    DashboardModel {
        id: dashboard
        store: page.store
        brief: !page.restMade
    }

    Connections {
        target: page.Window.window
        enabled: !page.restMade && page.visible
        // After the frame has been handed over, not while it is.
        function onFrameSwapped() {
            Qt.callLater(page.makeRest);
        }
    }

    Timer {
        interval: 250
        running: !page.restMade && page.visible
        onTriggered: page.makeRest()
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
                title: dashboard.greeting
                description: dashboard.summary
            }

            GridLayout {
                Layout.fillWidth: true
                columns: page.wide ? 4 : 2
                columnSpacing: Theme.spacingL
                rowSpacing: Theme.spacingL

                DashboardTile {
                    objectName: "tileMonthly"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    label: Tr.t("dash.monthlySpend")
                    value: dashboard.monthlySpend
                    detail: dashboard.activeSubs
                    iconName: "repeat"
                    onClicked: dashboard.open("subscriptions")
                    onActiveFocusChanged: if (activeFocus) page.reveal(this)
                }

                DashboardTile {
                    objectName: "tileYearly"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    enabled: false
                    label: Tr.t("dash.yearly")
                    value: dashboard.yearly
                    detail: Tr.t("dash.yearlySub")
                    iconName: "calendar"
                    tint: Theme.info
                    tintSoft: Theme.infoSoft
                }

                DashboardTile {
                    objectName: "tileLeft"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    label: Tr.t("dash.leftThisMonth")
                    value: dashboard.leftThisMonth
                    detail: dashboard.paymentsThisMonth
                    iconName: "calendar-clock"
                    tint: Theme.warn
                    tintSoft: Theme.warnSoft
                    onClicked: dashboard.open("calendar")
                    onActiveFocusChanged: if (activeFocus) page.reveal(this)
                }

                DashboardTile {
                    objectName: "tileHealth"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    label: Tr.t("dash.health")
                    value: dashboard.health
                    detail: dashboard.healthSub
                    iconName: "shield-check"
                    tint: Theme.success
                    tintSoft: Theme.successSoft
                    onClicked: dashboard.open("security")
                    onActiveFocusChanged: if (activeFocus) page.reveal(this)
                }
            }

            ColumnLayout {
                objectName: "alerts"
                Layout.fillWidth: true
                visible: dashboard.alerts.count > 0 && dashboard.securityKnown
                spacing: Theme.spacingS

                Repeater {
                    model: dashboard.alerts

                    delegate: DashboardAlertBar {
                        objectName: "alertBar"
                        Layout.fillWidth: true
                        onClicked: dashboard.open(targetPage, focusId)
                        onActiveFocusChanged: if (activeFocus) page.reveal(this)
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: page.wide ? 5 : 1
                columnSpacing: Theme.spacingXl
                rowSpacing: Theme.spacingXl

                DashboardPanel {
                    Layout.fillWidth: true
                    Layout.columnSpan: page.wide ? 3 : 1
                    Layout.preferredWidth: 3
                    Layout.fillHeight: true
                    title: Tr.t("dash.timeline")
                    description: Tr.t("dash.timelineDesc", { currency: dashboard.baseCurrency })

                    SpendingChart {
                        id: chart
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.topMargin: Theme.spacingS
                        series: dashboard.series
                        currency: dashboard.baseCurrency
                    }

                    Connections {
                        target: chart.plot

                        function onActiveFocusChanged() {
                            if (chart.plot.activeFocus)
                                page.reveal(chart);
                        }
                    }
                }

                DashboardPanel {
                    objectName: "upcomingPanel"
                    Layout.fillWidth: true
                    Layout.columnSpan: page.wide ? 2 : 1
                    Layout.preferredWidth: 2
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignTop
                    title: Tr.t("dash.upcoming")
                    description: Tr.t("dash.next30")
                    actionText: Tr.t("dash.calendar")
                    actionIcon: "calendar"
                    onActionTriggered: dashboard.open("calendar")

                    DashboardEmptyNote {
                        Layout.fillWidth: true
                        visible: dashboard.upcoming.count === 0
                        iconName: "calendar-clock"
                        title: Tr.t("dash.noUpcoming")
                        description: Tr.t("dash.noUpcomingDesc")
                    }

                    Repeater {
                        model: dashboard.upcoming

                        delegate: DashboardPaymentRow {
                            objectName: "paymentRow"
                            Layout.fillWidth: true
                            onClicked: dashboard.open(targetPage, focusId)
                            onActiveFocusChanged: if (activeFocus) page.reveal(this)
                        }
                    }

                    Item {
                        Layout.fillHeight: true
                    }
                }

                DashboardPanel {
                    objectName: "categoryPanel"
                    Layout.fillWidth: true
                    Layout.columnSpan: page.wide ? 3 : 1
                    Layout.preferredWidth: 3
                    Layout.fillHeight: true
                    title: Tr.t("dash.byCategory")
                    description: dashboard.baseCurrency

                    DashboardEmptyNote {
                        Layout.fillWidth: true
                        visible: !dashboard.hasLiveSubscriptions
                        iconName: "repeat"
                        title: Tr.t("dash.noData")
                        actionText: Tr.t("dash.addSub")
                        onActionTriggered: dashboard.open("subscriptions")
                    }

                    Repeater {
                        model: dashboard.categories

                        delegate: DashboardCategoryRow {
                            objectName: "categoryRow"
                            Layout.fillWidth: true
                        }
                    }

                    Item {
                        Layout.fillHeight: true
                    }
                }

                DashboardPanel {
                    objectName: "cardPanel"
                    Layout.fillWidth: true
                    Layout.columnSpan: page.wide ? 2 : 1
                    Layout.preferredWidth: 2
                    Layout.fillHeight: true
                    title: Tr.t("dash.byCard")
                    description: Tr.t("dash.byCardDesc")
                    actionText: Tr.t("dash.myCards")
                    actionIcon: "wallet"
                    onActionTriggered: dashboard.open("wallet")

                    DashboardEmptyNote {
                        Layout.fillWidth: true
                        visible: !dashboard.hasCardCharges
                        iconName: "credit-card"
                        title: Tr.t("dash.noCardLinks")
                        description: Tr.t("dash.noCardLinksDesc")
                    }

                    Repeater {
                        model: dashboard.cards

                        delegate: DashboardCardRow {
                            objectName: "cardRow"
                            Layout.fillWidth: true
                            onClicked: dashboard.open(targetPage, focusId)
                            onActiveFocusChanged: if (activeFocus) page.reveal(this)
                        }
                    }

                    Item {
                        Layout.fillHeight: true
                    }
                }
            }

            Rectangle {
                objectName: "readyPanel"
                Layout.fillWidth: true
                visible: dashboard.ready
                implicitHeight: readyRow.implicitHeight + 2 * Theme.spacingXl
                radius: Theme.radiusLarge
                color: Theme.accentSoft
                border.width: Theme.borderWidth
                border.color: Theme.border

                RowLayout {
                    id: readyRow
                    anchors.fill: parent
                    anchors.margins: Theme.spacingXl
                    spacing: Theme.spacingL

                    Rectangle {
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 22
                        color: Theme.surface

                        AppIcon {
                            anchors.centerIn: parent
                            name: "sparkles"
                            size: 22
                            color: Theme.accent
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            Layout.fillWidth: true
                            text: Tr.t("dash.ready")
                            font: Theme.subtitleFont
                            color: Theme.text
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Text {
                            Layout.fillWidth: true
                            text: Tr.t("dash.readyDesc")
                            font: Theme.bodyFont
                            color: Theme.mutedText
                            wrapMode: Text.Wrap
                        }
                    }

                    ActionButton {
                        objectName: "goVaultButton"
                        text: Tr.t("dash.goVault")
                        iconName: "vault"
                        onClicked: dashboard.open("vault")
                        onActiveFocusChanged: if (activeFocus) page.reveal(this)
                    }

                    ActionButton {
                        objectName: "addSubButton"
                        kind: "primary"
                        text: Tr.t("dash.addSub")
                        iconName: "plus"
                        onClicked: dashboard.open("subscriptions")
                        onActiveFocusChanged: if (activeFocus) page.reveal(this)
                    }
                }
            }
        }
    }
}
