import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls
import Lonta.Vault

// The identity part of the item editor: names and contact, the national
// id, the date of birth, the company and the postal address.
GridLayout {
    id: root

    required property ItemDraft draft

    signal submitted()

    // One labelled text input bound to a field of the draft.
    component TextRow: LabelledField {
        id: row

        property string field
        property string labelKey
        property bool fullWidth: false

        Layout.fillWidth: true
        Layout.columnSpan: fullWidth ? root.columns : 1
        label: Tr.t(labelKey)

        InputField {
            objectName: row.field + "Field"
            text: root.draft[row.field]
            Accessible.name: row.label
            onTextEdited: root.draft[row.field] = text
            onAccepted: root.submitted()
        }
    }

    columns: width >= 400 ? 2 : 1
    columnSpacing: Theme.spacingL
    rowSpacing: Theme.spacingL

    TextRow {
        field: "firstName"
        labelKey: "item.firstName"
    }

    TextRow {
        field: "lastName"
        labelKey: "item.lastName"
    }

    TextRow {
        field: "email"
        labelKey: "item.email"
    }

    TextRow {
        field: "phone"
        labelKey: "item.phone"
    }

    TextRow {
        field: "nationalId"
        labelKey: "item.nationalId"
    }

    LabelledField {
        Layout.fillWidth: true
        label: Tr.t("item.birthDate")

        DateField {
            objectName: "birthDateField"
            value: root.draft.birthDate
            accessibleName: Tr.t("item.birthDate")
            onPicked: day => root.draft.birthDate = day
        }
    }

    TextRow {
        field: "company"
        labelKey: "item.company"
        fullWidth: true
    }

    TextRow {
        field: "address"
        labelKey: "item.address"
        fullWidth: true
    }

    TextRow {
        field: "city"
        labelKey: "item.city"
    }

    TextRow {
        field: "postalCode"
        labelKey: "item.postalCode"
    }

    TextRow {
        field: "country"
        labelKey: "item.country"
    }
}
