import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.App
import Lonta.Vault
import Lonta.Subscriptions
import Lonta.Settings

// The unlocked application: the sidebar and the current page. A page is
// made afresh whenever the page changes, from the component that names its
// type below, and is handed the store. The root makes the layout while the
// key is derived, before the store exists: the first page is made then, and
// the store fills it when the vault opens.
Item {
    id: root

    required property RootState rootState
    readonly property VaultStore store: rootState.store
    readonly property alias page: pageLoader
    property string shownPage: ""

    // Each page's screen, named by its type in a component below, so a page
    // whose type is missing fails to load. Pages not built yet show an
    // honest placeholder with their title.
    function pageComponent(id) {
        switch (id) {
        case "dashboard":
            return dashboardPage;
        case "vault":
            return vaultPage;
        case "generator":
            return generatorPage;
        case "security":
            return securityPage;
        case "subscriptions":
            return subscriptionsPage;
        case "calendar":
            return calendarPage;
        case "wallet":
            return walletPage;
        case "settings":
            return settingsPage;
        default:
            return placeholder;
        }
    }

    function showPage() {
        const id = rootState.page;
        if (id === shownPage && pageLoader.status !== Loader.Null)
            return;
        shownPage = id;
        pageLoader.sourceComponent = undefined;
        pageLoader.sourceComponent = pageComponent(id);
    }

    function pageInfo(id) {
        const pages = rootState.pages;
        for (let i = 0; i < pages.length; ++i) {
            if (pages[i].id === id)
                return pages[i];
        }
        return { id: id, labelKey: "nav." + id, icon: "inbox" };
    }

    objectName: "mainLayout"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            id: sidebar
            Layout.fillHeight: true
            store: root.store
            rootState: root.rootState
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Loader {
                id: pageLoader
                objectName: "pageLoader"
                anchors.fill: parent
                focus: true
                onLoaded: {
                    item.focus = true;
                    item.opacity = 0;
                    pageFade.restart();
                }

                NumberAnimation {
                    id: pageFade
                    target: pageLoader.item
                    property: "opacity"
                    to: 1
                    duration: Theme.durationFast
                }
            }
        }
    }

    Component {
        id: generatorPage

        GeneratorPage {
            store: root.store
        }
    }

    Component {
        id: dashboardPage

        DashboardPage {
            store: root.store
        }
    }

    Component {
        id: vaultPage

        VaultPage {
            store: root.store
            formatMoney: (amount, currency) => Money.format(amount, currency)
        }
    }

    Component {
        id: securityPage

        SecurityPage {
            store: root.store
        }
    }

    Component {
        id: subscriptionsPage

        SubscriptionsPage {
            store: root.store
        }
    }

    Component {
        id: calendarPage

        CalendarPage {
            store: root.store
        }
    }

    Component {
        id: walletPage

        WalletPage {
            store: root.store
        }
    }

    Component {
        id: settingsPage

        SettingsPage {
            store: root.store
        }
    }

    // A page id the table does not know.
    Component {
        id: placeholder

        PlaceholderPage {
            readonly property var info: root.pageInfo(root.shownPage)

            pageId: root.shownPage
            titleKey: info.labelKey
            iconName: info.icon
        }
    }

    Connections {
        target: root.rootState

        function onPageChanged() {
            root.showPage();
        }
    }

    Component.onCompleted: showPage()

    // The search palette, made afresh each time it opens, so its query
    // always starts empty.
    Loader {
        id: paletteLoader
        objectName: "paletteLoader"
        active: root.rootState.paletteOpen
        sourceComponent: SearchPalette {
            store: root.store
            onDismissed: root.rootState.paletteOpen = false
            Component.onCompleted: open()
        }
    }
}
