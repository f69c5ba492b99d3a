import QtQuick
import Lonta.Core
import Lonta.Controls
import Lonta.App
import Lonta.Vault

// The application root: a spinner while it asks whether a vault exists, then
// the first-run screen, the lock screen or the unlocked application. It owns
// the display preferences and the notices; RootState holds the rules.
Rectangle {
    id: root

    readonly property alias rootState: rootState
    readonly property alias screen: screen
    readonly property alias toasts: toasts

    // Draws the screen again, for example in a new language. The store and
    // its page survive; the screen's own state (a dialog, a form) does not.
    function redraw() {
        screen.active = false;
        screen.active = true;
    }

    objectName: "appRoot"
    color: Theme.background

    Behavior on color {
        ColorAnimation {
            duration: Theme.duration
        }
    }

    RootState {
        id: rootState
        objectName: "rootState"
        vault: Vault
        // Values copied from the generator belong to the unlocked session.
        onLockedOut: GeneratorHistory.clear()
    }

    Binding {
        target: Theme
        property: "mode"
        value: rootState.theme
    }

    Binding {
        target: Theme
        property: "fontId"
        value: rootState.font
    }

    Loader {
        id: screen
        objectName: "screen"
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (rootState.state) {
            case RootState.Setup:
                return setupScreen;
            case RootState.Locked:
                return lockScreen;
            case RootState.Unlocked:
                return mainScreen;
            default:
                return loadingScreen;
            }
        }
        onLoaded: {
            item.focus = true;
            item.opacity = 0;
            fadeIn.restart();
        }

        NumberAnimation {
            id: fadeIn
            target: screen.item
            property: "opacity"
            to: 1
            duration: Theme.duration
            easing.type: Easing.OutCubic
        }
    }

    Component {
        id: loadingScreen

        Item {
            objectName: "loadingScreen"

            Spinner {
                anchors.centerIn: parent
                size: 28
                color: Theme.mutedText
            }
        }
    }

    Component {
        id: setupScreen

        LockScreen {
            mode: "setup"
            rootState: root.rootState
        }
    }

    Component {
        id: lockScreen

        LockScreen {
            mode: "unlock"
            rootState: root.rootState
        }
    }

    Component {
        id: mainScreen

        MainLayout {
            rootState: root.rootState
        }
    }

    ToastArea {
        id: toasts
        objectName: "toasts"
    }

    Connections {
        target: Vault

        function onToastRequested(message, kind) {
            toasts.show(message, kind);
        }
    }

    Connections {
        target: Tr

        // Later, not inside whatever changed the language: that may be a
        // handler of the very screen that is about to go.
        function onLanguageChanged() {
            Qt.callLater(root.redraw);
        }
    }

    Component.onCompleted: rootState.start()
}
