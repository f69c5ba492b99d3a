import QtQuick
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// A site's favicon on a neutral tile, or the initials of the name when icons
// are off, the address has no host, or the image cannot be loaded. Only the
// host name is sent to the favicon service.
Rectangle {
    id: root

    property string address
    property string name
    property int size: 32
    // The vault's setting; no requests while no vault is open.
    property bool showIcons: Vault.isOpen && Vault.store.showIcons

    readonly property string host: address !== "" ? VaultItems.siteHost(address) : ""
    // Once the image of this host has failed the tile stays on initials, so
    // an offline list does not retry on every repaint.
    property bool failed: false
    readonly property bool showingImage: faviconLoader.item !== null && faviconLoader.item.status === Image.Ready

    // Another address (the editor while typing) deserves its own attempt.
    onHostChanged: failed = false

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    radius: Math.max(4, Math.round(size / 4))
    color: Theme.neutralSoft
    border.width: Theme.borderWidth
    border.color: Theme.border
    Accessible.ignored: true

    // The image is made only when it is wanted, and beside the frame being
    // drawn rather than in it: a list or a page shows its rows at once with
    // their initials, and the favicons follow. (It loads asynchronously
    // anyway, so it never showed in the first frame.)
    Loader {
        id: faviconLoader
        anchors.centerIn: parent
        active: root.host !== "" && root.showIcons && !root.failed
        asynchronous: true
        sourceComponent: Image {
            objectName: "favicon"
            width: Math.round(root.size * 0.55)
            height: width
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
            source: VaultItems.faviconUrl(root.host)
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            smooth: true
            visible: status === Image.Ready
            onStatusChanged: {
                if (status === Image.Error)
                    root.failed = true;
            }
        }
    }

    // Also while the image loads.
    Text {
        objectName: "initials"
        anchors.centerIn: parent
        visible: !root.showingImage
        text: {
            Tr.language; // upper case follows the interface language
            return VaultItems.initialsOf(root.name);
        }
        font.family: Theme.fontFamily
        font.pixelSize: Math.max(8, Math.round(root.size * 0.36))
        font.weight: Font.DemiBold
        color: Theme.mutedText
    }
}
