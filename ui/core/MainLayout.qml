import QtQuick
import QtQuick.Layouts
import Lonta.Core

// The unlocked application: the sidebar, the current page and the search
// palette. A page is made afresh whenever the page changes; pages that are
// not built yet show a placeholder with their title.
Item {
    id: root

    required property RootState rootState
    readonly property VaultStore store: rootState.store
    readonly property alias page: pageLoader
    property string shownPage: ""

    function showPage() {
        const id = store.page;
        if (id === shownPage && pageLoader.status !== Loader.Null)
            return;
        shownPage = id;
        const url = rootState.pageSource(id);
        if (url.toString() !== "")
            pageLoader.source = url;
        else {
            pageLoader.sourceComponent = undefined;
            pageLoader.sourceComponent = placeholder;
        }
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
        id: placeholder

        PlaceholderPage {
            readonly property var info: root.pageInfo(root.shownPage)

            pageId: root.shownPage
            titleKey: info.labelKey
            iconName: info.icon
        }
    }

    // The search palette, made when it opens and dropped when it closes, so
    // its query always starts empty.
    Loader {
        id: palette
        objectName: "paletteLoader"
        readonly property url url: root.rootState.moduleFile("Lonta/Core/SearchPalette.qml")

        anchors.fill: parent
        z: 100
        active: root.rootState.paletteOpen && url.toString() !== ""
        source: url
    }

    Connections {
        target: palette.item
        ignoreUnknownSignals: true

        function onClosed() {
            root.rootState.paletteOpen = false;
        }
    }

    Connections {
        target: root.store

        function onNavChanged() {
            root.showPage();
        }
    }

    Component.onCompleted: showPage()
}
