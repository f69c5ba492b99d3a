#include "native_bridge.h"

#include "error_message.h"
#include "freed_pages.h"
#include "hex_digit.h"
#include "translator.h"
#include "vault/vault_state.h"
#include "vault_document.h"
#include "vault_worker.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QQmlEngine>
#include <QtDebug>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace lonta {

struct VaultBackend {
    NativeBridge::CommandRunner runner;
    std::shared_ptr<vault::VaultState> state; // the app's own; null for other backends
    vault::DataDirResolver dirs;
    // The key installed when the running derivation started: once another
    // one is installed, the derivation has replaced the vault.
    std::atomic<const void*> keyAtDerivationStart{nullptr};
};

namespace {

NativeBridge* g_instance = nullptr;

// Set on the thread that runs the queue beside an abandoned derivation: the
// vault state it runs on while it keeps the real one locked.
thread_local vault::VaultState* t_asideState = nullptr;

constexpr auto kClosing = "closing";

bool derivesKey(std::string_view name)
{
    return name == "vault_create" || name == "vault_unlock" || name == "vault_change_password"
        || name == "vault_import";
}

vault::CommandResult runCommand(VaultBackend& backend, std::string_view name, const vault::CommandArgs& args)
{
    if (t_asideState)
        return vault::run_vault_command(*t_asideState, backend.dirs, name, args, vault::DocumentForm::Text);
    return backend.runner(name, args);
}

// The size of the document the coming unlock should find, from the file read
// ahead; 0 when none was.
std::size_t expectedDocumentBytes(VaultBackend& backend)
{
    vault::VaultState* state = t_asideState ? t_asideState : backend.state.get();
    const std::shared_ptr<const vault::ReadAhead> ahead = state ? state->read_ahead() : nullptr;
    return ahead ? ahead->sealed.ciphertext.size() : 0;
}

const void* installedKey(vault::VaultState& state)
{
    return state.with_lock([](std::optional<vault::VaultKeyring>& slot) -> const void* {
        return slot ? slot->key.data() : nullptr;
    });
}

// Runs the queue beside a derivation that the end of the process abandons.
// With the app's own vault state, that thread takes the state's lock and
// keeps it until the process ends: the derivation can then never replace the
// vault or install its key, and what was queued behind it runs with the key
// it found, on a state of its own.
VaultWorker::Sideline sidelineFor(std::shared_ptr<VaultBackend> backend)
{
    if (!backend->state) {
        return [](std::function<void()> runQueue) {
            std::thread(std::move(runQueue)).detach();
            return true;
        };
    }
    return [backend](std::function<void()> runQueue) {
        auto decided = std::make_shared<std::promise<bool>>();
        std::future<bool> taken = decided->get_future();
        std::thread([backend, decided, runQueue = std::move(runQueue)] {
            backend->state->with_lock([&](std::optional<vault::VaultKeyring>& slot) {
                const void* key = slot ? slot->key.data() : nullptr;
                if (key != backend->keyAtDerivationStart.load()) {
                    decided->set_value(false); // it has replaced the vault: it only has to finish
                    return;
                }
                vault::VaultState aside;
                if (slot) {
                    aside.install(std::move(*slot));
                    slot.reset();
                }
                t_asideState = &aside;
                decided->set_value(true);
                runQueue();
                for (;;)
                    std::this_thread::sleep_for(std::chrono::hours(1));
            });
        }).detach();
        return taken.get();
    };
}

// Puts the UTF-8 form of text straight into the argument's own buffer, so no
// temporary copy of a password is left behind.
void putUtf8(vault::CommandArgs& args, const char* name, const QString& text)
{
    Utf8Secret utf8(text);
    args[name].assign(utf8.bytes().constData(), static_cast<std::size_t>(utf8.bytes().size()));
}

void putUtf8(vault::CommandArgs& args, const char* name, const QByteArray& utf8)
{
    args[name].assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Reads one UTF-8 sequence at text[i]; the code point, or -1 when it is not
// well formed.
char32_t readUtf8(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
        return char32_t(-1);
    }
    if (i + std::size_t(extra) >= text.size())
        return char32_t(-1);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + std::size_t(k));
        if ((next & 0xC0) != 0x80)
            return char32_t(-1);
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return char32_t(-1);
    i += std::size_t(extra) + 1;
    return code;
}

// Reads a JSON string, quotes included, straight into UTF-16: the document
// text of an unlock passes through here, and a general parser would leave
// copies of it that nobody can wipe. False when it is not a JSON string.
bool readJsonString(std::string_view json, QString& out)
{
    if (json.size() < 2 || json.front() != '"' || json.back() != '"')
        return false;
    // Never more UTF-16 units than bytes; shrinking keeps the one buffer.
    out.resize(qsizetype(json.size()));
    QChar* to = out.data();
    const std::string_view body = json.substr(1, json.size() - 2);
    std::size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (c == '\\') {
            if (i + 1 >= body.size())
                return false;
            const char kind = body[i + 1];
            i += 2;
            switch (kind) {
            case '"':
            case '\\':
            case '/':
                *to++ = QLatin1Char(kind);
                break;
            case 'b':
                *to++ = QLatin1Char('\b');
                break;
            case 'f':
                *to++ = QLatin1Char('\f');
                break;
            case 'n':
                *to++ = QLatin1Char('\n');
                break;
            case 'r':
                *to++ = QLatin1Char('\r');
                break;
            case 't':
                *to++ = QLatin1Char('\t');
                break;
            case 'u': {
                if (i + 4 > body.size())
                    return false;
                char16_t unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int digit = hexDigitValue(body[i + std::size_t(k)]);
                    if (digit < 0)
                        return false;
                    unit = char16_t((unit << 4) | digit);
                }
                i += 4;
                *to++ = QChar(unit);
                break;
            }
            default:
                return false;
            }
        } else if (static_cast<unsigned char>(c) < 0x20 || c == '"') {
            return false;
        } else {
            const char32_t code = readUtf8(body, i);
            if (code == char32_t(-1))
                return false;
            if (QChar::requiresSurrogates(code)) {
                *to++ = QChar(QChar::highSurrogate(code));
                *to++ = QChar(QChar::lowSurrogate(code));
            } else {
                *to++ = QChar(char16_t(code));
            }
        }
    }
    out.resize(to - out.constData());
    return true;
}

BridgeResult toBridgeResult(vault::CommandResult& result)
{
    if (!result.ok)
        return BridgeResult::failure(QString::fromStdString(result.error));

    if (result.text) {
        QString text = QString::fromUtf8(result.value.data(), qsizetype(result.value.size()));
        wipe(result.value);
        return BridgeResult::success(SecretText(std::move(text)));
    }

    if (!result.value.empty() && result.value.front() == '"') {
        QString text;
        const bool read = readJsonString(result.value, text);
        wipe(result.value); // the unlocked document passes through here
        if (!read) {
            wipe(text);
            return BridgeResult::failure(QStringLiteral("invalid answer from the vault: not a JSON string"));
        }
        return BridgeResult::success(SecretText(std::move(text)));
    }

    // Other answers (null, the status object) hold no secret. Wrapping one in
    // an array lets the object-or-array parser read any of them.
    QByteArray wrapped;
    wrapped.reserve(static_cast<qsizetype>(result.value.size()) + 2);
    wrapped.append('[');
    wrapped.append(result.value.data(), static_cast<qsizetype>(result.value.size()));
    wrapped.append(']');
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || parsed.array().size() != 1)
        return BridgeResult::failure(QStringLiteral("invalid answer from the vault: ") + error.errorString());
    return BridgeResult::success(parsed.array().at(0));
}

// The text an answer was opened from, wiped and freed when this goes, and
// what the command left to free. The task keeps them until its answer is on
// its way, so that the GUI thread starts on the document while the worker
// wipes and frees the megabytes it came in; a slice of the text still being
// read a second time keeps them until that reading ends.
struct SpentText {
    std::string vaultText;
    QByteArray utf8;
    std::shared_ptr<const void> spent; // what the command left to free
    SpentText() = default;
    SpentText(const SpentText&) = delete;
    SpentText& operator=(const SpentText&) = delete;
    ~SpentText()
    {
        wipe(vaultText);
        wipe(utf8);
    }
};

// The document an unlock or an import answered, opened here on the worker:
// from its text as the real vault gives it, else from its JSON string. The
// text is kept in `spent` while it is read, and ends there.
BridgeResult openAnswer(vault::CommandResult& result, const DocumentDefaults& defaults,
    const OpeningHooks& hooks, const std::shared_ptr<SpentText>& spent)
{
    if (!result.ok)
        return BridgeResult::failure(QString::fromStdString(result.error));
    QByteArray utf8;
    if (result.text) {
        spent->vaultText = std::move(result.value);
        wipe(result.value); // what a short text leaves in place
        utf8 = QByteArray::fromRawData(spent->vaultText.data(), qsizetype(spent->vaultText.size()));
    } else {
        QString text;
        const bool read = readJsonString(result.value, text);
        wipe(result.value);
        if (!read) {
            wipe(text);
            return BridgeResult::failure(QStringLiteral("invalid answer from the vault: not a JSON string"));
        }
        spent->utf8 = text.toUtf8();
        wipe(text);
        utf8 = spent->utf8;
    }
    // A slice read a second time may go on after the opening: it holds the
    // text until it ends.
    QString error;
    std::optional<VaultDocument> document = openDocumentText(utf8, defaults, &error, hooks, spent);
    utf8 = QByteArray();
    BridgeResult answer = BridgeResult::success();
    if (document)
        answer.document = std::move(document);
    else
        answer.error = error.isEmpty() ? QStringLiteral("invalid_vault") : error;
    return answer;
}

// The answer of a task that did not run to its end: dropped or abandoned at
// the end of the process, or one that threw.
std::optional<BridgeResult> cutShort(const vault::CommandResult& outcome)
{
    if (outcome.ok || outcome.error.empty())
        return std::nullopt;
    return BridgeResult::failure(QString::fromStdString(outcome.error));
}

// One serialisation of the document, then vault_save; on the worker. The
// app's own vault seals the text where it lies (a copy into a command
// argument is one more buffer of the whole document to fill and wipe);
// other backends take it as the argument. The text is wiped once sealed.
vault::CommandResult saveDocument(VaultBackend& backend, const VaultDocument& document)
{
    QByteArray text = document.toJson();
    vault::CommandResult result;
    if (vault::VaultState* state = t_asideState ? t_asideState : backend.state.get()) {
        result = vault::vault_save(
            *state, backend.dirs, std::string_view(text.constData(), std::size_t(text.size())));
    } else {
        vault::CommandArgs args;
        putUtf8(args, "data", text);
        result = runCommand(backend, "vault_save", args);
        wipe(args["data"]);
    }
    wipe(text);
    // A save frees the megabytes of its texts: they go back, without holding
    // the next command up.
    handFreedPagesBack();
    return result;
}

QString textOf(const char* key)
{
    return lookupText(QString::fromLatin1(key), QString());
}

} // namespace

bool FinalDocument::offer(VaultDocument document)
{
    std::lock_guard lock(m_mutex);
    if (m_taken)
        return false;
    m_document = std::move(document);
    return true;
}

std::optional<VaultDocument> FinalDocument::take()
{
    std::lock_guard lock(m_mutex);
    m_taken = true;
    return std::exchange(m_document, std::nullopt);
}

NativeBridge::NativeBridge(PlatformServices services, vault::DataDirResolver dirs, QObject* parent)
    : NativeBridge(
        services,
        [&dirs] {
            auto backend = std::make_shared<VaultBackend>();
            backend->state = std::make_shared<vault::VaultState>();
            backend->dirs = std::move(dirs);
            backend->runner = [state = backend->state, dirs = backend->dirs](
                                  std::string_view name, const vault::CommandArgs& args) {
                return vault::run_vault_command(*state, dirs, name, args, vault::DocumentForm::Text);
            };
            return backend;
        }(),
        true, parent)
{
}

NativeBridge::NativeBridge(
    PlatformServices services, CommandRunner runner, bool hasNativeBridge, QObject* parent)
    : NativeBridge(
        services,
        [&runner] {
            auto backend = std::make_shared<VaultBackend>();
            backend->runner = std::move(runner);
            return backend;
        }(),
        hasNativeBridge, parent)
{
}

NativeBridge::NativeBridge(
    PlatformServices services, std::shared_ptr<VaultBackend> backend, bool hasNativeBridge, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_backend(std::move(backend))
    , m_hasNativeBridge(hasNativeBridge)
    , m_worker(std::make_unique<VaultWorker>())
{
    setTimerSource(&TimerSource::current());
}

NativeBridge::~NativeBridge()
{
    if (g_instance == this)
        g_instance = nullptr;
    // The worker finishes what was issued (a last save reaches the disk)
    // before the VaultState, shared with its tasks, goes away; after
    // finishWork it leaves an abandoned derivation behind instead.
    m_worker.reset();
}

void NativeBridge::setInstance(NativeBridge* bridge)
{
    g_instance = bridge;
}

NativeBridge* NativeBridge::instance()
{
    return g_instance;
}

NativeBridge* NativeBridge::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    if (g_instance) {
        QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
        return g_instance;
    }
    // No desktop shell (screens loaded on their own, e.g. in QML tests): a
    // bridge without a vault, whose every operation fails with "desktop_only".
    auto* bridge = new NativeBridge(
        PlatformServices{},
        [](std::string_view, const vault::CommandArgs&) {
            return vault::CommandResult::failure("desktop_only");
        },
        false, qmlEngine);
    QJSEngine::setObjectOwnership(bridge, QJSEngine::CppOwnership); // the engine's child
    g_instance = bridge;
    return bridge;
}

void NativeBridge::run(const char* name, std::shared_ptr<vault::CommandArgs> args, BridgeCallback done,
    std::optional<DocumentDefaults> open, OpeningHooks hooks)
{
    // The answer is also read on the worker: a large unlocked document is
    // parsed there, not on the GUI thread.
    auto answer = std::make_shared<BridgeResult>();
    const bool derives = derivesKey(name);
    auto spent = std::make_shared<SpentText>();
    m_worker->post(
        [backend = m_backend, name, args, answer, derives, open = std::move(open), hooks = std::move(hooks),
            spent] {
            if (derives && backend->state && !t_asideState)
                backend->keyAtDerivationStart = installedKey(*backend->state);
            // The threads that will read the document (an unlock's or an
            // import's) get ready while the key is derived, for a document
            // of the size read ahead: the vault file's, when one was.
            if (open)
                prepareOpening(expectedDocumentBytes(*backend));
            vault::CommandResult result = runCommand(*backend, name, *args);
            for (auto& [key, value] : *args)
                wipe(value);
            spent->spent = std::move(result.spent);
            *answer = open ? openAnswer(result, *open, hooks, spent) : toBridgeResult(result);
            return vault::CommandResult{answer->ok, {}, {}, false, {}};
        },
        [answer, done = std::move(done)](const vault::CommandResult& outcome) {
            if (!done)
                return;
            if (const std::optional<BridgeResult> failure = cutShort(outcome))
                done(*failure); // the task may still be running: its answer is not ours to read
            else
                done(*answer);
        },
        derives ? VaultWorker::Kind::Derivation : VaultWorker::Kind::Command);
}

void NativeBridge::fail(QString error, BridgeCallback done)
{
    // Answers stay asynchronous, in order with the operations already issued.
    m_worker->post([] { return vault::CommandResult::failure({}); },
        [error = std::move(error), done = std::move(done)](const vault::CommandResult&) {
            if (done)
                done(BridgeResult::failure(error));
        });
}

int NativeBridge::pendingOperations() const
{
    return m_worker->outstanding();
}

void NativeBridge::beginFinishWork()
{
    m_worker->beginFinish(kClosing, sidelineFor(m_backend));
}

bool NativeBridge::finishWork(QDeadlineTimer deadline)
{
    return m_worker->finish(deadline);
}

bool NativeBridge::leavesWorkBehind() const
{
    return m_worker->leavesWorkBehind();
}

void NativeBridge::status(BridgeCallback done)
{
    run("vault_status", std::make_shared<vault::CommandArgs>(), std::move(done));
}

void NativeBridge::create(const QString& password, const QString& data, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "password", password);
    putUtf8(*args, "data", data);
    run("vault_create", std::move(args), std::move(done));
}

void NativeBridge::unlock(const QString& password, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "password", password);
    run("vault_unlock", std::move(args), std::move(done));
}

void NativeBridge::unlockDocument(const QString& password, BridgeCallback done, OpeningHooks hooks)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "password", password);
    run("vault_unlock", std::move(args), std::move(done), DocumentDefaults::current(), std::move(hooks));
}

void NativeBridge::readAhead()
{
    if (!m_backend->state)
        return;
    m_worker->post(
        [backend = m_backend] {
            // Not beside an abandoned derivation: that queue runs on a state
            // of its own, which the unlock it serves reads from disk.
            if (!t_asideState)
                vault::vault_read_ahead(*backend->state, backend->dirs);
            return vault::CommandResult{true, {}, {}, false, {}};
        },
        [](const vault::CommandResult&) {});
}

void NativeBridge::lock(BridgeCallback done)
{
    run("vault_lock", std::make_shared<vault::CommandArgs>(), std::move(done));
}

void NativeBridge::save(const QString& data, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "data", data);
    run("vault_save", std::move(args), std::move(done));
}

void NativeBridge::save(const QByteArray& data, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "data", data);
    run("vault_save", std::move(args), std::move(done));
}

void NativeBridge::save(VaultDocument document, BridgeCallback done)
{
    auto answer = std::make_shared<BridgeResult>();
    m_worker->post(
        [backend = m_backend, document = std::move(document), answer] {
            vault::CommandResult result = saveDocument(*backend, document);
            *answer = toBridgeResult(result);
            return vault::CommandResult{answer->ok, {}, {}, false, {}};
        },
        [answer, done = std::move(done)](const vault::CommandResult& outcome) {
            if (!done)
                return;
            if (const std::optional<BridgeResult> failure = cutShort(outcome))
                done(*failure);
            else
                done(*answer);
        });
}

void NativeBridge::saveAndLock(std::shared_ptr<FinalDocument> final, LockCallback done)
{
    auto saved = std::make_shared<std::optional<BridgeResult>>();
    auto locked = std::make_shared<BridgeResult>();
    m_worker->post(
        [backend = m_backend, final, saved, locked] {
            // Taken here, on the worker, so that whatever the store put there
            // before this moment is written.
            if (std::optional<VaultDocument> document = final->take()) {
                vault::CommandResult result = saveDocument(*backend, *document);
                *saved = toBridgeResult(result);
            }
            vault::CommandResult result = runCommand(*backend, "vault_lock", {});
            *locked = toBridgeResult(result);
            return vault::CommandResult{locked->ok, {}, {}, false, {}};
        },
        [saved, locked, done = std::move(done)](const vault::CommandResult& outcome) {
            if (!done)
                return;
            if (const std::optional<BridgeResult> failure = cutShort(outcome))
                done(std::nullopt, *failure);
            else
                done(*saved, *locked);
        });
}

void NativeBridge::importDocument(const QString& path, const QString& password, BridgeCallback done)
{
    if (!m_hasNativeBridge)
        return fail(QStringLiteral("desktop_only"), std::move(done));
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "path", path);
    putUtf8(*args, "password", password);
    run("vault_import", std::move(args), std::move(done), DocumentDefaults::current());
}

void NativeBridge::changePassword(const QString& current, const QString& next, BridgeCallback done)
{
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "current", current);
    putUtf8(*args, "next", next);
    run("vault_change_password", std::move(args), std::move(done));
}

void NativeBridge::exportTo(const QString& path, BridgeCallback done)
{
    if (!m_hasNativeBridge)
        return fail(QStringLiteral("desktop_only"), std::move(done));
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "path", path);
    run("vault_export", std::move(args), std::move(done));
}

void NativeBridge::importFrom(const QString& path, const QString& password, BridgeCallback done)
{
    if (!m_hasNativeBridge)
        return fail(QStringLiteral("desktop_only"), std::move(done));
    auto args = std::make_shared<vault::CommandArgs>();
    putUtf8(*args, "path", path);
    putUtf8(*args, "password", password);
    run("vault_import", std::move(args), std::move(done));
}

BridgeCallback NativeBridge::scriptCallback(const QJSValue& callback)
{
    if (!callback.isCallable())
        return {};
    QPointer<QJSEngine> engine = qjsEngine(this);
    return [engine, callback](const BridgeResult& result) {
        if (!engine)
            return; // the QML side is gone: nobody to answer
        QJSValue answer = engine->newObject();
        answer.setProperty(QStringLiteral("ok"), result.ok);
        answer.setProperty(QStringLiteral("value"),
            result.text.isNull() ? engine->toScriptValue(result.value) : QJSValue(result.text.text()));
        answer.setProperty(QStringLiteral("error"), result.error);
        const QJSValue outcome = callback.call({answer});
        if (outcome.isError())
            qWarning().noquote() << "NativeBridge: a callback failed:" << outcome.toString();
    };
}

void NativeBridge::status(const QJSValue& callback)
{
    status(scriptCallback(callback));
}

void NativeBridge::create(const QString& password, const QString& data, const QJSValue& callback)
{
    create(password, data, scriptCallback(callback));
}

void NativeBridge::unlock(const QString& password, const QJSValue& callback)
{
    unlock(password, scriptCallback(callback));
}

void NativeBridge::lock(const QJSValue& callback)
{
    lock(scriptCallback(callback));
}

void NativeBridge::save(const QString& data, const QJSValue& callback)
{
    save(data, scriptCallback(callback));
}

void NativeBridge::changePassword(const QString& current, const QString& next, const QJSValue& callback)
{
    changePassword(current, next, scriptCallback(callback));
}

void NativeBridge::exportTo(const QString& path, const QJSValue& callback)
{
    exportTo(path, scriptCallback(callback));
}

void NativeBridge::importFrom(const QString& path, const QString& password, const QJSValue& callback)
{
    importFrom(path, password, scriptCallback(callback));
}

QString NativeBridge::errorMessage(const QString& failure) const
{
    return lonta::errorMessage(
        failure, [](const QString& key, const QString& fallback) { return lookupText(key, fallback); });
}

QString NativeBridge::errorMessage(const QJSValue& failure) const
{
    return errorMessage(failureText(failure));
}

void NativeBridge::openExternal(const QString& address)
{
    if (!m_services.urlOpener)
        return;
    const QString url
        = address.contains(QStringLiteral("://")) ? address : QStringLiteral("https://") + address;
    m_services.urlOpener->openUrl(url); // a failure is not the user's to handle
}

QString NativeBridge::defaultBackupFileName() const
{
    return QStringLiteral("lonta-") + textOf("settings.backup.fileSlug") + QLatin1Char('-') + todayString()
        + QStringLiteral(".lonta");
}

FileFilter NativeBridge::backupFileFilter() const
{
    return {textOf("settings.backup.fileType"), QStringLiteral("lonta")};
}

std::optional<QString> NativeBridge::writeClipboard(const QString& text)
{
    if (!m_services.clipboard)
        return QStringLiteral("desktop_only");
    return m_services.clipboard->writeText(text);
}

void NativeBridge::clearClipboard()
{
    if (m_services.clipboard)
        m_services.clipboard->clear();
}

void NativeBridge::scheduleClipboardClear(int milliseconds)
{
    m_clipboardClear->stop();
    if (milliseconds > 0)
        m_clipboardClear->start(milliseconds);
}

bool NativeBridge::clipboardClearPending() const
{
    return m_clipboardClear->isActive();
}

void NativeBridge::pickOpenFile(FileDialogService::PathCallback done)
{
    if (!m_services.fileDialogs)
        return done(std::nullopt);
    m_services.fileDialogs->pickOpenFile(backupFileFilter(), std::move(done));
}

void NativeBridge::pickSaveFile(const QString& defaultName, FileDialogService::PathCallback done)
{
    if (!m_services.fileDialogs)
        return done(std::nullopt);
    m_services.fileDialogs->pickSaveFile(defaultName, backupFileFilter(), std::move(done));
}

namespace {
FileDialogService::PathCallback scriptPathCallback(QObject* owner, const QJSValue& callback)
{
    QPointer<QJSEngine> engine = qjsEngine(owner);
    return [engine, callback](std::optional<QString> path) {
        if (!engine || !callback.isCallable())
            return;
        callback.call({path ? QJSValue(*path) : QJSValue(QJSValue::NullValue)});
    };
}
} // namespace

void NativeBridge::pickOpenFile(const QJSValue& callback)
{
    pickOpenFile(scriptPathCallback(this, callback));
}

void NativeBridge::pickSaveFile(const QString& defaultName, const QJSValue& callback)
{
    pickSaveFile(defaultName, scriptPathCallback(this, callback));
}

void NativeBridge::notificationPermissionGranted(std::function<void(bool)> done)
{
    if (!m_services.notifications)
        return done(false);
    m_services.notifications->isPermissionGranted(std::move(done));
}

void NativeBridge::requestNotificationPermission(std::function<void(QString)> done)
{
    if (!m_services.notifications)
        return done(QStringLiteral("denied"));
    m_services.notifications->requestPermission(std::move(done));
}

void NativeBridge::notificationPermissionGranted(const QJSValue& callback)
{
    QPointer<QJSEngine> engine = qjsEngine(this);
    notificationPermissionGranted([engine, callback](bool granted) {
        if (engine && callback.isCallable())
            callback.call({QJSValue(granted)});
    });
}

void NativeBridge::requestNotificationPermission(const QJSValue& callback)
{
    QPointer<QJSEngine> engine = qjsEngine(this);
    requestNotificationPermission([engine, callback](const QString& answer) {
        if (engine && callback.isCallable())
            callback.call({QJSValue(answer)});
    });
}

void NativeBridge::showNotification(const QString& title, const QString& body)
{
    if (m_services.notifications)
        m_services.notifications->show(title, body);
}

void NativeBridge::setTimerSource(TimerSource* timers)
{
    m_timers = timers ? timers : &TimerSource::current();
    m_clipboardClear = m_timers->makeTimer([this] {
        clearClipboard(); // a failed clear is ignored
    });
}

} // namespace lonta
