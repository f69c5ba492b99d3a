import QtQuick

// Loads, but is no window.
Item {
    width: 10
    height: 10
}
