// Qt Quick Test runner for the Lonta.Controls building blocks (tst_*.qml in qml/).
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Lonta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lonta_ControlsPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // Where qt_add_qml_module puts the modules' qmldir files.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(lonta_ui_controls_qml, Setup)

#include "qml_test_main.moc"
