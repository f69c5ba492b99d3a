import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The security report: the score with its rating and badges, then the seven
// sections, each opening to the logins or cards it found.
Item {
    id: page

    // The open vault's store, from the main layout.
    property VaultStore store: null
    readonly property alias security: security
    readonly property alias list: list

    readonly property int contentWidth: Math.min(width - 2 * Theme.spacingXxl, 1120)

    function ratingColor(rating) {
        switch (rating) {
        case SecurityModel.Good:
            return Theme.success;
        case SecurityModel.Fair:
            return Theme.warn;
        default:
            return Theme.danger;
        }
    }

    implicitWidth: 960
    implicitHeight: 720

    SecurityModel {
        id: security
        store: page.store
    }

    ListView {
        id: list
        objectName: "securityList"
        anchors.fill: parent
        model: security.rows
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 800
        ScrollBar.vertical: ThemedScrollBar {}

        header: Item {
            width: list.width
            implicitHeight: headerColumn.implicitHeight + Theme.spacingXxl + Theme.spacingXl

            ColumnLayout {
                id: headerColumn
                x: (list.width - page.contentWidth) / 2
                y: Theme.spacingXxl
                width: page.contentWidth
                spacing: Theme.spacingXl

                PageHeader {
                    Layout.fillWidth: true
                    title: Tr.t("sec.title")
                    description: Tr.t("sec.description")
                }

                Card {
                    objectName: "securitySummary"
                    Layout.fillWidth: true

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXl

                        Item {
                            implicitWidth: 128
                            implicitHeight: 128
                            Accessible.role: Accessible.StaticText
                            Accessible.name: security.score + " / 100"

                            SecurityScoreRing {
                                id: ring
                                objectName: "scoreRing"
                                anchors.fill: parent
                                thickness: 11
                                value: security.score / 100
                                color: page.ratingColor(security.rating)
                                trackColor: Theme.neutralSoft

                                Behavior on value {
                                    NumberAnimation {
                                        duration: Theme.duration * 2
                                        easing.type: Easing.OutCubic
                                    }
                                }
                            }

                            Column {
                                anchors.centerIn: parent
                                spacing: -2

                                Text {
                                    objectName: "scoreText"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: security.score
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 34
                                    font.weight: Font.Bold
                                    color: Theme.text
                                }

                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: "/ 100"
                                    font: Theme.captionFont
                                    color: Theme.mutedText
                                }
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            spacing: Theme.spacingS

                            Text {
                                objectName: "ratingText"
                                Layout.fillWidth: true
                                text: security.rating === SecurityModel.Good ? Tr.t("sec.good")
                                    : security.rating === SecurityModel.Fair ? Tr.t("sec.fair")
                                    : Tr.t("sec.bad")
                                font: Theme.subtitleFont
                                color: Theme.text
                                wrapMode: Text.Wrap
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }

                            Text {
                                Layout.fillWidth: true
                                text: Tr.t("sec.explain", { count: security.loginCount })
                                font: Theme.bodyFont
                                color: Theme.mutedText
                                wrapMode: Text.Wrap
                            }

                            Flow {
                                Layout.fillWidth: true
                                Layout.topMargin: Theme.spacingXs
                                spacing: Theme.spacingS

                                SecurityBadge {
                                    objectName: "badgeWeak"
                                    text: Tr.t("sec.badgeWeak", { count: security.weakCount })
                                    textColor: Theme.danger
                                    fill: Theme.dangerSoft
                                }

                                SecurityBadge {
                                    objectName: "badgeReused"
                                    text: Tr.t("sec.badgeReused", { count: security.reusedCount })
                                    textColor: Theme.danger
                                    fill: Theme.dangerSoft
                                }

                                SecurityBadge {
                                    objectName: "badgeOld"
                                    text: Tr.t("sec.badgeOld", { count: security.oldCount })
                                    textColor: Theme.warn
                                    fill: Theme.warnSoft
                                }

                                SecurityBadge {
                                    objectName: "badgeNo2fa"
                                    text: Tr.t("sec.badgeNo2fa", { count: security.no2faCount })
                                    textColor: Theme.mutedText
                                    fill: Theme.neutralSoft
                                }
                            }
                        }
                    }
                }
            }
        }

        footer: Item {
            width: list.width
            height: Theme.spacingXxl
        }

        delegate: SecurityReportRow {
            x: (list.width - page.contentWidth) / 2
            width: page.contentWidth
            onToggled: security.toggle(section)
            onOpened: security.open(itemId)
        }
    }
}
