import QtQuick
import Lonta.Core
import Lonta.Controls

// A masked single-line input in a monospaced face, without spell checking or
// prediction, with an eye button at its end that shows or hides the value.
FocusScope {
    id: root

    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias readOnly: input.readOnly
    property alias invalid: input.invalid
    property alias input: input
    property bool revealed: false
    property string accessibleName: ""

    signal accepted()

    implicitWidth: 280
    implicitHeight: Theme.controlHeight
    activeFocusOnTab: false

    InputField {
        id: input
        anchors.fill: parent
        focus: true
        echoMode: root.revealed ? TextInput.Normal : TextInput.Password
        passwordCharacter: "\u2022"
        font: Theme.monoFont
        rightPadding: eye.width + Theme.spacingS
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                          | (root.revealed ? 0 : Qt.ImhHiddenText)
        Accessible.name: root.accessibleName
        Accessible.passwordEdit: !root.revealed
        onAccepted: root.accepted()
    }

    IconButton {
        id: eye
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        size: "small"
        iconName: root.revealed ? "eye-off" : "eye"
        label: root.revealed ? Tr.t("common.hide") : Tr.t("common.show")
        onClicked: root.revealed = !root.revealed
    }
}
