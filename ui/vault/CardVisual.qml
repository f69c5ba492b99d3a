import QtQuick
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The picture of a payment card in ID-1 proportions: the colour's gradient,
// bank and name, brand, chip, number, cardholder and expiry, all in white.
// `card` holds the card's document fields; `reveal` shows the whole number.
Item {
    id: root

    property var card
    property bool reveal: false

    readonly property real ratio: 1.586
    // Type and spacing scale with the width so the picture reads the same at
    // every size.
    readonly property real unit: width / 100
    readonly property real pad: 6.5 * unit

    // A type size in hundredths of the width; never 0, which Qt refuses.
    function px(hundredths) {
        return Math.max(1, Math.round(hundredths * unit));
    }

    function field(name) {
        return card && card[name] ? String(card[name]) : "";
    }

    implicitWidth: 340
    implicitHeight: Math.round(width / ratio)
    Accessible.role: Accessible.Graphic
    Accessible.name: (field("name") || Tr.t("itemType.card")) + ", " + VaultItems.maskCardNumber(field("number"))

    CardSurface {
        anchors.fill: parent
        radius: 4.5 * root.unit
        colorName: root.field("color") || "graphite"
        circles: true
    }

    Column {
        id: heading

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.right: brand.left
        anchors.margins: root.pad
        anchors.rightMargin: 2 * root.unit
        spacing: 0.6 * root.unit

        Text {
            width: parent.width
            text: {
                Tr.language;
                const bank = root.field("bank");
                return bank !== "" ? Tr.toUpper(bank) : Tr.toUpper(Tr.t("item.bank"));
            }
            font.family: Theme.fontFamily
            font.pixelSize: root.px(3.3)
            font.weight: Font.DemiBold
            font.letterSpacing: 0.35 * root.unit
            color: CardColors.text
            opacity: 0.8
            elide: Text.ElideRight
        }

        Text {
            width: parent.width
            text: root.field("name") || Tr.t("itemType.card")
            font.family: Theme.fontFamily
            font.pixelSize: root.px(4.8)
            font.weight: Font.DemiBold
            color: CardColors.text
            elide: Text.ElideRight
        }
    }

    Text {
        id: brand

        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: root.pad
        anchors.topMargin: root.pad - 0.8 * root.unit
        text: root.field("brand")
        font.family: Theme.fontFamily
        font.pixelSize: root.px(6)
        font.weight: Font.Bold
        font.italic: true
        color: CardColors.text
    }

    // The contact chip: gold with the outline of its pads.
    Rectangle {
        id: chip

        x: root.pad
        y: root.height * 0.36
        width: 12.5 * root.unit
        height: 9.5 * root.unit
        radius: 1.6 * root.unit
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: CardColors.chipLight
            }
            GradientStop {
                position: 1
                color: CardColors.chipDark
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.36
            height: parent.height
            color: Theme.transparent
            border.width: Math.max(1, 0.25 * root.unit)
            border.color: CardColors.chipLine
        }

        Rectangle {
            y: Math.round(parent.height / 3)
            width: parent.width
            height: Math.max(1, 0.25 * root.unit)
            color: CardColors.chipLine
        }

        Rectangle {
            y: Math.round(parent.height * 2 / 3)
            width: parent.width
            height: Math.max(1, 0.25 * root.unit)
            color: CardColors.chipLine
        }
    }

    Text {
        id: number

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.pad
        anchors.rightMargin: root.pad
        anchors.top: chip.bottom
        anchors.topMargin: 3.2 * root.unit
        text: VaultItems.cardNumberText(root.field("number"), root.reveal)
        font.family: Theme.monoFamily
        font.pixelSize: root.px(6.2)
        font.letterSpacing: 0.5 * root.unit
        color: CardColors.text
        elide: Text.ElideRight
    }

    Column {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.right: expiry.left
        anchors.margins: root.pad
        anchors.rightMargin: 2 * root.unit
        spacing: 0.4 * root.unit

        Text {
            width: parent.width
            text: {
                Tr.language;
                return Tr.toUpper(Tr.t("item.cardholder"));
            }
            font.family: Theme.fontFamily
            font.pixelSize: root.px(2.7)
            font.letterSpacing: 0.3 * root.unit
            color: CardColors.text
            opacity: 0.7
            elide: Text.ElideRight
        }

        Text {
            width: parent.width
            text: {
                Tr.language;
                const holder = root.field("cardholder");
                return holder !== "" ? Tr.toUpper(holder) : "\u2014";
            }
            font.family: Theme.fontFamily
            font.pixelSize: root.px(4)
            font.weight: Font.Medium
            font.letterSpacing: 0.2 * root.unit
            color: CardColors.text
            elide: Text.ElideRight
        }
    }

    Column {
        id: expiry

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: root.pad
        spacing: 0.4 * root.unit

        Text {
            anchors.right: parent.right
            text: {
                Tr.language;
                return Tr.toUpper(Tr.t("wallet.expShort"));
            }
            font.family: Theme.fontFamily
            font.pixelSize: root.px(2.7)
            font.letterSpacing: 0.3 * root.unit
            color: CardColors.text
            opacity: 0.7
        }

        Text {
            anchors.right: parent.right
            text: VaultItems.cardExpiryText(root.field("expMonth"), root.field("expYear"))
            font.family: Theme.monoFamily
            font.pixelSize: root.px(4)
            font.weight: Font.Medium
            color: CardColors.text
        }
    }
}
