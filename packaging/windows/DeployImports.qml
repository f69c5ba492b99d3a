// Not part of the app. windeployqt finds the QML modules to ship by scanning
// QML files; the file dialogs are made from C++ text, so their import is named here.
import QtQuick
import QtQuick.Dialogs

Item {}
