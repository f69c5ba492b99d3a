import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// Auto-lock, clipboard clearing and the master password.
ColumnLayout {
    id: root

    required property SettingsModel settings
    readonly property alias changeDialog: changeDialog

    spacing: Theme.spacingL

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.security.autoLock")
        description: Tr.t("settings.security.autoLockDesc")

        ChoiceList {
            objectName: "autoLockChoice"
            Layout.preferredWidth: 200
            accessibleName: Tr.t("settings.security.autoLock")
            options: root.settings.autoLockOptions
            value: root.settings.autoLockMinutes
            onSelected: v => root.settings.autoLockMinutes = v
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.security.clipboard")
        description: Tr.t("settings.security.clipboardDesc")

        ChoiceList {
            objectName: "clipboardChoice"
            Layout.preferredWidth: 200
            accessibleName: Tr.t("settings.security.clipboard")
            options: root.settings.clipboardOptions
            value: root.settings.clipboardClearSeconds
            onSelected: v => root.settings.clipboardClearSeconds = v
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.security.master")
        description: Tr.t("settings.security.masterDesc")

        ActionButton {
            objectName: "changePasswordButton"
            iconName: "key-round"
            text: Tr.t("settings.security.change")
            onClicked: changeDialog.open()
        }
    }

    ChangePasswordDialog {
        id: changeDialog
        change: root.settings.passwordChange
    }
}
