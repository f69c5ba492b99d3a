#pragma once

// A store over a fake vault for the vault page's view-models: its clipboard,
// its notices and its saves are all in reach of the test.

#include "fakes_bridge.h"
#include "native_bridge.h"
#include "translator.h"
#include "vault_store.h"

#include <QPair>
#include <gtest/gtest.h>
#include <memory>

namespace lonta::testing {

class VaultStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        bridge.setTimerSource(&timers);
    }

    // Makes the store over this document and starts recording its notices.
    void open(const VaultDocument& document)
    {
        store = std::make_unique<VaultStore>(bridge, document);
        QObject::connect(
            store.get(), &VaultStore::toastRequested, [this](const QString& message, const QString& kind) {
                toasts.append({message, kind});
            });
    }

    const VaultDocument& doc() const { return store->data(); }

    ScopedLanguage language{QStringLiteral("en")};
    ManualTimers timers;
    FakeVault vault;
    FakeClipboard clipboard;
    FakeUrlOpener urlOpener;
    NativeBridge bridge{PlatformServices{&clipboard, nullptr, nullptr, &urlOpener}, vault.runner()};
    std::unique_ptr<VaultStore> store;
    QList<QPair<QString, QString>> toasts; // message, kind
};

} // namespace lonta::testing
