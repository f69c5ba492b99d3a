import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// A titled card of item-view rows; hidden while it has none.
Card {
    id: root

    property DetailRowModel rows

    visible: rows !== null && rows.count > 0
    padding: Theme.spacingL
    spacing: 0

    Repeater {
        model: root.rows

        delegate: DetailRow {
            Layout.fillWidth: true
            rows: root.rows
            last: index === root.rows.count - 1
        }
    }
}
