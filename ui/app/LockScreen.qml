import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.App
import Lonta.Vault

// The first-run screen (mode "setup") and the lock screen (mode "unlock").
// The checks and the calls are the root's; what is typed stays in the fields
// whatever happens.
FocusScope {
    id: root

    property string mode: "unlock"
    required property RootState rootState

    readonly property bool setup: mode === "setup"
    readonly property bool busy: rootState.busy
    readonly property bool canSubmit: !busy && password.text !== ""
    readonly property var strength: setup ? PasswordTools.estimate(password.text) : ({ score: 0, bits: 0 })

    function submit() {
        if (!canSubmit)
            return;
        rootState.submit(password.text, setup ? repeat.text : "");
    }

    objectName: setup ? "setupScreen" : "lockScreen"

    // What was typed does not outlive the screen.
    Component.onDestruction: {
        password.text = "";
        repeat.text = "";
    }

    Connections {
        target: root.rootState

        // After a failure the password field takes the keyboard again, its
        // text kept.
        function onErrorMessageChanged() {
            if (root.rootState.errorMessage !== "" && !root.rootState.busy && !repeat.activeFocus)
                password.forceActiveFocus();
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, page.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ThemedScrollBar {}

        Item {
            id: page
            width: flick.width
            height: flick.contentHeight
            implicitHeight: column.implicitHeight + footer.implicitHeight + 2 * Theme.spacingXxl + Theme.spacingXl

            ColumnLayout {
                id: column
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(Theme.spacingXxl, (page.height - footer.height - Theme.spacingXl - implicitHeight) / 2)
                width: Math.min(420, page.width - 2 * Theme.spacingXl)
                spacing: Theme.spacingXl

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS

                    Image {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.bottomMargin: Theme.spacingS
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 64
                        source: "qrc:/lonta/app/lonta.svg"
                        sourceSize.width: 128
                        sourceSize.height: 128
                        smooth: true
                        Accessible.ignored: true
                    }

                    Text {
                        Layout.fillWidth: true
                        text: Tr.t(root.setup ? "lock.welcome" : "lock.locked")
                        font: Theme.headlineFont
                        color: Theme.text
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Text {
                        Layout.fillWidth: true
                        text: Tr.t(root.setup ? "lock.setupDesc" : "lock.unlockDesc")
                        font: Theme.bodyFont
                        color: Theme.mutedText
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        lineHeight: 1.15
                    }
                }

                Rectangle {
                    id: card
                    Layout.fillWidth: true
                    implicitHeight: form.implicitHeight + 2 * Theme.spacingXl
                    radius: Theme.radiusLarge
                    color: Theme.surface
                    border.width: Theme.borderWidth
                    border.color: Theme.border

                    Shadow {
                        radius: card.radius
                        depth: 3
                    }

                    ColumnLayout {
                        id: form
                        anchors.fill: parent
                        anchors.margins: Theme.spacingXl
                        spacing: Theme.spacingL

                        LabelledField {
                            Layout.fillWidth: true
                            label: Tr.t("lock.master")

                            PasswordField {
                                id: password
                                objectName: "passwordField"
                                focus: true
                                readOnly: root.busy
                                placeholderText: "••••••••••"
                                accessibleName: Tr.t("lock.master")
                                invalid: root.rootState.errorMessage !== "" && !root.setup
                                onAccepted: root.submit()
                            }
                        }

                        StrengthMeter {
                            Layout.fillWidth: true
                            Layout.topMargin: -Theme.spacingXs
                            visible: root.setup
                            neutral: password.text === ""
                            neutralText: Tr.t("lock.hint")
                            score: root.strength.score
                            bits: root.strength.bits
                        }

                        LabelledField {
                            Layout.fillWidth: true
                            visible: root.setup
                            label: Tr.t("lock.masterRepeat")

                            PasswordField {
                                id: repeat
                                objectName: "repeatField"
                                readOnly: root.busy
                                placeholderText: "••••••••••"
                                accessibleName: Tr.t("lock.masterRepeat")
                                onAccepted: root.submit()
                            }
                        }

                        Rectangle {
                            Layout.fillWidth: true
                            visible: root.setup
                            implicitHeight: warning.implicitHeight + 2 * Theme.spacingM
                            radius: Theme.radius
                            color: Theme.warnSoft

                            RowLayout {
                                id: warning
                                anchors.fill: parent
                                anchors.margins: Theme.spacingM
                                spacing: Theme.spacingS + 2

                                AppIcon {
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 1
                                    name: "triangle-alert"
                                    size: Theme.iconSizeSmall
                                    color: Theme.warn
                                }

                                Text {
                                    Layout.fillWidth: true
                                    text: Tr.t("lock.noRecovery")
                                    font: Theme.smallFont
                                    color: Theme.text
                                    wrapMode: Text.Wrap
                                    lineHeight: 1.1
                                }
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            visible: root.rootState.errorMessage !== ""
                            spacing: Theme.spacingS

                            AppIcon {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 1
                                name: "circle-alert"
                                size: Theme.iconSizeSmall
                                color: Theme.danger
                            }

                            Text {
                                objectName: "errorText"
                                Layout.fillWidth: true
                                text: root.rootState.errorMessage
                                font: Theme.smallFont
                                color: Theme.danger
                                wrapMode: Text.Wrap
                                Accessible.role: Accessible.AlertMessage
                                Accessible.name: text
                            }
                        }

                        ActionButton {
                            objectName: "submitButton"
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.spacingXs
                            kind: "primary"
                            text: root.busy ? Tr.t("lock.opening") : Tr.t(root.setup ? "lock.create" : "lock.unlock")
                            iconName: root.setup ? "" : "lock-open"
                            busy: root.busy
                            enabled: root.canSubmit
                            onClicked: root.submit()
                        }
                    }
                }
            }

            Row {
                id: footer
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Theme.spacingXl
                spacing: Theme.spacingS

                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "shield-check"
                    size: Theme.iconSizeSmall - 2
                    color: Theme.faintText
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, page.width - 2 * Theme.spacingXl - 24)
                    text: Tr.t("lock.footer")
                    font: Theme.captionFont
                    color: Theme.mutedText
                    elide: Text.ElideRight
                }
            }
        }
    }
}
