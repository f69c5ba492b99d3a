import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.App
import Lonta.Vault

// The search palette: one field, the matching items, subscriptions and
// pages in three groups, and a line of key hints. Arrow keys move the
// highlight, Enter opens it; on a login Ctrl+C and Ctrl+B copy its password
// and user name. Every way of closing it emits dismissed(), and the query
// starts empty the next time.
Popup {
    id: root

    required property VaultStore store
    readonly property alias results: results
    readonly property alias input: input
    readonly property alias list: list

    signal dismissed()

    function choose(row) {
        if (results.choose(row))
            root.close();
    }

    function move(delta) {
        if (list.count === 0)
            return;
        list.currentIndex = Math.max(0, Math.min(list.count - 1, list.currentIndex + delta));
        list.positionViewAtIndex(list.currentIndex, ListView.Contain);
    }

    objectName: "searchPalette"
    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round(Math.max(Theme.spacingXl, parent.height * 0.12))
    width: Math.min(640, parent.width - 2 * Theme.spacingXl)
    height: Math.min(implicitHeight, parent.height - y - Theme.spacingXl)
    modal: true
    focus: true
    padding: Theme.borderWidth
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    font: Theme.bodyFont

    onOpened: input.forceActiveFocus()
    onClosed: {
        input.text = "";
        root.dismissed();
    }

    SearchPaletteModel {
        id: results
        store: root.store
        query: input.text
        // A new list starts at its top.
        onModelReset: list.currentIndex = 0
        onCountChanged: list.currentIndex = 0
    }

    contentItem: ColumnLayout {
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: Tr.t("palette.title")
        Accessible.description: Tr.t("palette.description")

        // The query.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            Layout.preferredHeight: 56
            spacing: Theme.spacingM

            AppIcon {
                name: "search"
                size: Theme.iconSize
                color: Theme.mutedText
            }

            TextField {
                id: input
                objectName: "paletteInput"
                Layout.fillWidth: true
                Layout.fillHeight: true
                leftPadding: 0
                rightPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeSubtitle
                color: Theme.text
                placeholderText: Tr.t("palette.placeholder")
                placeholderTextColor: Theme.faintText
                selectionColor: Theme.selection
                selectedTextColor: Theme.text
                selectByMouse: true
                inputMethodHints: Qt.ImhNoPredictiveText
                background: null
                Accessible.role: Accessible.EditableText
                Accessible.name: Tr.t("palette.title")
                Accessible.description: Tr.t("palette.description")

                Keys.onUpPressed: root.move(-1)
                Keys.onDownPressed: root.move(1)
                Keys.onReturnPressed: root.choose(list.currentIndex)
                Keys.onEnterPressed: root.choose(list.currentIndex)
                Keys.onPressed: event => {
                    if (!(event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)))
                        return;
                    // Only on a login; elsewhere the keys copy and select as usual.
                    if (event.key === Qt.Key_C && results.copyPassword(list.currentIndex)) {
                        event.accepted = true;
                        root.close();
                    } else if (event.key === Qt.Key_B && results.copyUsername(list.currentIndex)) {
                        event.accepted = true;
                        root.close();
                    }
                }
            }

            Rectangle {
                implicitWidth: escText.implicitWidth + 12
                implicitHeight: escText.implicitHeight + 6
                radius: Theme.radiusSmall
                color: Theme.sunkenSurface
                border.width: Theme.borderWidth
                border.color: Theme.border

                Text {
                    id: escText
                    anchors.centerIn: parent
                    text: "Esc"
                    font: Theme.captionFont
                    color: Theme.mutedText
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.borderWidth
            color: Theme.border
        }

        ListView {
            id: list
            objectName: "paletteList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight + 2 * Theme.spacingS, 460)
            visible: count > 0
            topMargin: Theme.spacingS
            bottomMargin: Theme.spacingS
            clip: true
            model: results
            currentIndex: 0
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            ScrollBar.vertical: ThemedScrollBar {}

            section.property: "group"
            section.delegate: Text {
                required property string section

                width: ListView.view.width
                leftPadding: Theme.spacingL
                topPadding: Theme.spacingS
                bottomPadding: Theme.spacingXs
                text: section
                font: Theme.captionFont
                color: Theme.mutedText
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: section
            }

            delegate: AbstractButton {
                id: row

                required property int index
                required property int kind
                required property string title
                required property string hint
                required property string iconName
                required property var itemData
                required property string url
                required property bool isLogin
                readonly property bool current: ListView.isCurrentItem

                width: ListView.view.width
                implicitHeight: 48
                leftPadding: Theme.spacingS
                rightPadding: Theme.spacingS
                hoverEnabled: true
                focusPolicy: Qt.NoFocus
                text: title
                Accessible.role: Accessible.ListItem
                Accessible.name: hint !== "" ? title + ", " + hint : title
                Accessible.selected: current
                Accessible.onPressAction: root.choose(index)
                onHoveredChanged: if (hovered) list.currentIndex = index
                onClicked: root.choose(index)

                background: Rectangle {
                    x: Theme.spacingS
                    width: parent.width - 2 * Theme.spacingS
                    height: parent.height
                    radius: Theme.radius
                    color: row.current ? Theme.accentSoft : Theme.transparent
                }

                contentItem: RowLayout {
                    spacing: Theme.spacingM

                    Item {
                        Layout.leftMargin: Theme.spacingS
                        implicitWidth: 28
                        implicitHeight: 28

                        ItemIcon {
                            visible: row.kind === SearchPaletteModel.ItemEntry
                            item: row.kind === SearchPaletteModel.ItemEntry ? row.itemData : null
                            size: 28
                        }

                        SiteIcon {
                            visible: row.kind === SearchPaletteModel.SubscriptionEntry
                            address: row.kind === SearchPaletteModel.SubscriptionEntry ? row.url : ""
                            name: row.title
                            size: 28
                        }

                        Rectangle {
                            visible: row.kind === SearchPaletteModel.PageEntry
                            anchors.fill: parent
                            radius: Theme.radius
                            color: row.current ? Theme.surface : Theme.sunkenSurface

                            AppIcon {
                                anchors.centerIn: parent
                                name: row.iconName
                                size: Theme.iconSizeSmall
                                color: row.current ? Theme.accentSoftText : Theme.mutedText
                            }
                        }
                    }

                    Text {
                        Layout.fillWidth: row.hint === ""
                        Layout.maximumWidth: row.width * 0.55
                        text: row.title !== "" ? row.title : Tr.t("common.unnamed")
                        font: Theme.bodyFont
                        color: row.current ? Theme.accentSoftText : Theme.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }

                    Text {
                        Layout.fillWidth: true
                        visible: row.hint !== ""
                        text: row.hint
                        font: Theme.smallFont
                        color: Theme.mutedText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }

                    Rectangle {
                        Layout.rightMargin: Theme.spacingS
                        visible: row.isLogin
                        implicitWidth: copyHint.implicitWidth + 10
                        implicitHeight: copyHint.implicitHeight + 4
                        radius: Theme.radiusSmall
                        color: row.current ? Theme.surface : Theme.transparent
                        border.width: Theme.borderWidth
                        border.color: Theme.border

                        Text {
                            id: copyHint
                            anchors.centerIn: parent
                            text: "Ctrl+C"
                            font: Theme.captionFont
                            color: Theme.mutedText
                        }
                    }

                    AppIcon {
                        Layout.rightMargin: Theme.spacingS
                        visible: !row.isLogin
                        name: "chevron-right"
                        size: Theme.iconSizeSmall
                        color: Theme.faintText
                        opacity: row.current ? 1 : 0
                    }
                }
            }
        }

        // No results at all.
        Item {
            objectName: "paletteEmpty"
            Layout.fillWidth: true
            implicitHeight: emptyColumn.implicitHeight + 2 * Theme.spacingXl
            visible: list.count === 0

            Column {
                id: emptyColumn
                anchors.centerIn: parent
                spacing: Theme.spacingS

                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "search-x"
                    size: 28
                    color: Theme.faintText
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Tr.t("palette.empty")
                    font: Theme.bodyFont
                    color: Theme.mutedText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.borderWidth
            color: Theme.border
        }

        // The keys.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 2 * Theme.spacingS + 2
            color: Theme.sunkenSurface
            radius: Theme.radiusLarge - Theme.borderWidth

            // Square top corners; only the popup's bottom corners are round.
            Rectangle {
                width: parent.width
                height: parent.radius
                color: parent.color
            }

            Flow {
                id: footer
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Theme.spacingL
                anchors.rightMargin: Theme.spacingL
                spacing: Theme.spacingL

                Repeater {
                    model: ["palette.navigate", "palette.open", "palette.copyPassword", "palette.copyUsername"]

                    delegate: Text {
                        required property string modelData

                        text: Tr.t(modelData)
                        font: Theme.captionFont
                        color: Theme.mutedText
                    }
                }
            }
        }
    }

    background: Rectangle {
        color: Theme.raisedSurface
        radius: Theme.radiusLarge
        border.width: Theme.borderWidth
        border.color: Theme.border

        Shadow {
            radius: Theme.radiusLarge
            depth: 8
        }
    }

    Overlay.modal: Rectangle {
        color: Theme.scrim
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.durationFast
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "scale"
                from: 0.98
                to: 1
                duration: Theme.durationFast
                easing.type: Easing.OutCubic
            }
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: Theme.durationFast
        }
    }
}
