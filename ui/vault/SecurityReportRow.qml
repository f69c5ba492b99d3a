import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// One line of the security report's list: a section's header, a reuse
// group's sub-heading or an item. Consecutive lines of a section draw one
// bordered panel between them; a gap follows the section's last line.
Item {
    id: root

    required property int index
    required property int rowType
    required property int section
    required property bool lastInSection
    required property string title
    required property string description
    required property string countText
    required property string icon
    required property int tone
    required property int count
    required property bool expanded
    required property string itemId
    required property string name
    required property string detail
    required property var iconItem

    readonly property bool isHeader: rowType === SecuritySection.Header
    readonly property bool isHeading: rowType === SecuritySection.GroupHeading
    readonly property bool isItem: rowType === SecuritySection.Item
    readonly property int gap: lastInSection ? Theme.spacingL : 0
    readonly property int panelPadding: Theme.spacingL

    signal toggled()
    signal opened()

    function toneColor(t) {
        switch (t) {
        case SecuritySection.Danger:
            return Theme.danger;
        case SecuritySection.Warn:
            return Theme.warn;
        case SecuritySection.Info:
            return Theme.neutral;
        default:
            return Theme.success;
        }
    }

    function toneSoft(t) {
        switch (t) {
        case SecuritySection.Danger:
            return Theme.dangerSoft;
        case SecuritySection.Warn:
            return Theme.warnSoft;
        case SecuritySection.Info:
            return Theme.neutralSoft;
        default:
            return Theme.successSoft;
        }
    }

    implicitHeight: body.implicitHeight + gap

    // The panel's part on this line: the rectangle reaches past the line's
    // open ends, where the clip cuts off its rounded corners and borders.
    Item {
        id: panelSlice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: body.height
        clip: true

        Rectangle {
            readonly property int reach: Theme.radiusLarge + 2
            x: 0
            width: parent.width
            y: root.isHeader ? 0 : -reach
            height: parent.height + (root.isHeader ? 0 : reach) + (root.lastInSection ? 0 : reach)
            radius: Theme.radiusLarge
            color: Theme.surface
            border.width: Theme.borderWidth
            border.color: Theme.border
        }

        // The line between an open section's header and its rows.
        Rectangle {
            visible: root.isHeader && root.expanded
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: Theme.borderWidth
            anchors.rightMargin: Theme.borderWidth
            height: Theme.borderWidth
            color: Theme.border
        }
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        implicitHeight: root.isHeader ? header.implicitHeight
                      : root.isHeading ? heading.implicitHeight
                      : itemButton.implicitHeight + (root.lastInSection ? Theme.spacingS : 0)
        height: implicitHeight

        AbstractButton {
            id: header
            objectName: "sectionHeader" + root.section
            visible: root.isHeader
            anchors.fill: parent
            padding: root.panelPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            enabled: root.count > 0
            hoverEnabled: true
            focusPolicy: root.count > 0 ? Qt.StrongFocus : Qt.NoFocus
            activeFocusOnTab: root.isHeader && root.count > 0
            Accessible.role: Accessible.Button
            Accessible.name: root.title + ", " + root.countText
            Accessible.description: root.description
            Accessible.onPressAction: if (enabled) clicked()
            onClicked: root.toggled()
            onActiveFocusChanged: if (activeFocus) root.ListView.view.positionViewAtIndex(root.index, ListView.Contain)

            background: Item {
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: Theme.borderWidth
                    radius: Theme.radiusLarge - 1
                    color: header.down ? Theme.pressed : header.hovered ? Theme.hover : Theme.transparent

                    Behavior on color {
                        ColorAnimation {
                            duration: Theme.durationFast
                        }
                    }
                }

                FocusRing {
                    baseRadius: Theme.radiusLarge
                    anchors.margins: 1
                    shown: header.visualFocus
                }
            }

            contentItem: RowLayout {
                id: headerRow
                spacing: Theme.spacingM

                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: Theme.radius
                    color: root.toneSoft(root.tone)

                    AppIcon {
                        anchors.centerIn: parent
                        name: root.isHeader ? root.icon : ""
                        size: Theme.iconSize
                        color: root.toneColor(root.tone)
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        Layout.fillWidth: true
                        text: root.title
                        font: Theme.labelFont
                        color: Theme.text
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }

                    Text {
                        Layout.fillWidth: true
                        visible: root.description !== ""
                        text: root.description
                        font: Theme.smallFont
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                }

                Text {
                    Layout.alignment: Qt.AlignVCenter
                    text: root.countText
                    font: Theme.labelFont
                    color: root.count > 0 ? Theme.text : Theme.success
                    Accessible.ignored: true
                }

                AppIcon {
                    Layout.alignment: Qt.AlignVCenter
                    visible: root.count > 0
                    name: root.expanded ? "chevron-up" : "chevron-down"
                    size: Theme.iconSizeSmall
                    color: Theme.mutedText
                }
            }
        }

        Text {
            id: heading
            visible: root.isHeading
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: root.panelPadding + Theme.spacingS
            anchors.rightMargin: root.panelPadding
            topPadding: Theme.spacingM
            bottomPadding: Theme.spacingXs
            text: root.title
            font: Theme.captionFont
            color: Theme.mutedText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        AbstractButton {
            id: itemButton
            objectName: "securityItem"
            visible: root.isItem
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: Theme.spacingS
            anchors.rightMargin: Theme.spacingS
            anchors.topMargin: 0
            implicitHeight: 48
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            activeFocusOnTab: root.isItem
            Accessible.role: Accessible.Button
            Accessible.name: root.detail !== "" ? root.name + ", " + root.detail : root.name
            Accessible.onPressAction: clicked()
            onClicked: root.opened()
            onActiveFocusChanged: if (activeFocus) root.ListView.view.positionViewAtIndex(root.index, ListView.Contain)

            background: Rectangle {
                radius: Theme.radius
                color: itemButton.down ? Theme.pressed : itemButton.hovered ? Theme.hover : Theme.transparent

                Behavior on color {
                    ColorAnimation {
                        duration: Theme.durationFast
                    }
                }

                FocusRing {
                    anchors.margins: -1
                    shown: itemButton.visualFocus
                }
            }

            leftPadding: Theme.spacingS
            rightPadding: Theme.spacingM
            contentItem: RowLayout {
                spacing: Theme.spacingM

                ItemIcon {
                    item: root.isItem ? root.iconItem : null
                    size: 28
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Text {
                        Layout.fillWidth: true
                        text: root.name
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }

                    Text {
                        Layout.fillWidth: true
                        visible: root.detail !== ""
                        text: root.detail
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.mutedText
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }

                AppIcon {
                    name: root.isItem ? "triangle-alert" : ""
                    size: Theme.iconSizeSmall
                    color: root.toneColor(root.tone)
                }

                AppIcon {
                    name: root.isItem ? "chevron-right" : ""
                    size: Theme.iconSizeSmall
                    color: Theme.faintText
                }
            }
        }
    }
}
