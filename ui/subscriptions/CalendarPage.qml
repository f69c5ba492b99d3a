import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault
import Lonta.Subscriptions

// The payment calendar: one month as a grid of days with their payments,
// and the selected day's payments beside it. In the grid the arrow keys move
// the selected day and Page Up / Page Down change the month.
Item {
    id: page

    property VaultStore store: null
    property alias calendar: calendar

    objectName: "calendarPage"
    implicitWidth: 1040
    implicitHeight: 760

    CalendarModel {
        id: calendar
        store: page.store
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingXxl
        spacing: Theme.spacingXl

        PageHeader {
            Layout.fillWidth: true
            title: Tr.t("cal.title")
            description: calendar.summaryText

            IconButton {
                objectName: "previousMonthButton"
                iconName: "chevron-left"
                variant: "outlined"
                label: Tr.t("cal.prev")
                onClicked: calendar.previousMonth()
            }

            ActionButton {
                objectName: "todayButton"
                text: Tr.t("cal.today")
                onClicked: calendar.showToday()
            }

            IconButton {
                objectName: "nextMonthButton"
                iconName: "chevron-right"
                variant: "outlined"
                label: Tr.t("cal.next")
                onClicked: calendar.nextMonth()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.spacingXl

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: Theme.radiusLarge
                color: Theme.surface
                border.width: Theme.borderWidth
                border.color: Theme.border

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: Theme.spacingL
                    spacing: Theme.spacingS

                    Text {
                        objectName: "monthTitle"
                        Layout.fillWidth: true
                        Layout.leftMargin: Theme.spacingXs
                        Layout.bottomMargin: Theme.spacingXs
                        text: calendar.monthTitle
                        font: Theme.subtitleFont
                        color: Theme.text
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: grid.columnSpacing

                        Repeater {
                            model: calendar.weekdayNames

                            delegate: Text {
                                required property string modelData

                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                text: modelData
                                font: Theme.captionFont
                                color: Theme.mutedText
                                horizontalAlignment: Text.AlignHCenter
                                Accessible.role: Accessible.ColumnHeader
                                Accessible.name: text
                            }
                        }
                    }

                    GridLayout {
                        id: grid
                        objectName: "monthGrid"

                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        columns: 7
                        columnSpacing: Theme.spacingXs
                        rowSpacing: Theme.spacingXs
                        focus: true
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Table
                        Accessible.name: calendar.monthTitle

                        Keys.onLeftPressed: calendar.moveSelection(-1)
                        Keys.onRightPressed: calendar.moveSelection(1)
                        Keys.onUpPressed: calendar.moveSelection(-7)
                        Keys.onDownPressed: calendar.moveSelection(7)
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_PageUp) {
                                calendar.previousMonth();
                                event.accepted = true;
                            } else if (event.key === Qt.Key_PageDown) {
                                calendar.nextMonth();
                                event.accepted = true;
                            }
                        }

                        Repeater {
                            model: calendar.cells

                            delegate: CalendarDayCell {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.preferredWidth: 1
                                Layout.preferredHeight: 1
                                Layout.minimumHeight: 64
                                selected: day !== "" && day === calendar.selectedDay
                                keyboardFocus: grid.activeFocus
                                onChosen: {
                                    calendar.selectDay(day);
                                    grid.forceActiveFocus();
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "dayPanel"
                Layout.preferredWidth: 320
                Layout.fillHeight: true
                radius: Theme.radiusLarge
                color: Theme.surface
                border.width: Theme.borderWidth
                border.color: Theme.border

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: Theme.spacingXl
                    spacing: Theme.spacingM

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            objectName: "dayTitle"
                            Layout.fillWidth: true
                            text: calendar.dayTitle
                            font: Theme.subtitleFont
                            color: Theme.text
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Text {
                            objectName: "dayTotal"
                            Layout.fillWidth: true
                            text: calendar.dayTotalText
                            font: Theme.smallFont
                            color: Theme.mutedText
                            wrapMode: Text.Wrap
                        }
                    }

                    ListView {
                        id: dayList
                        objectName: "dayEntries"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        spacing: Theme.spacingXs
                        model: calendar.dayEntries
                        boundsBehavior: Flickable.StopAtBounds
                        Accessible.role: Accessible.List
                        Accessible.name: calendar.dayTitle
                        ScrollBar.vertical: ThemedScrollBar {}

                        delegate: AbstractButton {
                            id: entry

                            required property string subscriptionId
                            required property string name
                            required property string url
                            required property bool paid
                            required property string state
                            required property string amount

                            width: ListView.view.width
                            implicitHeight: 52
                            hoverEnabled: true
                            focusPolicy: Qt.StrongFocus
                            text: name
                            Accessible.role: Accessible.Button
                            Accessible.name: name + ", " + state + ", " + amount
                            Accessible.onPressAction: calendar.openSubscription(subscriptionId)
                            onClicked: calendar.openSubscription(subscriptionId)

                            background: Rectangle {
                                radius: Theme.radius
                                color: entry.down ? Theme.pressed : entry.hovered ? Theme.hover : Theme.transparent
                                border.width: Theme.borderWidth
                                border.color: Theme.border

                                FocusRing {
                                    shown: entry.visualFocus
                                }
                            }

                            contentItem: RowLayout {
                                spacing: Theme.spacingM

                                SiteIcon {
                                    Layout.leftMargin: Theme.spacingM
                                    address: entry.url
                                    name: entry.name
                                    size: 30
                                }

                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 1

                                    Text {
                                        Layout.fillWidth: true
                                        text: entry.name
                                        textFormat: Text.PlainText
                                        font: Theme.labelFont
                                        color: Theme.text
                                        elide: Text.ElideRight
                                    }

                                    Text {
                                        Layout.fillWidth: true
                                        text: entry.state
                                        font: Theme.captionFont
                                        color: entry.paid ? Theme.success : Theme.accent
                                    }
                                }

                                Text {
                                    Layout.rightMargin: Theme.spacingM
                                    text: entry.amount
                                    font: Theme.labelFont
                                    color: Theme.text
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
