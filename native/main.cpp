// The process entry of the desktop app: everything lives in the libraries.
#include "freed_memory.h"
#include "shell.h"
#include "vault_document.h"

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
    // The threads that read a large vault find their heaps grown while the
    // key is derived: a share of 10,000 items, and some to spare.
    lonta::setOpeningThreadStart([] { lonta::shell::growHeapAhead(8 << 20); });
    return lonta::shell::run(argc, argv);
}
