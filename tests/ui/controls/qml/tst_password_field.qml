import QtQuick
import QtTest
import Lonta.Core
import Lonta.Controls

TestCase {
    id: testCase
    name: "PasswordField"
    width: 400
    height: 200
    when: windowShown
    visible: true

    Component {
        id: fieldComponent
        PasswordField {
            width: 300
            placeholderText: "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"
        }
    }

    function eyeButton(field) {
        for (let i = 0; i < field.children.length; ++i) {
            if (field.children[i].iconName !== undefined)
                return field.children[i];
        }
        return null;
    }

    function test_startsMaskedAndToggles() {
        const field = createTemporaryObject(fieldComponent, testCase);
        verify(field);
        field.input.forceActiveFocus();
        keyClick(Qt.Key_S);
        keyClick(Qt.Key_3);
        compare(field.text, "s3");
        compare(field.input.echoMode, TextInput.Password);
        verify(field.input.displayText !== field.text);

        const eye = eyeButton(field);
        verify(eye);
        compare(eye.label, Tr.t("common.show"));
        compare(eye.Accessible.name, Tr.t("common.show"));

        mouseClick(eye);
        compare(field.revealed, true);
        compare(field.input.echoMode, TextInput.Normal);
        compare(field.input.displayText, "s3");
        compare(eye.label, Tr.t("common.hide"));

        mouseClick(eye);
        compare(field.revealed, false);
        compare(field.input.echoMode, TextInput.Password);
        compare(eye.label, Tr.t("common.show"));
        compare(field.text, "s3");
    }

    function test_noPredictionOrSpellCheck() {
        const field = createTemporaryObject(fieldComponent, testCase);
        const hints = field.input.inputMethodHints;
        verify(hints & Qt.ImhSensitiveData);
        verify(hints & Qt.ImhNoPredictiveText);
        verify(hints & Qt.ImhNoAutoUppercase);
        verify(hints & Qt.ImhHiddenText);
        field.revealed = true;
        verify(!(field.input.inputMethodHints & Qt.ImhHiddenText));
        verify(field.input.inputMethodHints & Qt.ImhNoPredictiveText);
    }

    function test_monospaced() {
        const field = createTemporaryObject(fieldComponent, testCase);
        compare(field.input.font.family, Theme.monoFamily);
    }
}
