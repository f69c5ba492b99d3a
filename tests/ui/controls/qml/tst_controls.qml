import QtQuick
import QtQuick.Layouts
import QtTest
import Lonta.Core
import Lonta.Controls

TestCase {
    id: testCase
    name: "Controls"
    width: 600
    height: 500
    visible: true
    when: windowShown

    Component {
        id: switchComponent
        SwitchRow {
            width: 300
            label: "Digits"
            // An owner that refuses to turn the switch off.
            property bool refuseOff: false
            checked: true
            onSwitched: on => {
                if (on || !refuseOff)
                    checked = on;
            }
        }
    }

    Component {
        id: choiceComponent
        ChoiceList {
            options: [{ value: "", label: "None" }, { value: "TRY", label: "Lira" }, { value: "USD", label: "Dollar" }]
            value: "TRY"
        }
    }

    Component {
        id: segmentComponent
        SegmentedControl {
            width: 240
            options: [{ value: "password", label: "Password" }, { value: "pin", label: "PIN" }]
            value: "password"
            onSelected: v => value = v
        }
    }

    Component {
        id: iconButtonComponent
        IconButton {
            x: 100
            y: 100
            iconName: "copy"
            label: "Copy"
        }
    }

    Component {
        id: rowComponent
        Row {
            property alias first: first
            property alias password: password
            property alias last: last
            spacing: 8
            ActionButton {
                id: first
                text: "First"
            }
            PasswordField {
                id: password
                width: 200
            }
            ActionButton {
                id: last
                text: "Last"
            }
        }
    }

    SignalSpy {
        id: spy
    }

    function test_switchRowFollowsItsOwner() {
        const row = createTemporaryObject(switchComponent, testCase);
        mouseClick(row);
        compare(row.checked, false);
        mouseClick(row);
        compare(row.checked, true);
        row.refuseOff = true;
        mouseClick(row);
        compare(row.checked, true, "a refused change leaves the switch on");
        row.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        compare(row.checked, true);
    }

    function test_choiceListAsksAndShowsTheOwnersValue() {
        const list = createTemporaryObject(choiceComponent, testCase);
        spy.target = list;
        spy.signalName = "selected";
        spy.clear();
        compare(list.displayText, "Lira");
        list.activated(2);
        compare(spy.count, 1);
        compare(spy.signalArguments[0][0], "USD");
        compare(list.displayText, "Lira", "nothing changes until the owner takes the value");
        list.value = "";
        compare(list.displayText, "None", "an empty value is a valid option");
        list.value = "USD";
        compare(list.displayText, "Dollar");
    }

    function test_segmentedControlByMouseAndKeys() {
        const control = createTemporaryObject(segmentComponent, testCase);
        mouseClick(control, control.width * 0.75, control.height / 2);
        compare(control.value, "pin");
        mouseClick(control, control.width * 0.25, control.height / 2);
        compare(control.value, "password");
        control.children[1].children[0].forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Right);
        compare(control.value, "pin");
        keyClick(Qt.Key_Left);
        compare(control.value, "password");
    }

    function test_iconButtonNamesItselfAndShowsATooltipLate() {
        const button = createTemporaryObject(iconButtonComponent, testCase);
        compare(button.Accessible.name, "Copy");
        let tip = null;
        for (let i = 0; i < button.data.length; ++i) {
            if (button.data[i].delay !== undefined)
                tip = button.data[i];
        }
        verify(tip);
        compare(tip.delay, 400);
        compare(tip.text, "Copy");
        mouseMove(button, button.width / 2, button.height / 2);
        wait(100);
        verify(!tip.opened, "not before the delay");
        tryCompare(tip, "opened", true, 2000);
    }

    Component {
        id: markupTipComponent
        ThemedToolTip {
            text: "<b>Gym</b>"
        }
    }

    Component {
        id: plainTextComponent
        Text {
            text: "<b>Gym</b>"
            textFormat: Text.PlainText
        }
    }

    // A tip may carry a subscription's name: it shows as typed, tags and all.
    function test_tooltipShowsMarkupAsText() {
        const tip = createTemporaryObject(markupTipComponent, testCase);
        const plain = createTemporaryObject(plainTextComponent, testCase);
        plain.font = tip.contentItem.font;
        compare(tip.contentItem.implicitWidth, plain.implicitWidth);
    }

    function test_tabReachesEveryControl() {
        const row = createTemporaryObject(rowComponent, testCase);
        row.first.forceActiveFocus(Qt.TabFocusReason);
        verify(row.first.activeFocus);
        keyClick(Qt.Key_Tab);
        verify(row.password.input.activeFocus, "the password input");
        keyClick(Qt.Key_Tab);
        verify(row.password.activeFocus && !row.password.input.activeFocus, "the eye button");
        keyClick(Qt.Key_Tab);
        verify(row.last.activeFocus);
    }
}
