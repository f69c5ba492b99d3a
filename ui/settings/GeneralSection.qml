import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// Language, date format and base currency.
ColumnLayout {
    id: root

    required property SettingsModel settings

    spacing: Theme.spacingL

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.general.language")
        description: Tr.t("settings.general.languageDesc")

        ChoiceList {
            objectName: "languageChoice"
            Layout.preferredWidth: 240
            accessibleName: Tr.t("settings.general.language")
            options: root.settings.languageOptions
            value: root.settings.language
            onSelected: v => root.settings.language = v
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.general.dateFormat")
        description: Tr.t("settings.general.dateFormatDesc")

        ChoiceList {
            objectName: "dateFormatChoice"
            Layout.preferredWidth: 240
            accessibleName: Tr.t("settings.general.dateFormat")
            options: root.settings.dateFormatOptions
            value: root.settings.dateFormat
            onSelected: v => root.settings.dateFormat = v
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.general.currency")
        description: Tr.t("settings.general.currencyDesc")

        ChoiceList {
            objectName: "currencyChoice"
            Layout.preferredWidth: 240
            accessibleName: Tr.t("settings.general.currency")
            options: root.settings.currencyOptions
            value: root.settings.baseCurrency
            onSelected: v => root.settings.baseCurrency = v
        }
    }
}
