#pragma once

// A RootState over a stand-in vault, in English, with Prefs in memory.

#include "fakes_bridge.h"
#include "prefs.h"
#include "root_state.h"
#include "translator.h"
#include "vault_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace lonta::testing {

// A document text as vault_unlock answers it: a JSON string holding the text.
inline std::string unlockAnswer(const QJsonObject& settings = {})
{
    QJsonObject document = defaultDocument().toJsonObject();
    QJsonObject merged = document.value("settings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        merged.insert(it.key(), it.value());
    document.insert("settings", merged);
    const QString text = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1).toStdString();
}

class RootFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        bridge.setTimerSource(&timers);
        NativeBridge::setInstance(&bridge);
        setPrefsStorage(&prefs);
        root.setVault(&provider);
    }

    void TearDown() override
    {
        setPrefsStorage(nullptr);
        NativeBridge::setInstance(nullptr);
    }

    ScopedLanguage language{QStringLiteral("en")};
    MemoryPrefsStorage prefs{QStringLiteral(R"({"language":"en"})")};
    FakeVault vault;
    ManualTimers timers;
    NativeBridge bridge{PlatformServices{}, vault.runner()};
    VaultProvider provider;
    RootState root;
};

} // namespace lonta::testing
