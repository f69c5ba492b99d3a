import QtQuick
import QtQuick.Layouts
import Lonta.Core
import Lonta.Controls

// A label above a control, with an optional hint (or error) below it. The
// control is the child; it is stretched to the field's width.
ColumnLayout {
    id: root

    property string label
    property string hint
    // Shown in place of the hint, in the danger colour.
    property string error

    default property alias content: holder.data

    spacing: Theme.spacingXs + 2

    Text {
        Layout.fillWidth: true
        visible: root.label !== ""
        text: root.label
        font: Theme.labelFont
        color: Theme.text
        elide: Text.ElideRight
    }

    Item {
        id: holder
        Layout.fillWidth: true
        implicitWidth: {
            let w = 0;
            for (let i = 0; i < children.length; ++i)
                w = Math.max(w, children[i].implicitWidth);
            return w;
        }
        implicitHeight: {
            let h = 0;
            for (let i = 0; i < children.length; ++i)
                h = Math.max(h, children[i].height);
            return h;
        }
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => holder.width);
        }
    }

    Text {
        Layout.fillWidth: true
        visible: text !== ""
        text: root.error !== "" ? root.error : root.hint
        font: Theme.captionFont
        color: root.error !== "" ? Theme.danger : Theme.mutedText
        wrapMode: Text.Wrap
    }
}
