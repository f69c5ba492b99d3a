import QtQuick
import QtQuick.Layouts
import QtTest
import Lonta.Core
import Lonta.Controls

TestCase {
    id: testCase
    name: "ModalDialog"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component {
        id: dialogComponent
        ModalDialog {
            title: "Edit"
            InputField {
                objectName: "nameField"
                Layout.fillWidth: true
            }
        }
    }

    Component {
        id: tallDialogComponent
        ModalDialog {
            title: "Long"
            Repeater {
                model: 40
                delegate: Text {
                    text: "Line " + index
                }
            }
        }
    }

    Component {
        id: confirmComponent
        ConfirmDialog {
            title: "Delete?"
            message: "Gone for good."
        }
    }

    SignalSpy {
        id: closeSpy
        signalName: "closeRequested"
    }

    SignalSpy {
        id: confirmSpy
        signalName: "confirmed"
    }

    function openDialog(component) {
        const dialog = createTemporaryObject(component, testCase);
        closeSpy.target = dialog;
        closeSpy.clear();
        dialog.open();
        tryCompare(dialog, "opened", true);
        return dialog;
    }

    function test_escapeClosesThroughTheCallback() {
        const dialog = openDialog(dialogComponent);
        keyClick(Qt.Key_Escape);
        compare(closeSpy.count, 1);
        tryCompare(dialog, "visible", false);
    }

    function test_escapeFromInsideAFieldCloses() {
        const dialog = openDialog(dialogComponent);
        const field = findChild(dialog.contentItem, "nameField");
        field.forceActiveFocus();
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_Escape);
        compare(closeSpy.count, 1);
        tryCompare(dialog, "visible", false);
    }

    function test_clickOutsideClosesThroughTheCallback() {
        const dialog = openDialog(dialogComponent);
        mouseClick(testCase, 10, 10);
        compare(closeSpy.count, 1);
        tryCompare(dialog, "visible", false);
    }

    function test_clickInsideKeepsItOpen() {
        const dialog = openDialog(dialogComponent);
        mouseClick(dialog.contentItem, 5, 5);
        compare(closeSpy.count, 0);
        verify(dialog.opened);
    }

    function test_closingFromCodeIsNoCloseRequest() {
        const dialog = openDialog(dialogComponent);
        dialog.close();
        tryCompare(dialog, "visible", false);
        compare(closeSpy.count, 0);
    }

    function test_neverTallerThanTheWindowLessAMargin() {
        const dialog = openDialog(tallDialogComponent);
        verify(dialog.implicitHeight > testCase.height);
        compare(dialog.height, testCase.height - 2 * dialog.windowMargin);
        const body = dialog.contentItem;
        verify(body.contentHeight > body.height);
        body.contentY = body.contentHeight - body.height;
        verify(body.contentY > 0, "the body scrolls");
    }

    function test_confirmEscapeDoesNotRunTheAction() {
        const dialog = openDialog(confirmComponent);
        confirmSpy.target = dialog;
        confirmSpy.clear();
        keyClick(Qt.Key_Escape);
        compare(closeSpy.count, 1);
        compare(confirmSpy.count, 0);
        tryCompare(dialog, "visible", false);
    }

    function test_confirmCancelDoesNotRunTheAction() {
        const dialog = openDialog(confirmComponent);
        confirmSpy.target = dialog;
        confirmSpy.clear();
        mouseClick(dialog.footerItems[0]);
        compare(confirmSpy.count, 0);
        compare(closeSpy.count, 1);
        tryCompare(dialog, "visible", false);
    }

    function test_confirmRunsTheActionAndCloses() {
        const dialog = openDialog(confirmComponent);
        confirmSpy.target = dialog;
        confirmSpy.clear();
        const confirm = dialog.footerItems[1];
        compare(confirm.text, Tr.t("common.delete"));
        mouseClick(confirm);
        compare(confirmSpy.count, 1);
        tryCompare(dialog, "visible", false);
    }
}
