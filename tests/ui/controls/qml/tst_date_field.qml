import QtQuick
import QtTest
import Lonta.Core
import Lonta.Controls

TestCase {
    id: testCase
    name: "DateField"
    width: 600
    height: 600
    visible: true
    when: windowShown

    Component {
        id: fieldComponent
        DateField {
            x: 20
            y: 20
            width: 260
            onPicked: day => value = day
        }
    }

    SignalSpy {
        id: pickedSpy
        signalName: "picked"
    }

    function dayCell(field, day) {
        // The calendar's day cells carry their DayString.
        const stack = [field.calendar.contentItem];
        while (stack.length > 0) {
            const item = stack.pop();
            if (item.day === day && item.inMonth)
                return item;
            for (let i = 0; i < item.children.length; ++i)
                stack.push(item.children[i]);
        }
        return null;
    }

    function test_emptyShowsPickADate() {
        const field = createTemporaryObject(fieldComponent, testCase);
        compare(field.value, "");
        compare(field.text, Tr.t("common.pickDate"));
    }

    function test_pickingStoresTheDayAndCloses() {
        const field = createTemporaryObject(fieldComponent, testCase, { value: "2024-02-10" });
        pickedSpy.target = field;
        pickedSpy.clear();
        mouseClick(field);
        tryCompare(field.calendar, "opened", true);
        const cell = dayCell(field, "2024-02-21");
        verify(cell, "the 21st is on show");
        mouseClick(cell);
        compare(pickedSpy.count, 1);
        compare(pickedSpy.signalArguments[0][0], "2024-02-21");
        compare(field.value, "2024-02-21");
        tryCompare(field.calendar, "visible", false);
        compare(field.text, Tr.formatDate("2024-02-21"));
    }

    function test_cannotBeCleared() {
        const field = createTemporaryObject(fieldComponent, testCase, { value: "2024-02-10" });
        pickedSpy.target = field;
        pickedSpy.clear();
        field.forceActiveFocus(Qt.TabFocusReason);
        for (const key of [Qt.Key_Delete, Qt.Key_Backspace, Qt.Key_Escape])
            keyClick(key);
        compare(field.value, "2024-02-10");

        // Neither the open calendar nor its keys offer a way to empty the date.
        mouseClick(field);
        tryCompare(field.calendar, "opened", true);
        for (const key of [Qt.Key_Delete, Qt.Key_Backspace])
            keyClick(key);
        keyClick(Qt.Key_Escape);
        tryCompare(field.calendar, "visible", false);
        compare(pickedSpy.count, 0);
        compare(field.value, "2024-02-10");
    }

    function test_keyboardPicksFromTheCalendar() {
        const field = createTemporaryObject(fieldComponent, testCase, { value: "2024-02-28" });
        pickedSpy.target = field;
        pickedSpy.clear();
        field.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        tryCompare(field.calendar, "opened", true);
        keyClick(Qt.Key_Right);
        keyClick(Qt.Key_Right);
        keyClick(Qt.Key_Return);
        compare(pickedSpy.count, 1);
        // 2024 is a leap year: two days after the 28th of February is the 1st of March.
        compare(field.value, "2024-03-01");
    }

    function test_readsStoredDaysAsTheVaultDoes_data() {
        return [
            { tag: "plain", text: "2024-02-21", day: "2024-02-21" },
            { tag: "unpadded", text: "2024-2-5", day: "2024-02-05" },
            { tag: "carried over", text: "2023-02-30", day: "2023-03-02" },
            { tag: "not a day", text: "soon", day: "" },
            { tag: "empty", text: "", day: "" },
        ];
    }

    function test_readsStoredDaysAsTheVaultDoes(data) {
        const field = createTemporaryObject(fieldComponent, testCase);
        const parsed = field.parseDay(data.text);
        compare(parsed ? field.dayString(parsed) : "", data.day);
    }

    function test_yearsRunFrom1940ToTenYearsAhead() {
        const field = createTemporaryObject(fieldComponent, testCase, { value: "1940-01-05" });
        compare(field.firstYear, 1940);
        compare(field.lastYear, new Date().getFullYear() + 10);
        mouseClick(field);
        tryCompare(field.calendar, "opened", true);
        // Already in the first month: going back stays there.
        field.calendar.stepMonth(-1);
        compare(field.calendar.month, 0);
        compare(field.calendar.year, 1940);
        field.calendar.close();
    }
}
