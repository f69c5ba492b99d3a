import QtQuick
import QtQuick.Window
import Lonta.Core

// Opens a vault as the lock screen would, then closes as a user would.
Window {
    width: 200
    height: 100
    Component.onCompleted: {
        Vault.open(Vault.defaultDocumentText());
        Qt.callLater(close);
    }
}
