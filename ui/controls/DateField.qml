import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A button showing a day (a "YYYY-MM-DD" DayString), or "pick a date" when
// empty. It opens a month calendar in the interface language with month and
// year lists from January 1940 to December ten years ahead. Picking a day
// emits picked(day) and closes; `value` belongs to the owner. There is no way
// to clear a date through the field.
AbstractButton {
    id: root

    property string value
    property string accessibleName: ""
    property alias calendar: popup

    signal picked(string day)

    readonly property int firstYear: 1940
    readonly property int lastYear: Number(Tr.today().slice(0, 4)) + 10
    locale: Qt.locale(Tr.locale.replace("-", "_"))

    function dayString(date) {
        const pad = n => (n < 10 ? "0" : "") + n;
        return date.getFullYear() + "-" + pad(date.getMonth() + 1) + "-" + pad(date.getDate());
    }

    function parseDay(text) {
        const parts = Tr.dayParts(text);
        return parts.length === 3 ? new Date(parts[0], parts[1] - 1, parts[2]) : null;
    }

    function pick(date) {
        if (date.getFullYear() < firstYear || date.getFullYear() > lastYear)
            return;
        popup.close();
        root.picked(dayString(date));
    }

    implicitWidth: Math.max(180, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Theme.controlHeight
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingM
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    text: value !== "" ? Tr.formatDate(value) : Tr.t("common.pickDate")
    Accessible.role: Accessible.ComboBox
    Accessible.name: accessibleName !== "" ? accessibleName + ": " + text : text
    Accessible.onPressAction: if (enabled) clicked()
    opacity: enabled ? 1 : 0.6

    onClicked: popup.opened ? popup.close() : popup.open()

    contentItem: RowLayout {
        spacing: Theme.spacingS

        AppIcon {
            name: "calendar"
            size: Theme.iconSizeSmall
            color: Theme.mutedText
        }

        Text {
            Layout.fillWidth: true
            text: root.text
            font: Theme.bodyFont
            color: root.value !== "" ? Theme.text : Theme.faintText
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.width: Theme.borderWidth
        border.color: popup.visible || root.activeFocus ? Theme.accent
                    : root.hovered ? Theme.strongBorder : Theme.border

        Behavior on border.color {
            ColorAnimation {
                duration: Theme.durationFast
            }
        }

        FocusRing {
            shown: root.visualFocus
        }
    }

    Popup {
        id: popup

        // The month on show and the day the keyboard is on.
        property int month: 0
        property int year: 2000
        property date cursor: root.parseDay(Tr.today())

        function show(date) {
            const clamped = date.getFullYear() < root.firstYear ? new Date(root.firstYear, 0, 1)
                          : date.getFullYear() > root.lastYear ? new Date(root.lastYear, 11, 31) : date;
            cursor = clamped;
            month = clamped.getMonth();
            year = clamped.getFullYear();
        }

        function moveCursor(days) {
            const next = new Date(cursor.getFullYear(), cursor.getMonth(), cursor.getDate() + days);
            if (next.getFullYear() >= root.firstYear && next.getFullYear() <= root.lastYear)
                show(next);
        }

        function stepMonth(delta) {
            const index = year * 12 + month + delta;
            if (index < root.firstYear * 12 || index > root.lastYear * 12 + 11)
                return;
            const y = Math.floor(index / 12), m = index % 12;
            const last = new Date(y, m + 1, 0).getDate();
            cursor = new Date(y, m, Math.min(cursor.getDate(), last));
            month = m;
            year = y;
        }

        y: root.height + 4
        width: 300
        padding: Theme.spacingM
        focus: true
        onAboutToShow: show(root.parseDay(root.value) || root.parseDay(Tr.today()))
        onOpened: grid.forceActiveFocus()

        contentItem: ColumnLayout {
            spacing: Theme.spacingS

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs

                IconButton {
                    iconName: "chevron-left"
                    label: Tr.t("cal.prev")
                    size: "small"
                    enabled: popup.year * 12 + popup.month > root.firstYear * 12
                    onClicked: popup.stepMonth(-1)
                }

                ChoiceList {
                    id: monthList
                    Layout.fillWidth: true
                    implicitHeight: Theme.controlHeightSmall + 2
                    accessibleName: Tr.t("item.month")
                    options: {
                        const list = [];
                        for (let m = 0; m < 12; ++m)
                            list.push({ value: m, label: root.locale.standaloneMonthName(m, Locale.LongFormat) });
                        return list;
                    }
                    value: popup.month
                    onSelected: v => popup.stepMonth(v - popup.month)
                }

                ChoiceList {
                    id: yearList
                    implicitWidth: 88
                    implicitHeight: Theme.controlHeightSmall + 2
                    accessibleName: Tr.t("item.year")
                    options: {
                        const list = [];
                        for (let y = root.firstYear; y <= root.lastYear; ++y)
                            list.push({ value: y, label: String(y) });
                        return list;
                    }
                    value: popup.year
                    onSelected: v => popup.stepMonth((v - popup.year) * 12)
                }

                IconButton {
                    iconName: "chevron-right"
                    label: Tr.t("cal.next")
                    size: "small"
                    enabled: popup.year * 12 + popup.month < root.lastYear * 12 + 11
                    onClicked: popup.stepMonth(1)
                }
            }

            DayOfWeekRow {
                Layout.fillWidth: true
                locale: root.locale
                delegate: Text {
                    required property string shortName
                    text: shortName
                    font: Theme.captionFont
                    color: Theme.faintText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            MonthGrid {
                id: grid
                Layout.fillWidth: true
                month: popup.month
                year: popup.year
                locale: root.locale
                spacing: 2
                focus: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Table
                Accessible.name: root.locale.standaloneMonthName(popup.month, Locale.LongFormat) + " " + popup.year

                Keys.onLeftPressed: popup.moveCursor(-1)
                Keys.onRightPressed: popup.moveCursor(1)
                Keys.onUpPressed: popup.moveCursor(-7)
                Keys.onDownPressed: popup.moveCursor(7)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_PageUp) {
                        popup.stepMonth(-1);
                        event.accepted = true;
                    } else if (event.key === Qt.Key_PageDown) {
                        popup.stepMonth(1);
                        event.accepted = true;
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                               || event.key === Qt.Key_Space) {
                        root.pick(popup.cursor);
                        event.accepted = true;
                    }
                }

                onClicked: date => {
                    if (date.getMonth() === popup.month)
                        root.pick(date);
                }

                delegate: Item {
                    id: cell

                    required property var model
                    readonly property bool inMonth: model.month === popup.month
                    readonly property string day: root.dayString(model.date)
                    readonly property bool chosen: day === root.value
                    readonly property bool atCursor: grid.activeFocus && inMonth
                                                     && day === root.dayString(popup.cursor)

                    implicitWidth: 36
                    implicitHeight: 32
                    opacity: inMonth ? 1 : 0.35
                    Accessible.role: Accessible.Button
                    Accessible.name: Tr.formatDate(cell.day)
                    Accessible.ignored: !cell.inMonth
                    Accessible.onPressAction: root.pick(cell.model.date)

                    Rectangle {
                        anchors.centerIn: parent
                        width: 32
                        height: 30
                        radius: Theme.radius
                        color: cell.chosen ? Theme.accent
                             : hover.hovered && cell.inMonth ? Theme.hover : Theme.transparent
                        border.width: cell.model.today && !cell.chosen ? 1 : 0
                        border.color: Theme.accent

                        FocusRing {
                            shown: cell.atCursor
                        }
                    }

                    Text {
                        anchors.centerIn: parent
                        text: cell.model.day
                        font: cell.chosen || cell.model.today ? Theme.labelFont : Theme.smallFont
                        color: cell.chosen ? Theme.accentText : Theme.text
                    }

                    HoverHandler {
                        id: hover
                    }
                }
            }
        }

        background: Rectangle {
            color: Theme.raisedSurface
            radius: Theme.radiusLarge
            border.width: Theme.borderWidth
            border.color: Theme.border

            Shadow {
                radius: Theme.radiusLarge
            }
        }

        enter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.durationFast
            }
        }
    }
}
