import QtQuick
import Lonta.Core
import Lonta.Vault

// The item editor as the wallet's dialog shows it: without its own heading
// and buttons, which the dialog provides. Made afresh for every opening, as
// the editor reads its inputs once.
ItemEditor {
    showHeader: false
}
