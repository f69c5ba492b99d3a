import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The vault page's middle column: the search, the add menu and the items
// that pass the filter and the search. Up and Down move through the list,
// Enter opens the row under the keyboard.
Rectangle {
    id: root

    required property VaultBrowserModel browser
    readonly property alias searchField: searchField
    readonly property alias listView: listView
    readonly property alias newItemMenu: newItemMenu

    function focusSearch() {
        searchField.forceActiveFocus();
        searchField.selectAll();
    }

    function openNewItemMenu() {
        newItemMenu.popup(addButton, 0, addButton.height + 4);
    }

    // Keeps the keyboard's place on the selected row.
    function followSelection() {
        const row = browser.items.rowOf(browser.selectedId);
        if (row >= 0) {
            listView.currentIndex = row;
            listView.positionViewAtIndex(row, ListView.Contain);
        }
    }

    color: Theme.surface
    implicitWidth: 340

    Connections {
        target: root.browser

        function onSelectionChanged() {
            root.followSelection();
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingL
            Layout.topMargin: Theme.spacingXl
            Layout.bottomMargin: Theme.spacingM
            spacing: Theme.spacingS

            SearchField {
                id: searchField
                objectName: "vaultSearch"
                Layout.fillWidth: true
                placeholderText: Tr.t("vault.search")
                text: root.browser.searchText
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextEdited: root.browser.searchText = text
                Keys.onDownPressed: {
                    if (listView.count === 0)
                        return;
                    listView.forceActiveFocus();
                    if (listView.currentIndex < 0)
                        listView.currentIndex = 0;
                }
            }

            ActionButton {
                id: addButton
                objectName: "addItemButton"
                kind: "primary"
                iconName: "plus"
                text: Tr.t("common.add")
                onClicked: root.openNewItemMenu()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.borderWidth
            color: Theme.border
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: listView
                objectName: "vaultList"
                focus: true
                anchors.fill: parent
                anchors.margins: Theme.spacingS
                clip: true
                model: root.browser.items
                spacing: 2
                currentIndex: -1
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                highlightMoveDuration: 0
                activeFocusOnTab: count > 0
                Accessible.role: Accessible.List
                Accessible.name: Tr.t("vault.title")
                ScrollBar.vertical: ThemedScrollBar {}

                // The keyboard's place shows once the keyboard is used here:
                // not on the focus the page gives the list as it opens, nor
                // after a click.
                property bool showKeyboardPlace: false
                property bool focusedBefore: false

                onActiveFocusChanged: {
                    if (activeFocus && currentIndex < 0 && count > 0)
                        currentIndex = Math.max(0, root.browser.items.rowOf(root.browser.selectedId));
                    if (activeFocus && focusedBefore)
                        showKeyboardPlace = true;
                    if (activeFocus)
                        focusedBefore = true;
                }
                Keys.onPressed: event => {
                    showKeyboardPlace = true;
                    event.accepted = false;
                }
                // A new list keeps the keyboard on the selected row.
                onCountChanged: root.followSelection()

                Keys.onReturnPressed: root.browser.openRow(root.browser.items.idAt(currentIndex))
                Keys.onEnterPressed: root.browser.openRow(root.browser.items.idAt(currentIndex))

                delegate: VaultItemRow {
                    width: ListView.view.width
                    selected: itemId === root.browser.selectedId
                    keyboardCurrent: ListView.isCurrentItem && ListView.view.activeFocus
                                     && ListView.view.showKeyboardPlace
                    onClicked: {
                        ListView.view.showKeyboardPlace = false;
                        ListView.view.currentIndex = index;
                        root.browser.select(itemId);
                    }
                    onCopyPasswordRequested: root.browser.copyPassword(itemId)
                }
            }

            EmptyState {
                objectName: "listEmptyState"
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.spacingXl
                visible: listView.count === 0
                iconName: root.browser.searching ? "search-x" : "inbox"
                title: root.browser.searching ? Tr.t("vault.noResults") : Tr.t("vault.empty")
                description: root.browser.searching ? Tr.t("vault.tryOther") : Tr.t("vault.emptyDesc")
            }
        }
    }

    NewItemMenu {
        id: newItemMenu
        objectName: "newItemMenu"
        onChosen: type => root.browser.startNew(type)
    }
}
