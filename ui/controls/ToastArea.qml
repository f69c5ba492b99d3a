import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// Transient notices stacked in the bottom-right corner. show(message, kind):
// kind "success", "error", anything else info. Each notice leaves after
// `timeout` ms (paused while the pointer is on it) or by its close button.
Item {
    id: root

    property int timeout: 4000
    property int maximum: 4

    function show(message, kind) {
        if (!message)
            return;
        const k = kind === "success" || kind === "error" ? kind : "info";
        toasts.append({ message: String(message), kind: k });
        while (toasts.count > maximum)
            toasts.remove(0);
    }

    function clear() {
        toasts.clear();
    }

    readonly property alias count: toasts.count

    anchors.fill: parent
    z: 1000

    ListModel {
        id: toasts
    }

    ListView {
        id: list
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingXl
        width: Math.min(380, root.width - 2 * Theme.spacingXl)
        height: Math.min(contentHeight, root.height - 2 * Theme.spacingXl)
        model: toasts
        spacing: Theme.spacingS
        interactive: false
        verticalLayoutDirection: ListView.BottomToTop

        add: Transition {
            ParallelAnimation {
                NumberAnimation {
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: Theme.duration
                }
                NumberAnimation {
                    property: "x"
                    from: 24
                    to: 0
                    duration: Theme.duration
                    easing.type: Easing.OutCubic
                }
            }
        }

        remove: Transition {
            NumberAnimation {
                property: "opacity"
                to: 0
                duration: Theme.durationFast
            }
        }

        displaced: Transition {
            NumberAnimation {
                property: "y"
                duration: Theme.duration
                easing.type: Easing.OutCubic
            }
        }

        delegate: Rectangle {
            id: toast

            required property int index
            required property string message
            required property string kind
            readonly property color tone: kind === "success" ? Theme.success
                                        : kind === "error" ? Theme.danger : Theme.info

            width: ListView.view.width
            implicitHeight: row.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radius + 2
            color: Theme.raisedSurface
            border.width: Theme.borderWidth
            border.color: Theme.border
            Accessible.role: Accessible.AlertMessage
            Accessible.name: message

            Shadow {
                radius: toast.radius
            }

            Timer {
                interval: root.timeout
                running: !hover.hovered
                onTriggered: toasts.remove(toast.index)
            }

            HoverHandler {
                id: hover
            }

            RowLayout {
                id: row
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Theme.spacingM
                anchors.rightMargin: Theme.spacingXs + 2
                spacing: Theme.spacingS + 2

                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 26
                    implicitHeight: 26
                    radius: 13
                    color: toast.kind === "success" ? Theme.successSoft
                         : toast.kind === "error" ? Theme.dangerSoft : Theme.infoSoft

                    AppIcon {
                        anchors.centerIn: parent
                        name: toast.kind === "success" ? "circle-check"
                            : toast.kind === "error" ? "circle-alert" : "info"
                        size: Theme.iconSizeSmall
                        color: toast.tone
                    }
                }

                Text {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: toast.message
                    font: Theme.bodyFont
                    color: Theme.text
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                }

                IconButton {
                    Layout.alignment: Qt.AlignTop
                    iconName: "x"
                    label: Tr.t("common.close")
                    size: "small"
                    onClicked: toasts.remove(toast.index)
                }
            }
        }
    }
}
