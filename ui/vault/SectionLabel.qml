import QtQuick
import Lonta.Core
import Lonta.Controls

// A small upper-case heading over a group of entries, cased by the
// interface language (Turkish i becomes İ).
Text {
    property string label

    text: {
        Tr.language;
        return Tr.toUpper(label);
    }
    leftPadding: Theme.spacingS
    bottomPadding: Theme.spacingXs
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSizeCaption
    font.weight: Font.DemiBold
    font.letterSpacing: 0.6
    color: Theme.faintText
    elide: Text.ElideRight
    Accessible.role: Accessible.Heading
    Accessible.name: label
}
