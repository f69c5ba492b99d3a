#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace lonta::test {

// Timers, fonts and Qt Quick need an application object. Tests of this
// executable share one, made by whichever test asks first; it lives until the
// process ends. False when another test made a non-GUI one first.
inline bool ensureGuiApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_ui_vault";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace lonta::test
