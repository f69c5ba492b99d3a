#pragma once

#include "../core/fakes_bridge.h"
#include "clock.h"
#include "native_bridge.h"
#include "schedule.h"
#include "schedule_fixture.h"
#include "translator.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace lonta::testing {

// The subscriptions screens over an open store, in English, on a fixed day
// (2025-03-10, in a zone with daylight saving). Saves go to a fake vault and
// wait for timers that only move by hand.
class PageTest : public ScheduleTest {
protected:
    PageTest()
        : m_previousBridge(NativeBridge::instance())
    {
        ensureApp();
        NativeBridge::setInstance(&bridge);
    }
    ~PageTest() override
    {
        store.reset();
        NativeBridge::setInstance(m_previousBridge);
    }

    static QDate today() { return QDate(2025, 3, 10); }
    static QString day(int offset) { return dayToString(today().addDays(offset)); }

    // A live monthly subscription due `due` days from today.
    static Subscription sub(const QString& name, double price = 10, const QString& currency = "TRY",
        int due = 5, const QString& status = "active")
    {
        Subscription s = newSubscription(currency, QStringLiteral("Other"));
        s.name = name;
        s.price = price;
        s.startDate = day(due - 30);
        s.nextBillingDate = day(due);
        s.status = status;
        return s;
    }

    // A document with base TRY at the default rates.
    static VaultDocument documentWith(const SubscriptionList& subscriptions)
    {
        VaultDocument document = defaultDocument().withSubscriptions(subscriptions);
        Settings settings = document.settings();
        settings.baseCurrency = QStringLiteral("TRY");
        return document.withSettings(settings);
    }

    VaultStore& open(const VaultDocument& document)
    {
        bridge.setTimerSource(&timers);
        store = std::make_unique<VaultStore>(bridge, document);
        return *store;
    }

    void edit(const std::function<void(SubscriptionList&)>& change)
    {
        store->update([&](const VaultDocument& document) {
            SubscriptionList list = document.subscriptions();
            change(list);
            return document.withSubscriptions(list);
        });
    }

    ScopedLanguage language{QStringLiteral("en")};
    ManualTimers timers;
    FakeVault vault;
    FakeClipboard clipboard;
    FakeUrlOpener urls;
    NativeBridge bridge{PlatformServices{&clipboard, nullptr, nullptr, &urls}, vault.runner()};
    std::unique_ptr<VaultStore> store;

private:
    NativeBridge* m_previousBridge;
};

} // namespace lonta::testing
