// The process entry of the desktop app: everything lives in the libraries.
#include "freed_memory.h"
#include "shell.h"

#include <QtQml/qqmlextensionplugin.h>

// The interface's QML modules are linked in statically.
Q_IMPORT_QML_PLUGIN(Lonta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Lonta_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_VaultPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_SubscriptionsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Lonta_AppPlugin)

int main(int argc, char* argv[])
{
    // Before the application object or anything else that could hold a secret.
    lonta::shell::scrubFreedMemory();
    lonta::shell::growOpeningHeapsAhead();
    return lonta::shell::run(argc, argv);
}
