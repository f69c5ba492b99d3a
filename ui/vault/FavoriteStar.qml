import QtQuick
import QtQuick.Shapes
import Lonta.Core
import Lonta.Controls

// A filled five-pointed star, the mark of a favourite (the icon set only
// draws outlines).
Shape {
    id: root

    property int size: 12
    property color color: Theme.warn

    readonly property var points: {
        const list = [];
        const outer = size / 2 - 0.5;
        const inner = outer * 0.48;
        for (let i = 0; i <= 10; ++i) {
            const angle = (-90 + i * 36) * Math.PI / 180;
            const r = i % 2 === 0 ? outer : inner;
            list.push(Qt.point(size / 2 + r * Math.cos(angle), size / 2 + 0.6 + r * Math.sin(angle)));
        }
        return list;
    }

    implicitWidth: size
    implicitHeight: size
    antialiasing: true
    Accessible.ignored: true

    ShapePath {
        fillColor: root.color
        strokeColor: root.color
        strokeWidth: 1
        joinStyle: ShapePath.RoundJoin

        PathPolyline {
            path: root.points
        }
    }
}
