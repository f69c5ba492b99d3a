import QtQuick

// Fails to load: a property that does not exist.
Window {
    noSuchProperty: 1
}
