import QtQuick
import Lonta.Core
import Lonta.Controls
import Lonta.App
import Lonta.Vault

// The application root: a spinner while it asks whether a vault exists, then
// the first-run screen, the lock screen or the unlocked application. It owns
// the display preferences and the notices; RootState holds the rules.
//
// The unlocked application is made as soon as the lock screen submits, hidden
// and without a store, while the key is derived on the worker: when the
// document arrives it only fills the screens that already stand. A wrong
// password takes them away again.
Rectangle {
    id: root

    readonly property alias rootState: rootState
    readonly property alias screen: screen
    readonly property alias unlockedScreen: unlockedScreen
    // Off and on again to draw every screen anew.
    property bool drawn: true
    readonly property alias toasts: toasts

    // Draws the screen again, for example in a new language. The store and
    // its page survive; the screen's own state (a dialog, a form) does not.
    function redraw() {
        screen.release();
        drawn = false;
        drawn = true;
    }

    // One screen fades in at a time; one cut short shows whole.
    function fadeIn(item) {
        if (screenFade.target && screenFade.target !== item)
            screenFade.target.opacity = 1;
        item.opacity = 0;
        screenFade.target = item;
        screenFade.restart();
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

        // The screen for the state; none once the vault is open.
        readonly property Component wanted: {
            switch (rootState.state) {
            case RootState.Setup:
                return setupScreen;
            case RootState.Locked:
                return lockScreen;
            case RootState.Unlocked:
                return null;
            default:
                return loadingScreen;
            }
        }
        // The screen the vault was opened from is taken down once the
        // unlocked screens have been drawn, so that their first frame does
        // not wait for its teardown. Until then it stays, hidden: out of
        // input, focus and the accessible elements.
        property Component last: null
        property bool released: false

        // Once the vault is open: the screen it was opened from may go.
        function release() {
            if (!wanted)
                released = true;
        }

        objectName: "screen"
        anchors.fill: parent
        active: root.drawn
        visible: !unlockedScreen.visible
        focus: !unlockedScreen.visible
        sourceComponent: wanted ? wanted : released ? null : last
        onWantedChanged: {
            if (wanted) {
                last = wanted;
                released = false;
            }
        }
        onLoaded: {
            item.focus = true;
            root.fadeIn(item);
        }
    }

    Loader {
        id: unlockedScreen
        objectName: "unlockedScreen"
        anchors.fill: parent
        active: root.drawn && (rootState.busy || rootState.state === RootState.Unlocked)
        visible: rootState.state === RootState.Unlocked
        focus: visible
        sourceComponent: mainScreen
        onLoaded: {
            item.focus = true;
            if (visible)
                root.fadeIn(item);
        }
        onVisibleChanged: {
            if (visible && item)
                root.fadeIn(item);
        }
    }

    // The unlocked screens' first frame lets the screen before them go, once
    // the frame is out; a window that draws nothing lets it go a little later.
    Connections {
        target: root.Window.window
        enabled: !screen.wanted && !screen.released

        function onFrameSwapped() {
            Qt.callLater(screen.release);
        }
    }

    Timer {
        interval: 500
        running: !screen.wanted && !screen.released
        onTriggered: screen.release()
    }

    NumberAnimation {
        id: screenFade
        property: "opacity"
        to: 1
        duration: Theme.duration
        easing.type: Easing.OutCubic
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
