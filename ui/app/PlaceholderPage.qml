import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.App

// Stands for a page whose screen is not in this build yet: its title, its
// description where the catalogue has one, and an empty state that names the
// page without pretending to be it.
Item {
    id: root

    property string pageId
    property string titleKey
    property string iconName: "inbox"

    // The catalogue namespace of the page's own texts.
    readonly property string textSpace: {
        switch (pageId) {
        case "generator":
            return "gen";
        case "security":
            return "sec";
        case "subscriptions":
            return "subs";
        case "calendar":
            return "cal";
        case "dashboard":
            return "dash";
        default:
            return pageId;
        }
    }
    readonly property string title: Tr.lookupText(textSpace + ".title", Tr.t(titleKey))

    objectName: "placeholderPage"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingXxl
        spacing: Theme.spacingXl

        PageHeader {
            Layout.fillWidth: true
            Layout.maximumWidth: 1120
            title: root.title
            description: Tr.lookupText(root.textSpace + ".description", "")
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.maximumWidth: 1120
            Layout.preferredHeight: Math.max(280, empty.implicitHeight + 2 * Theme.spacingXxl)
            radius: Theme.radiusLarge
            color: Theme.surface
            border.width: Theme.borderWidth
            border.color: Theme.border

            EmptyState {
                id: empty
                anchors.centerIn: parent
                width: Math.min(parent.width - 2 * Theme.spacingXl, 420)
                iconName: root.iconName
                title: root.title
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
