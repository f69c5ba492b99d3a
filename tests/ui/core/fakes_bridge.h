#pragma once

// Stand-ins for the desktop and the vault behind NativeBridge.

#include "native_bridge.h"
#include "platform_services.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lonta::testing {

// The test executable has no main of its own: the first test that needs an
// event loop makes the application object, once, and keeps it.
inline QCoreApplication* ensureApp()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_ui_core";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv); // lives until the process ends
}

class FakeClipboard : public ClipboardService {
public:
    std::optional<QString> writeText(const QString& text) override
    {
        if (failWith)
            return failWith;
        writes.append(text);
        return std::nullopt;
    }
    void clear() override { ++clears; }

    std::optional<QString> failWith;
    QStringList writes;
    int clears = 0;
};

class FakeUrlOpener : public UrlOpenerService {
public:
    bool openUrl(const QString& address) override
    {
        opened.append(address);
        return true;
    }
    QStringList opened;
};

class FakeFileDialogs : public FileDialogService {
public:
    void pickOpenFile(const FileFilter& filter, PathCallback done) override
    {
        lastFilter = filter;
        done(answer);
    }
    void pickSaveFile(const QString& defaultName, const FileFilter& filter, PathCallback done) override
    {
        lastDefaultName = defaultName;
        lastFilter = filter;
        done(answer);
    }
    std::optional<QString> answer;
    FileFilter lastFilter;
    QString lastDefaultName;
};

// Time that moves only when a test says so.
class ManualTimers : public TimerSource {
public:
    std::unique_ptr<OneShotTimer> makeTimer(std::function<void()> onTimeout) override
    {
        auto entry = std::make_shared<Entry>();
        entry->fire = std::move(onTimeout);
        m_entries.push_back(entry);
        return std::make_unique<Timer>(this, entry);
    }

    // Moves time on by ms, firing every timer that falls due on the way, in
    // order of their due times.
    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        for (;;) {
            std::shared_ptr<Entry> next;
            std::erase_if(m_entries, [](const std::weak_ptr<Entry>& e) { return e.expired(); });
            for (auto& weak : m_entries) {
                auto e = weak.lock();
                if (e && e->active && e->due <= target && (!next || e->due < next->due))
                    next = e;
            }
            if (!next)
                break;
            m_now = next->due;
            next->active = false;
            next->fire();
        }
        m_now = target;
    }

    qint64 now() const { return m_now; }

private:
    struct Entry {
        qint64 due = 0;
        bool active = false;
        std::function<void()> fire;
    };
    class Timer : public OneShotTimer {
    public:
        Timer(ManualTimers* owner, std::shared_ptr<Entry> entry)
            : m_owner(owner)
            , m_entry(std::move(entry))
        {
        }
        void start(int ms) override
        {
            m_entry->due = m_owner->m_now + ms;
            m_entry->active = true;
        }
        void stop() override { m_entry->active = false; }
        bool isActive() const override { return m_entry->active; }

    private:
        ManualTimers* m_owner;
        std::shared_ptr<Entry> m_entry;
    };

    qint64 m_now = 0;
    std::vector<std::weak_ptr<Entry>> m_entries;
};

// A vault backend that records every command it runs (on the worker thread)
// and answers what the test set up. Commands can be held at a gate to stand
// for a slow disk.
class FakeVault {
public:
    struct Call {
        std::string name;
        vault::CommandArgs args;
    };

    NativeBridge::CommandRunner runner()
    {
        return [this](std::string_view name, const vault::CommandArgs& args) { return run(name, args); };
    }

    // Answers for a command by name; unset ones succeed with null.
    void answer(const std::string& name, vault::CommandResult result)
    {
        std::lock_guard lock(m_mutex);
        m_answers[name] = std::move(result);
    }

    void closeGate()
    {
        std::lock_guard lock(m_mutex);
        m_gateOpen = false;
    }
    void openGate()
    {
        std::lock_guard lock(m_mutex);
        m_gateOpen = true;
        m_changed.notify_all();
    }
    // True once a command is waiting at the closed gate.
    bool someoneWaiting() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }

    std::vector<Call> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::vector<std::string> names() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const auto& c : m_calls)
            out.push_back(c.name);
        return out;
    }
    std::vector<std::string> saved() const // the data of every vault_save, in order
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> out;
        for (const auto& c : m_calls)
            if (c.name == "vault_save")
                out.push_back(c.args.at("data"));
        return out;
    }
    int maxConcurrent() const
    {
        std::lock_guard lock(m_mutex);
        return m_maxConcurrent;
    }

private:
    vault::CommandResult run(std::string_view name, const vault::CommandArgs& args)
    {
        std::unique_lock lock(m_mutex);
        m_calls.push_back({std::string(name), args});
        m_maxConcurrent = std::max(m_maxConcurrent, ++m_running);
        ++m_waiting;
        m_changed.wait(lock, [this] { return m_gateOpen; });
        --m_waiting;
        --m_running;
        auto it = m_answers.find(std::string(name));
        return it == m_answers.end() ? vault::CommandResult::success("null") : it->second;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, vault::CommandResult> m_answers;
    std::vector<Call> m_calls;
    bool m_gateOpen = true;
    int m_waiting = 0;
    int m_running = 0;
    int m_maxConcurrent = 0;
};

} // namespace lonta::testing
