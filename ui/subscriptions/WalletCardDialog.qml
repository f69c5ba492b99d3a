import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// The card editor of the wallet, in a modal dialog: a new card or the
// selected one.
ModalDialog {
    id: root

    property VaultStore store: null
    // The selected card's fields (WalletModel.card).
    property var card: ({})
    property bool isNew: true

    // After a save, with the stored card's id.
    signal saved(string id)

    function openOn(newCard) {
        isNew = newCard;
        open();
    }

    objectName: "cardDialog"
    title: isNew ? Tr.t("wallet.newCard") : Tr.t("wallet.editCard")
    preferredWidth: 640
    onCloseRequested: close()
}
