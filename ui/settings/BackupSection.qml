import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// Export, restore and clearing the payment history: these act at once and
// are not part of the working copy.
ColumnLayout {
    id: root

    required property SettingsModel settings
    readonly property BackupActions backup: settings.backup
    readonly property ImportActions importer: settings.importer
    readonly property alias restoreDialog: restoreLoader
    readonly property alias clearDialog: clearDialog

    spacing: Theme.spacingL

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.backup.export")
        description: Tr.t("settings.backup.exportDesc")

        ActionButton {
            objectName: "exportButton"
            iconName: "download"
            text: Tr.t("settings.backup.exportButton")
            enabled: root.backup.available
            busy: root.backup.exporting
            onClicked: root.backup.exportBackup()
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.backup.import")
        description: Tr.t("settings.backup.importDesc")

        ActionButton {
            objectName: "restoreButton"
            iconName: "archive-restore"
            text: Tr.t("settings.backup.importButton")
            enabled: root.backup.available
            onClicked: root.backup.chooseRestoreFile()
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("import.title")
        description: Tr.t("import.description")

        ActionButton {
            objectName: "importButton"
            iconName: "file-text"
            text: Tr.t("import.button")
            enabled: root.backup.available
            busy: root.importer.state === ImportActions.Reading
            onClicked: root.importer.chooseFile()
        }
    }

    SettingsDivider {}

    SettingsRow {
        Layout.fillWidth: true
        label: Tr.t("settings.backup.clear")
        description: Tr.t("settings.backup.clearDesc")

        ActionButton {
            objectName: "clearHistoryButton"
            kind: "danger"
            iconName: "trash-2"
            text: Tr.t("settings.backup.clearButton")
            onClicked: clearDialog.open()
        }
    }

    RowLayout {
        objectName: "desktopOnlyNote"
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingS
        visible: !root.backup.available
        spacing: Theme.spacingS

        AppIcon {
            name: "info"
            size: Theme.iconSizeSmall
            color: Theme.mutedText
        }

        Text {
            Layout.fillWidth: true
            text: Tr.t("errors.desktop_only")
            font: Theme.smallFont
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }

    ConfirmDialog {
        id: clearDialog
        objectName: "clearHistoryDialog"
        title: Tr.t("settings.backup.clearTitle")
        message: Tr.t("settings.backup.clearConfirm")
        confirmText: Tr.t("settings.backup.clearButton")
        onConfirmed: root.backup.clearPaymentHistory()
    }

    // Exist only while a chosen export is previewed or being imported, and
    // while its deletion is offered.
    Loader {
        active: root.importer.state === ImportActions.Preview || root.importer.state === ImportActions.Error
            || root.importer.state === ImportActions.Importing
        sourceComponent: ImportDialog {
            importer: root.importer
            Component.onCompleted: open()
        }
    }

    Loader {
        active: root.importer.state === ImportActions.OfferDelete
        sourceComponent: ImportDeleteDialog {
            importer: root.importer
            Component.onCompleted: open()
        }
    }

    // Exists only while a chosen file awaits its password.
    Loader {
        id: restoreLoader
        active: root.backup.restorePath !== ""
        sourceComponent: RestoreDialog {
            backup: root.backup
            Component.onCompleted: open()
        }
    }
}
