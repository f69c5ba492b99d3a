import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The login part of the item editor: user name, password with its
// generator and strength, the one-time-code key and the websites. Works on
// the editor's draft; Enter in an input asks the editor to save.
ColumnLayout {
    id: root

    required property ItemDraft draft

    signal submitted()

    spacing: Theme.spacingL

    LabelledField {
        Layout.fillWidth: true
        label: Tr.t("item.usernameEmail")

        InputField {
            objectName: "usernameField"
            text: root.draft.username
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            Accessible.name: Tr.t("item.usernameEmail")
            onTextEdited: root.draft.username = text
            onAccepted: root.submitted()
        }
    }

    LabelledField {
        Layout.fillWidth: true
        label: Tr.t("common.password")

        RowLayout {
            spacing: Theme.spacingS

            PasswordField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                text: root.draft.password
                accessibleName: Tr.t("common.password")
                onAccepted: root.submitted()
            }

            Connections {
                target: passwordField.input

                function onTextEdited() {
                    root.draft.password = passwordField.text;
                }
            }

            ActionButton {
                id: generateButton
                objectName: "generateButton"
                iconName: "wand-sparkles"
                text: Tr.t("item.generate")
                Accessible.description: Tr.t("item.generateHint")
                onClicked: root.draft.generatePassword()

                ThemedToolTip {
                    text: Tr.t("item.generateHint")
                    visible: generateButton.hovered || generateButton.visualFocus
                }
            }
        }
    }

    StrengthMeter {
        Layout.fillWidth: true
        Layout.topMargin: -Theme.spacingS
        visible: root.draft.password !== ""
        score: root.draft.strengthScore
        bits: root.draft.strengthBits
    }

    LabelledField {
        Layout.fillWidth: true
        label: Tr.t("item.totpKey")
        hint: root.draft.totpInvalid ? "" : Tr.t("item.totpHint")
        error: root.draft.totpInvalid ? Tr.t("item.totpInvalid") : ""

        InputField {
            objectName: "totpField"
            text: root.draft.totp
            font: Theme.monoFont
            placeholderText: "JBSWY3DPEHPK3PXP"
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
            invalid: root.draft.totpInvalid
            Accessible.name: Tr.t("item.totpKey")
            onTextEdited: root.draft.totp = text
            onAccepted: root.submitted()
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingS

        Text {
            Layout.fillWidth: true
            text: Tr.t("item.websites")
            font: Theme.labelFont
            color: Theme.text
        }

        Repeater {
            model: root.draft.urls

            delegate: RowLayout {
                id: urlRow

                required property int index
                required property string text

                Layout.fillWidth: true
                spacing: Theme.spacingXs

                InputField {
                    objectName: "urlField" + urlRow.index
                    Layout.fillWidth: true
                    text: urlRow.text
                    placeholderText: "https://"
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    Accessible.name: Tr.t("item.websites") + " " + (urlRow.index + 1)
                    onTextEdited: root.draft.setUrl(urlRow.index, text)
                    onAccepted: root.submitted()
                }

                IconButton {
                    iconName: "x"
                    label: Tr.t("common.remove")
                    onClicked: root.draft.removeUrl(urlRow.index)
                }
            }
        }

        ActionButton {
            objectName: "addUrlButton"
            kind: "ghost"
            size: "small"
            iconName: "plus"
            text: Tr.t("item.addUrl")
            onClicked: root.draft.addUrl()
        }
    }
}
