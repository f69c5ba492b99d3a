#pragma once

#include "native_bridge.h"
#include "password_import.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace lonta {

// Bringing in another app's export from the backup section: pick the file,
// read it off the GUI thread, show what it would add, add it in one change,
// then offer to delete the file, which holds every password in the clear.
// The file's content lives only between the read and the end of the preview.
class ImportActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The bridge to the file dialogs; the installed one unless set.
    Q_PROPERTY(lonta::NativeBridge* bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString filePath READ filePath NOTIFY stateChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY stateChanged)
    // Why the chosen file cannot be imported (state Error).
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The preview, in the current language.
    Q_PROPERTY(QString formatText READ formatText NOTIFY previewChanged)
    // What would be added, one row per kind present: { kind, text } with kind
    // "login", "card", "identity", "note" or "folder".
    Q_PROPERTY(QVariantList countRows READ countRows NOTIFY previewChanged)
    Q_PROPERTY(QString targetText READ targetText NOTIFY previewChanged)
    Q_PROPERTY(int duplicates READ duplicates NOTIFY previewChanged)
    Q_PROPERTY(QString duplicatesText READ duplicatesText NOTIFY previewChanged)
    Q_PROPERTY(bool skipDuplicates READ skipDuplicates WRITE setSkipDuplicates NOTIFY previewChanged)
    Q_PROPERTY(bool canImport READ canImport NOTIFY previewChanged)
    // The question after an import, naming the file.
    Q_PROPERTY(QString deleteText READ deleteText NOTIFY stateChanged)

public:
    enum class State {
        Idle,
        Reading, // the chosen file is being read and parsed
        Preview, // what the file would add, awaiting Import or Cancel
        Error, // the file cannot be imported; nothing changed
        Importing, // the change is made and on its way to the disk
        OfferDelete, // saved: delete the export file?
    };
    Q_ENUM(State)

    // Exports run to a few megabytes; anything far larger is not one.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    explicit ImportActions(QObject* parent = nullptr);
    ~ImportActions() override;

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);
    NativeBridge* bridge() const;
    void setBridge(NativeBridge* bridge);

    State state() const { return m_state; }
    QString filePath() const { return m_path; }
    QString fileName() const;
    QString errorText() const { return m_errorText; }
    QString formatText() const;
    QVariantList countRows() const;
    QString targetText() const;
    int duplicates() const { return m_counts.duplicates; }
    QString duplicatesText() const;
    bool skipDuplicates() const { return m_options.skipDuplicates; }
    void setSkipDuplicates(bool skip);
    bool canImport() const;
    QString deleteText() const;
    // What the import would add with the present choice.
    ImportCounts counts() const { return m_counts; }

    // The open dialog; a chosen file is read as openFile() does.
    Q_INVOKABLE void chooseFile();
    // Reads the file on a worker thread, then shows the preview or the error.
    Q_INVOKABLE void openFile(const QString& path);
    // Adds what the preview shows as one change, then offers to delete the
    // file once the vault has saved it.
    Q_INVOKABLE void importItems();
    // Closes the preview or the error, or forgets a read under way; later
    // states are not the preview's to end.
    Q_INVOKABLE void cancel();
    // The answer to the offer; deleting runs on a worker thread and ends in
    // a notice.
    Q_INVOKABLE void deleteFile();
    Q_INVOKABLE void keepFile();

signals:
    void storeChanged();
    void bridgeChanged();
    void stateChanged();
    void previewChanged();

private:
    struct ReadOutcome;
    static ReadOutcome readAt(const QString& path);
    void onRead(int request, ReadOutcome outcome);
    void onSaveStateChanged();
    void finishImport();
    void recount();
    void setState(State state);
    void toast(const QString& message, const QString& kind);

    QPointer<VaultStore> m_store;
    QPointer<NativeBridge> m_bridge;
    State m_state = State::Idle;
    QString m_path;
    QString m_errorText;
    std::optional<ImportResult> m_result;
    ImportOptions m_options;
    ImportCounts m_counts;
    int m_request = 0;
};

} // namespace lonta
