import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.App

// The main menu down the left side: the product, search, the pages in three
// groups, settings, lock, the save state and the fold button. Folding is a
// vault setting, so it survives lock and unlock.
Rectangle {
    id: root

    required property VaultStore store
    required property RootState rootState

    // The sidebar is made while the key is derived, before the store
    // exists; until then it stands as an open vault's does on its first page.
    readonly property bool collapsed: store !== null && store.settings.sidebarCollapsed === true
    readonly property string page: rootState.page
    readonly property int expandedWidth: 240
    readonly property int collapsedWidth: 64
    readonly property int inset: Theme.spacingM
    readonly property real iconInset: (collapsedWidth - 2 * inset - Theme.iconSize) / 2
    readonly property var groups: [
        { id: "general", titleKey: "nav.general" },
        { id: "vault", titleKey: "nav.vault" },
        { id: "subscriptions", titleKey: "nav.subscriptions" }
    ]

    function pagesOf(group) {
        return rootState.pages.filter(p => p.group === group);
    }

    function toggle() {
        store.updateSettings({ sidebarCollapsed: !collapsed });
    }

    objectName: "sidebar"
    implicitWidth: collapsed ? collapsedWidth : expandedWidth
    color: Theme.surface
    clip: true
    Accessible.role: Accessible.Pane
    Accessible.name: Tr.t("nav.mainMenu")

    // Folding animates; a vault that opens folded shows folded at once.
    Behavior on implicitWidth {
        enabled: root.visible

        NumberAnimation {
            duration: Theme.duration
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        anchors.right: parent.right
        width: Theme.borderWidth
        height: parent.height
        color: Theme.border
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: Theme.spacingL
        anchors.bottomMargin: Theme.spacingM
        anchors.leftMargin: root.inset
        anchors.rightMargin: root.inset + Theme.borderWidth
        spacing: Theme.spacingXs

        // The product.
        Item {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.spacingM
            implicitHeight: 40

            Image {
                id: mark
                x: (root.collapsedWidth - 2 * root.inset - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                width: 34
                height: 34
                source: "qrc:/lonta/app/lonta.svg"
                sourceSize.width: 68
                sourceSize.height: 68
                smooth: true
                Accessible.ignored: true
            }

            Column {
                anchors.left: mark.right
                anchors.leftMargin: Theme.spacingS + 2
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                opacity: root.collapsed ? 0 : 1
                visible: opacity > 0

                Behavior on opacity {
                    NumberAnimation {
                        duration: Theme.durationFast
                    }
                }

                Text {
                    width: parent.width
                    text: "Lonta"
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    color: Theme.text
                    elide: Text.ElideRight
                }

                Text {
                    width: parent.width
                    text: Tr.t("nav.tagline")
                    font: Theme.captionFont
                    color: Theme.mutedText
                    elide: Text.ElideRight
                }
            }
        }

        SidebarSearchButton {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.spacingM
            collapsed: root.collapsed
            iconInset: root.iconInset
            onClicked: root.store.openSearch()
        }

        // The pages, in three groups.
        Flickable {
            id: pages
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: groupColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ThemedScrollBar {}

            Column {
                id: groupColumn
                width: pages.width
                spacing: Theme.spacingXs

                Repeater {
                    model: root.groups

                    delegate: Column {
                        id: group

                        required property var modelData
                        required property int index

                        width: groupColumn.width
                        spacing: 2

                        // A heading, or a thin line between groups when folded.
                        Item {
                            width: parent.width
                            height: root.collapsed ? (group.index > 0 ? Theme.spacingL : 0) : 30

                            Behavior on height {
                                NumberAnimation {
                                    duration: Theme.duration
                                    easing.type: Easing.OutCubic
                                }
                            }

                            Text {
                                anchors.left: parent.left
                                anchors.leftMargin: root.iconInset
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: Theme.spacingXs + 2
                                text: Tr.toUpper(Tr.t(group.modelData.titleKey))
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                font.letterSpacing: 0.6
                                color: Theme.faintText
                                elide: Text.ElideRight
                                opacity: root.collapsed ? 0 : 1
                                visible: opacity > 0
                                Accessible.role: Accessible.Heading
                                Accessible.name: Tr.t(group.modelData.titleKey)

                                Behavior on opacity {
                                    NumberAnimation {
                                        duration: Theme.durationFast
                                    }
                                }
                            }

                            Rectangle {
                                anchors.centerIn: parent
                                width: parent.width - 2 * Theme.spacingS
                                height: Theme.borderWidth
                                color: Theme.border
                                visible: root.collapsed && group.index > 0
                            }
                        }

                        Repeater {
                            model: root.pagesOf(group.modelData.id)

                            delegate: SidebarItem {
                                required property var modelData

                                objectName: "nav_" + modelData.id
                                width: group.width
                                iconName: modelData.icon
                                iconInset: root.iconInset
                                label: Tr.t(modelData.labelKey)
                                collapsed: root.collapsed
                                current: root.page === modelData.id
                                onClicked: root.store.navigate(modelData.id)
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingXs
            Layout.bottomMargin: Theme.spacingXs
            implicitHeight: Theme.borderWidth
            color: Theme.border
        }

        SidebarItem {
            objectName: "nav_settings"
            Layout.fillWidth: true
            iconName: "settings"
            iconInset: root.iconInset
            label: Tr.t("nav.settings")
            collapsed: root.collapsed
            current: root.page === "settings"
            onClicked: root.store.navigate("settings")
        }

        SidebarItem {
            objectName: "lockButton"
            Layout.fillWidth: true
            iconName: "lock"
            iconInset: root.iconInset
            label: Tr.t("nav.lock")
            hint: Tr.t("nav.lockHint")
            shortcut: "Ctrl L"
            collapsed: root.collapsed
            enabled: root.store !== null && !root.store.locking
            onClicked: root.store.lock()
        }

        // The save state and the fold button; stacked when folded.
        GridLayout {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingXs
            columns: root.collapsed ? 1 : 2
            rowSpacing: Theme.spacingXs
            columnSpacing: Theme.spacingS

            SaveIndicator {
                Layout.fillWidth: true
                saveState: root.store ? root.store.saveState : VaultStore.Saved
                collapsed: root.collapsed
                iconInset: root.iconInset
            }

            IconButton {
                objectName: "collapseButton"
                Layout.alignment: root.collapsed ? Qt.AlignLeft : Qt.AlignRight
                Layout.leftMargin: root.collapsed ? root.iconInset - (implicitWidth - Theme.iconSize) / 2 : 0
                iconName: root.collapsed ? "panel-left-open" : "panel-left-close"
                label: Tr.t(root.collapsed ? "nav.expand" : "nav.collapse")
                onClicked: root.toggle()
            }
        }
    }
}
