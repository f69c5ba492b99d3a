import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// The settings page: the section menu on the left; the chosen section on the
// right, with the working copy's state and its save and cancel buttons at
// the foot. Ctrl+S saves while the page is shown.
FocusScope {
    id: page

    // The open vault's store, from the main layout.
    property VaultStore store: null
    readonly property alias settings: settingsModel
    readonly property alias section: sectionLoader

    function sectionComponent(section) {
        switch (section) {
        case SettingsModel.Appearance:
            return appearanceSection;
        case SettingsModel.Notifications:
            return notificationsSection;
        case SettingsModel.Security:
            return securitySection;
        case SettingsModel.Subscriptions:
            return subscriptionsSection;
        case SettingsModel.Backup:
            return backupSection;
        default:
            return generalSection;
        }
    }

    function sectionInfo(section) {
        const list = settingsModel.sections;
        for (let i = 0; i < list.length; ++i) {
            if (list[i].section === section)
                return list[i];
        }
        return list[0];
    }

    objectName: "settingsPage"
    implicitWidth: 960
    implicitHeight: 720

    SettingsModel {
        id: settingsModel
        objectName: "settingsModel"
        store: page.store
    }

    Shortcut {
        sequences: [StandardKey.Save]
        context: Qt.WindowShortcut
        onActivated: settingsModel.save()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingXxl
        spacing: Theme.spacingXl

        PageHeader {
            Layout.fillWidth: true
            Layout.maximumWidth: 1120
            title: Tr.t("settings.title")
            description: Tr.t("settings.description")
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 1120
            spacing: Theme.spacingXl

            // The sections.
            ColumnLayout {
                objectName: "settingsMenu"
                Layout.fillWidth: false
                Layout.preferredWidth: 220
                Layout.alignment: Qt.AlignTop
                spacing: 2
                // A group of tabs: each tab is pressed, the group itself is not.
                Accessible.role: Accessible.Grouping
                Accessible.name: Tr.t("settings.title")

                Repeater {
                    id: menu
                    model: settingsModel.sections

                    delegate: SettingsMenuItem {
                        required property var modelData
                        required property int index

                        objectName: "menu_" + modelData.id
                        Layout.fillWidth: true
                        text: modelData.title
                        iconName: modelData.icon
                        current: settingsModel.section === modelData.section
                        onClicked: settingsModel.section = modelData.section
                        Keys.onUpPressed: if (index > 0) menu.itemAt(index - 1).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onDownPressed: if (index < menu.count - 1) menu.itemAt(index + 1).forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }

            // The chosen section and the working copy's footer.
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: Theme.surface
                radius: Theme.radiusLarge
                border.width: Theme.borderWidth
                border.color: Theme.border

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: Theme.borderWidth
                    spacing: 0

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.margins: Theme.spacingXl
                        Layout.bottomMargin: Theme.spacingL
                        spacing: Theme.spacingXs

                        Text {
                            objectName: "sectionTitle"
                            Layout.fillWidth: true
                            text: page.sectionInfo(settingsModel.section).title
                            font: Theme.subtitleFont
                            color: Theme.text
                            elide: Text.ElideRight
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Text {
                            Layout.fillWidth: true
                            text: page.sectionInfo(settingsModel.section).description
                            font: Theme.smallFont
                            color: Theme.mutedText
                            wrapMode: Text.Wrap
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: Theme.borderWidth
                        color: Theme.border
                    }

                    Flickable {
                        id: flick
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        contentWidth: width
                        contentHeight: sectionLoader.implicitHeight + 2 * Theme.spacingXl
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        ScrollBar.vertical: ThemedScrollBar {}

                        Loader {
                            id: sectionLoader
                            objectName: "sectionLoader"
                            x: Theme.spacingXl
                            y: Theme.spacingXl
                            width: flick.width - 2 * Theme.spacingXl
                            sourceComponent: page.sectionComponent(settingsModel.section)
                            onLoaded: {
                                flick.contentY = 0;
                                item.opacity = 0;
                                sectionFade.restart();
                            }

                            NumberAnimation {
                                id: sectionFade
                                target: sectionLoader.item
                                property: "opacity"
                                to: 1
                                duration: Theme.durationFast
                            }
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: Theme.borderWidth
                        color: Theme.border
                    }

                    // The working copy's state.
                    Rectangle {
                        objectName: "settingsFooter"
                        Layout.fillWidth: true
                        implicitHeight: footerRow.implicitHeight + 2 * Theme.spacingL
                        color: Theme.sunkenSurface
                        radius: Theme.radiusLarge - Theme.borderWidth

                        // Square top corners; only the card's bottom corners are round.
                        Rectangle {
                            width: parent.width
                            height: parent.radius
                            color: parent.color
                        }

                        RowLayout {
                            id: footerRow
                            anchors.fill: parent
                            anchors.leftMargin: Theme.spacingXl
                            anchors.rightMargin: Theme.spacingL
                            spacing: Theme.spacingS

                            Rectangle {
                                visible: settingsModel.dirty
                                implicitWidth: 8
                                implicitHeight: 8
                                radius: 4
                                color: Theme.warn
                            }

                            AppIcon {
                                visible: !settingsModel.dirty
                                name: "circle-check"
                                size: Theme.iconSizeSmall
                                color: Theme.success
                            }

                            Text {
                                objectName: "footerState"
                                Layout.fillWidth: true
                                text: settingsModel.dirty ? Tr.t("settings.unsaved") : Tr.t("settings.allSaved")
                                font: Theme.labelFont
                                color: settingsModel.dirty ? Theme.warn : Theme.mutedText
                                elide: Text.ElideRight
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }

                            ActionButton {
                                objectName: "cancelButton"
                                text: Tr.t("common.cancel")
                                enabled: settingsModel.dirty
                                onClicked: settingsModel.cancel()
                            }

                            ActionButton {
                                objectName: "saveButton"
                                kind: "primary"
                                iconName: "check"
                                text: Tr.t("settings.saveChanges")
                                enabled: settingsModel.dirty
                                onClicked: settingsModel.save()
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: generalSection

        GeneralSection {
            settings: settingsModel
        }
    }

    Component {
        id: appearanceSection

        AppearanceSection {
            settings: settingsModel
        }
    }

    Component {
        id: notificationsSection

        NotificationsSection {
            settings: settingsModel
        }
    }

    Component {
        id: securitySection

        SecuritySection {
            settings: settingsModel
        }
    }

    Component {
        id: subscriptionsSection

        SubscriptionsSection {
            settings: settingsModel
        }
    }

    Component {
        id: backupSection

        BackupSection {
            settings: settingsModel
        }
    }
}
