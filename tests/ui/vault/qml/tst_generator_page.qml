import QtQuick
import QtTest
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

TestCase {
    id: testCase
    name: "GeneratorPage"
    width: 1100
    height: 900
    visible: true
    when: windowShown

    Component {
        id: pageComponent
        GeneratorPage {
            anchors.fill: parent
        }
    }

    function init() {
        GeneratorHistory.clear();
    }

    function test_opensWithAFreshDefaultPassword() {
        const page = createTemporaryObject(pageComponent, testCase);
        compare(page.generator.mode, "password");
        compare(page.generator.value.length, 20);
        verify(findChild(page, "classSwitches").visible);
        compare(findChild(page, "lengthSlider").value, 20);
    }

    function test_lastClassCannotBeTurnedOff() {
        const page = createTemporaryObject(pageComponent, testCase);
        for (const name of ["upperSwitch", "lowerSwitch", "digitsSwitch"]) {
            const row = findChild(page, name);
            mouseClick(row);
            compare(row.checked, false, name);
        }
        const symbols = findChild(page, "symbolsSwitch");
        const before = page.generator.value;
        mouseClick(symbols);
        compare(symbols.checked, true);
        compare(page.generator.symbols, true);
        compare(page.generator.value, before);
        verify(/^[^A-Za-z0-9]+$/.test(page.generator.value));
    }

    function test_pinModeHidesTheClasses() {
        const page = createTemporaryObject(pageComponent, testCase);
        const mode = findChild(page, "modeChoice");
        mode.selected("pin");
        compare(page.generator.mode, "pin");
        verify(/^[0-9]{6}$/.test(page.generator.value));
        verify(!findChild(page, "classSwitches").visible);
        const slider = findChild(page, "lengthSlider");
        compare(slider.from, 4);
        compare(slider.to, 12);
        compare(slider.value, 6);
    }

    function test_copyingRecordsTheValueOnce() {
        const page = createTemporaryObject(pageComponent, testCase);
        const copy = findChild(page, "copyButton");
        const first = page.generator.value;
        mouseClick(copy);
        mouseClick(copy);
        compare(GeneratorHistory.entries, [first]);
        mouseClick(findChild(page, "refreshButton"));
        verify(page.generator.value !== first);
        mouseClick(copy);
        compare(GeneratorHistory.entries, [page.generator.value, first]);
    }
}
