import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// What a chosen export would add, before anything changes; or why it cannot
// be imported. Enter imports, Escape cancels.
ModalDialog {
    id: root

    required property ImportActions importer
    readonly property bool failed: importer.state === ImportActions.Error
    readonly property bool importing: importer.state === ImportActions.Importing

    function importNow() {
        if (importer.canImport)
            importer.importItems();
    }

    objectName: "importDialog"
    title: failed ? Tr.t("import.title") : Tr.t("import.previewTitle")
    preferredWidth: 500

    onOpened: (failed ? closeButton : importButton.enabled ? importButton : cancelButton).forceActiveFocus()
    onClosed: importer.cancel()

    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingL

        Keys.onReturnPressed: root.failed ? root.close() : root.importNow()
        Keys.onEnterPressed: root.failed ? root.close() : root.importNow()

        // The chosen file and what it turned out to be.
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 40
                implicitHeight: 40
                radius: Theme.radius
                color: root.failed ? Theme.dangerSoft : Theme.accentSoft

                AppIcon {
                    anchors.centerIn: parent
                    name: "file-text"
                    size: Theme.iconSize
                    color: root.failed ? Theme.danger : Theme.accentSoftText
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "importFileName"
                    Layout.fillWidth: true
                    text: root.importer.fileName
                    textFormat: Text.PlainText
                    font: Theme.labelFont
                    color: Theme.text
                    elide: Text.ElideMiddle
                }

                Text {
                    objectName: "importFormat"
                    Layout.fillWidth: true
                    visible: !root.failed
                    text: root.importer.formatText
                    font: Theme.smallFont
                    color: Theme.mutedText
                    elide: Text.ElideRight
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: root.failed
            implicitHeight: errorRow.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radius
            color: Theme.dangerSoft

            RowLayout {
                id: errorRow
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                spacing: Theme.spacingS

                AppIcon {
                    Layout.alignment: Qt.AlignTop
                    name: "circle-alert"
                    size: Theme.iconSizeSmall
                    color: Theme.danger
                }

                Text {
                    objectName: "importError"
                    Layout.fillWidth: true
                    text: root.importer.errorText
                    textFormat: Text.PlainText
                    font: Theme.smallFont
                    color: Theme.text
                    wrapMode: Text.Wrap
                    lineHeight: 1.1
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }
        }

        // What would be added, and where it goes.
        Rectangle {
            Layout.fillWidth: true
            visible: !root.failed
            implicitHeight: summary.implicitHeight + 2 * Theme.spacingM
            radius: Theme.radius
            color: Theme.sunkenSurface
            border.width: Theme.borderWidth
            border.color: Theme.border

            ColumnLayout {
                id: summary
                anchors.fill: parent
                anchors.margins: Theme.spacingM
                anchors.leftMargin: Theme.spacingL
                anchors.rightMargin: Theme.spacingL
                spacing: Theme.spacingS

                Repeater {
                    model: root.importer.countRows

                    RowLayout {
                        id: countRow

                        required property var modelData

                        Layout.fillWidth: true
                        spacing: Theme.spacingS

                        AppIcon {
                            name: {
                                switch (countRow.modelData.kind) {
                                case "card":
                                    return "credit-card";
                                case "identity":
                                    return "id-card";
                                case "note":
                                    return "sticky-note";
                                case "folder":
                                    return "folder-plus";
                                default:
                                    return "key-round";
                                }
                            }
                            size: Theme.iconSizeSmall
                            color: Theme.accent
                        }

                        Text {
                            Layout.fillWidth: true
                            text: countRow.modelData.text
                            font: Theme.bodyFont
                            color: Theme.text
                            elide: Text.ElideRight
                        }
                    }
                }

                Text {
                    objectName: "importNothingToAdd"
                    Layout.fillWidth: true
                    visible: root.importer.countRows.length === 0
                    text: Tr.t("import.nothingToAdd")
                    font: Theme.bodyFont
                    color: Theme.text
                    wrapMode: Text.Wrap
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacingXs
                    Layout.bottomMargin: Theme.spacingXs
                    implicitHeight: Theme.borderWidth
                    color: Theme.border
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS

                    AppIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "folder"
                        size: Theme.iconSizeSmall
                        color: Theme.mutedText
                    }

                    Text {
                        objectName: "importTarget"
                        Layout.fillWidth: true
                        text: root.importer.targetText
                        textFormat: Text.PlainText
                        font: Theme.smallFont
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        // Items that look like ones already in the vault.
        ColumnLayout {
            Layout.fillWidth: true
            visible: !root.failed
            spacing: Theme.spacingS

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS

                AppIcon {
                    Layout.alignment: Qt.AlignTop
                    name: root.importer.duplicates > 0 ? "copy" : "circle-check"
                    size: Theme.iconSizeSmall
                    color: root.importer.duplicates > 0 ? Theme.warn : Theme.success
                }

                Text {
                    objectName: "importDuplicates"
                    Layout.fillWidth: true
                    text: root.importer.duplicatesText
                    font: Theme.bodyFont
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
            }

            SegmentedControl {
                objectName: "importDuplicateChoice"
                Layout.fillWidth: true
                visible: root.importer.duplicates > 0
                enabled: !root.importing
                accessibleName: root.importer.duplicatesText
                options: [
                    { value: true, label: Tr.t("import.skipDuplicates") },
                    { value: false, label: Tr.t("import.keepDuplicates") }
                ]
                value: root.importer.skipDuplicates
                onSelected: value => root.importer.skipDuplicates = value
            }

            Text {
                Layout.fillWidth: true
                visible: root.importer.duplicates > 0
                text: Tr.t("import.duplicateRule")
                font: Theme.smallFont
                color: Theme.mutedText
                wrapMode: Text.Wrap
                lineHeight: 1.1
            }
        }
    }

    footerItems: [
        ActionButton {
            id: cancelButton
            objectName: "importCancel"
            visible: !root.failed
            text: Tr.t("common.cancel")
            enabled: !root.importing
            Keys.onReturnPressed: root.close()
            Keys.onEnterPressed: root.close()
            onClicked: root.close()
        },
        ActionButton {
            id: importButton
            objectName: "importSubmit"
            visible: !root.failed
            kind: "primary"
            iconName: "check"
            text: Tr.t("import.button")
            busy: root.importing
            enabled: root.importer.canImport
            Keys.onReturnPressed: root.importNow()
            Keys.onEnterPressed: root.importNow()
            onClicked: root.importNow()
        },
        ActionButton {
            id: closeButton
            objectName: "importClose"
            visible: root.failed
            text: Tr.t("common.close")
            Keys.onReturnPressed: root.close()
            Keys.onEnterPressed: root.close()
            onClicked: root.close()
        }
    ]
}
