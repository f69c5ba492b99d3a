import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// Theme, font and site icons.
ColumnLayout {
    id: root

    required property SettingsModel settings

    spacing: Theme.spacingL

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.appearance.theme")
        description: Tr.t("settings.appearance.themeDesc")

        SegmentedControl {
            objectName: "themeChoice"
            Layout.preferredWidth: 300
            accessibleName: Tr.t("settings.appearance.theme")
            options: root.settings.themeOptions
            value: root.settings.theme
            onSelected: v => root.settings.theme = v
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        stacked: true
        label: Tr.t("settings.appearance.font")
        description: Tr.t("settings.appearance.fontDesc")

        GridLayout {
            objectName: "fontTiles"
            Layout.fillWidth: true
            columns: 2
            columnSpacing: Theme.spacingM
            rowSpacing: Theme.spacingM

            Repeater {
                model: root.settings.fontOptions

                delegate: SettingsFontTile {
                    required property var modelData

                    Layout.fillWidth: true
                    text: modelData.label
                    family: modelData.family
                    chosen: root.settings.font === modelData.value
                    onClicked: root.settings.font = modelData.value
                }
            }
        }
    }

    SettingsDivider {}

    SwitchRow {
        objectName: "iconsSwitch"
        Layout.fillWidth: true
        Layout.leftMargin: -Theme.spacingM
        Layout.rightMargin: -Theme.spacingM
        label: Tr.t("settings.appearance.icons")
        description: Tr.t("settings.appearance.iconsDesc")
        checked: root.settings.showIcons
        onSwitched: on => root.settings.showIcons = on
    }
}
