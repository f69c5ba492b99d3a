import QtQuick
import QtTest
import Lonta.Core
import Lonta.Controls

TestCase {
    id: testCase
    name: "ToastArea"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component {
        id: areaComponent
        ToastArea {
            timeout: 300
        }
    }

    function test_keepsTheNewestAndLeavesAfterTheTimeout() {
        const area = createTemporaryObject(areaComponent, testCase);
        for (let i = 1; i <= 6; ++i)
            area.show("Notice " + i, i % 2 ? "success" : "error");
        compare(area.count, 4);
        area.show("", "info");
        compare(area.count, 4, "an empty message shows nothing");
        tryCompare(area, "count", 0, 3000);
    }
}
