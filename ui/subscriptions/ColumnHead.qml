import QtQuick
import Lonta.Core
import Lonta.Controls

// The head of one column of the subscriptions table.
Text {
    font: Theme.captionFont
    color: Theme.mutedText
    elide: Text.ElideRight
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: text
}
