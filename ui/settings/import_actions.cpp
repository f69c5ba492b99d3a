#include "import_actions.h"

#include "secret_text.h"
#include "translator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

namespace lonta {

struct ImportActions::ReadOutcome {
    ImportResult result;
    QString failure; // the error line when the file could not be read at all
};

namespace {

QString countText(const char* key, int count)
{
    return translate(QString::fromLatin1(key), {{QStringLiteral("count"), count}});
}

// Runs work on the shared pool and hands its answer to done on the GUI
// thread, unless owner has gone by then.
template <typename Answer>
void offThread(QObject* owner, std::function<Answer()> work, std::function<void(Answer)> done)
{
    QPointer<QObject> guard(owner);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)]() mutable {
        auto answer = std::make_shared<Answer>(work());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, answer, done = std::move(done)]() mutable {
                if (guard)
                    done(std::move(*answer));
            },
            Qt::QueuedConnection);
    });
}

} // namespace

ImportActions::ImportActions(QObject* parent)
    : QObject(parent)
{
}

ImportActions::~ImportActions() = default;

void ImportActions::setStore(VaultStore* store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &VaultStore::saveStateChanged, this, &ImportActions::onSaveStateChanged);
    emit storeChanged();
}

NativeBridge* ImportActions::bridge() const
{
    return m_bridge ? m_bridge.data() : NativeBridge::instance();
}

void ImportActions::setBridge(NativeBridge* bridge)
{
    if (bridge == m_bridge)
        return;
    m_bridge = bridge;
    emit bridgeChanged();
}

QString ImportActions::fileName() const
{
    return QFileInfo(m_path).fileName();
}

QString ImportActions::formatText() const
{
    if (!m_result)
        return {};
    const QString name = translate(QStringLiteral("import.format.") + importFormatKey(m_result->format));
    return translate(QStringLiteral("import.detected"), {{QStringLiteral("format"), name}});
}

QVariantList ImportActions::countRows() const
{
    QVariantList rows;
    const auto add = [&rows](const char* kind, const char* key, int count) {
        if (count > 0)
            rows.append(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                {QStringLiteral("text"), countText(key, count)}});
    };
    add("login", "import.logins", m_counts.logins);
    add("card", "import.cards", m_counts.cards);
    add("identity", "import.identities", m_counts.identities);
    add("note", "import.notes", m_counts.notes);
    add("folder", "import.folders", m_counts.folders);
    return rows;
}

QString ImportActions::targetText() const
{
    if (!m_result)
        return {};
    if (!m_result->folders.isEmpty())
        return translate(QStringLiteral("import.keepsFolders"));
    return translate(QStringLiteral("import.intoFolder"),
        {{QStringLiteral("folder"), importFolderName(m_result->format)}});
}

QString ImportActions::duplicatesText() const
{
    if (!m_result)
        return {};
    if (m_counts.duplicates == 0)
        return translate(QStringLiteral("import.noDuplicates"));
    return countText("import.duplicates", m_counts.duplicates);
}

void ImportActions::setSkipDuplicates(bool skip)
{
    if (skip == m_options.skipDuplicates)
        return;
    m_options.skipDuplicates = skip;
    recount();
}

bool ImportActions::canImport() const
{
    return m_state == State::Preview && m_result && m_store && m_counts.items() > 0;
}

QString ImportActions::deleteText() const
{
    return translate(QStringLiteral("import.deleteBody"), {{QStringLiteral("file"), fileName()}});
}

void ImportActions::chooseFile()
{
    NativeBridge* native = bridge();
    if (!native || !m_store || m_state == State::Reading || m_state == State::Importing)
        return;
    // Any export file: its content, not its name, says what it is.
    const FileFilter filter{
        translate(QStringLiteral("import.fileType")), QStringLiteral("csv"), {QStringLiteral("json")}};
    QPointer<ImportActions> self(this);
    native->pickOpenFile(filter, [self](std::optional<QString> path) {
        if (self && path && !path->isEmpty())
            self->openFile(*path);
    });
}

void ImportActions::openFile(const QString& path)
{
    if (m_state == State::Reading || m_state == State::Importing)
        return;
    m_result.reset();
    m_errorText.clear();
    m_path = path;
    setState(State::Reading);
    recount();
    const int request = ++m_request;
    QPointer<ImportActions> self(this);
    offThread<ReadOutcome>(
        this, [path] { return readAt(path); },
        [self, request](ReadOutcome outcome) { self->onRead(request, std::move(outcome)); });
}

ImportActions::ReadOutcome ImportActions::readAt(const QString& path)
{
    QFile file(path);
    const auto failed = [](const QString& error) {
        return ReadOutcome{
            {}, translate(QStringLiteral("import.readFailed"), {{QStringLiteral("error"), error}})};
    };
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    if (file.size() > kMaxFileBytes)
        return ReadOutcome{{}, translate(QStringLiteral("import.errors.too_large"))};
    // In pieces, so that a device that reports no size cannot run past the
    // limit; the one allocation of a regular file's size leaves no copies
    // of the content behind in freed memory.
    QByteArray bytes;
    if (!file.isSequential())
        bytes.reserve(file.size());
    char chunk[64 * 1024];
    for (;;) {
        const qint64 read = file.read(chunk, sizeof chunk);
        if (read < 0) {
            wipeBytes(chunk, sizeof chunk);
            wipe(bytes);
            return failed(file.errorString());
        }
        if (read == 0)
            break;
        bytes.append(chunk, read);
        if (bytes.size() > kMaxFileBytes) {
            wipeBytes(chunk, sizeof chunk);
            wipe(bytes);
            return ReadOutcome{{}, translate(QStringLiteral("import.errors.too_large"))};
        }
    }
    wipeBytes(chunk, sizeof chunk);
    ReadOutcome outcome{readImportFile(bytes), {}};
    wipe(bytes);
    return outcome;
}

void ImportActions::onRead(int request, ReadOutcome outcome)
{
    if (request != m_request || m_state != State::Reading)
        return; // cancelled, or another file chosen since
    if (!outcome.failure.isEmpty()) {
        m_errorText = outcome.failure;
        setState(State::Error);
        return;
    }
    if (!outcome.result.ok()) {
        m_errorText = importErrorMessage(outcome.result);
        setState(State::Error);
        return;
    }
    m_result = std::move(outcome.result);
    m_options = {};
    recount();
    setState(State::Preview);
}

void ImportActions::importItems()
{
    if (!canImport())
        return;
    m_counts = countImport(m_store->data(), *m_result, m_options);
    m_store->update(importChange(std::move(*m_result), m_options));
    m_result.reset();
    setState(State::Importing);
    // The offer to delete the export waits for the vault on disk to hold
    // what it held.
    m_store->flush();
    if (m_store->saveState() == VaultStore::SaveState::Saved)
        finishImport();
}

void ImportActions::onSaveStateChanged()
{
    if (m_state != State::Importing || !m_store)
        return;
    switch (m_store->saveState()) {
    case VaultStore::SaveState::Saved:
        finishImport();
        break;
    case VaultStore::SaveState::Error:
        // The store has said why; a file whose items are not safely saved
        // is not offered for deletion.
        m_path.clear();
        recount();
        setState(State::Idle);
        break;
    case VaultStore::SaveState::Saving:
        break;
    }
}

void ImportActions::finishImport()
{
    QString notice = countText("import.done", m_counts.items());
    if (m_options.skipDuplicates && m_counts.duplicates > 0)
        notice += QStringLiteral(" (") + countText("import.skipped", m_counts.duplicates) + u')';
    toast(notice, QStringLiteral("success"));
    setState(State::OfferDelete);
}

void ImportActions::cancel()
{
    switch (m_state) {
    case State::Reading:
    case State::Preview:
    case State::Error:
        ++m_request; // a read still running is forgotten
        m_result.reset();
        m_errorText.clear();
        m_path.clear();
        recount();
        setState(State::Idle);
        break;
    case State::Idle:
    case State::Importing:
    case State::OfferDelete: // answered by keepFile() or deleteFile()
        break;
    }
}

void ImportActions::keepFile()
{
    if (m_state != State::OfferDelete)
        return;
    m_path.clear();
    setState(State::Idle);
}

void ImportActions::deleteFile()
{
    if (m_state != State::OfferDelete)
        return;
    const QString path = std::exchange(m_path, {});
    setState(State::Idle);
    QPointer<ImportActions> self(this);
    offThread<QString>(
        this,
        [path]() -> QString {
            QFile file(path);
            return file.remove() ? QString() : file.errorString();
        },
        [self](QString error) {
            if (error.isEmpty())
                self->toast(translate(QStringLiteral("import.fileDeleted")), QStringLiteral("success"));
            else
                self->toast(
                    translate(QStringLiteral("import.deleteFailed"), {{QStringLiteral("error"), error}}),
                    QStringLiteral("error"));
        });
}

void ImportActions::recount()
{
    m_counts = m_result && m_store ? countImport(m_store->data(), *m_result, m_options) : ImportCounts{};
    emit previewChanged();
}

void ImportActions::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
    emit previewChanged(); // canImport follows the state
}

void ImportActions::toast(const QString& message, const QString& kind)
{
    if (m_store)
        m_store->toast(message, kind);
}

} // namespace lonta
