import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Settings

// After an import: the export still lies on the disk with every password in
// the clear. Keeping it is the default answer, as for any deletion.
ModalDialog {
    id: root

    required property ImportActions importer

    objectName: "importDeleteDialog"
    title: Tr.t("import.deleteTitle")
    preferredWidth: 460

    onOpened: keepButton.forceActiveFocus()
    onClosed: importer.keepFile()

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: warningRow.implicitHeight + 2 * Theme.spacingM
        radius: Theme.radius
        color: Theme.warnSoft

        RowLayout {
            id: warningRow
            anchors.fill: parent
            anchors.margins: Theme.spacingM
            spacing: Theme.spacingS

            AppIcon {
                Layout.alignment: Qt.AlignTop
                name: "triangle-alert"
                size: Theme.iconSizeSmall
                color: Theme.warn
            }

            Text {
                objectName: "importDeleteText"
                Layout.fillWidth: true
                text: root.importer.deleteText
                textFormat: Text.PlainText
                font: Theme.smallFont
                color: Theme.text
                wrapMode: Text.Wrap
                lineHeight: 1.1
            }
        }
    }

    Text {
        Layout.fillWidth: true
        text: root.importer.filePath
        textFormat: Text.PlainText
        font.family: Theme.monoFamily
        font.pixelSize: Theme.fontSizeSmall
        color: Theme.mutedText
        wrapMode: Text.WrapAnywhere
    }

    footerItems: [
        ActionButton {
            id: keepButton
            objectName: "importKeepFile"
            text: Tr.t("import.keepFile")
            Keys.onReturnPressed: root.close()
            Keys.onEnterPressed: root.close()
            onClicked: root.close()
        },
        ActionButton {
            objectName: "importDeleteFile"
            kind: "danger"
            iconName: "trash-2"
            text: Tr.t("import.deleteFile")
            Keys.onReturnPressed: root.importer.deleteFile()
            Keys.onEnterPressed: root.importer.deleteFile()
            onClicked: root.importer.deleteFile()
        }
    ]
}
