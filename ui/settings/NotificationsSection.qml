import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// The three reminder switches and the desktop permission, which acts at
// once; the permission is asked for each time the section opens.
ColumnLayout {
    id: root

    required property SettingsModel settings

    spacing: Theme.spacingS

    SwitchRow {
        objectName: "paymentsSwitch"
        Layout.fillWidth: true
        Layout.leftMargin: -Theme.spacingM
        Layout.rightMargin: -Theme.spacingM
        label: Tr.t("settings.notifications.payments")
        description: Tr.t("settings.notifications.paymentsDesc")
        checked: root.settings.notifications
        onSwitched: on => root.settings.notifications = on
    }

    SwitchRow {
        objectName: "trialsSwitch"
        Layout.fillWidth: true
        Layout.leftMargin: -Theme.spacingM
        Layout.rightMargin: -Theme.spacingM
        label: Tr.t("settings.notifications.trials")
        description: Tr.t("settings.notifications.trialsDesc")
        checked: root.settings.notifyTrials
        onSwitched: on => root.settings.notifyTrials = on
    }

    SwitchRow {
        objectName: "cardsSwitch"
        Layout.fillWidth: true
        Layout.leftMargin: -Theme.spacingM
        Layout.rightMargin: -Theme.spacingM
        label: Tr.t("settings.notifications.cards")
        description: Tr.t("settings.notifications.cardsDesc")
        checked: root.settings.notifyCardExpiry
        onSwitched: on => root.settings.notifyCardExpiry = on
    }

    SettingsDivider {
        Layout.topMargin: Theme.spacingS
        Layout.bottomMargin: Theme.spacingS
    }

    SettingsRow {
        objectName: "permissionRow"
        Layout.fillWidth: true
        label: Tr.t("settings.notifications.desktop")
        description: Tr.t("settings.notifications.desktopDesc")

        Text {
            visible: root.settings.permission === SettingsModel.DesktopOnly
            Layout.maximumWidth: 260
            text: Tr.t("errors.desktop_only")
            font: Theme.smallFont
            color: Theme.mutedText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
        }

        Spinner {
            visible: root.settings.permission === SettingsModel.Checking
            size: Theme.iconSizeSmall
            color: Theme.mutedText
        }

        Rectangle {
            objectName: "permissionGranted"
            visible: root.settings.permission === SettingsModel.Granted
            implicitWidth: grantedRow.implicitWidth + 2 * Theme.spacingM
            implicitHeight: Theme.controlHeightSmall
            radius: height / 2
            color: Theme.successSoft
            Accessible.role: Accessible.StaticText
            Accessible.name: Tr.t("settings.notifications.granted")

            RowLayout {
                id: grantedRow
                anchors.centerIn: parent
                spacing: Theme.spacingXs

                AppIcon {
                    name: "check"
                    size: Theme.iconSizeSmall
                    color: Theme.successStrong
                }

                Text {
                    text: Tr.t("settings.notifications.granted")
                    font: Theme.labelFont
                    color: Theme.successStrong
                }
            }
        }

        ActionButton {
            objectName: "allowButton"
            visible: root.settings.permission === SettingsModel.NotGranted
            kind: "primary"
            iconName: "bell"
            text: Tr.t("settings.notifications.allow")
            onClicked: root.settings.requestPermission()
        }
    }
}
