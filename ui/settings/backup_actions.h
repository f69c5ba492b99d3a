#pragma once

#include "native_bridge.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The backup section's actions, which act at once: export an encrypted
// backup, restore one (the restore dialog shows while a chosen file awaits its
// password), and clear the payment history.
class BackupActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The bridge to the vault and the file dialogs; the installed one unless set.
    Q_PROPERTY(lonta::NativeBridge* bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)
    // Export and restore need the desktop app.
    Q_PROPERTY(bool available READ available NOTIFY bridgeChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    // The chosen backup awaiting its password; empty while no restore is asked.
    Q_PROPERTY(QString restorePath READ restorePath NOTIFY restorePathChanged)
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)
    Q_PROPERTY(QString restoreError READ restoreError NOTIFY restoreErrorChanged)

public:
    // Long enough for a slow disk; a save that takes longer fails the export.
    static constexpr int kSaveWaitMs = 15000;

    explicit BackupActions(QObject* parent = nullptr);
    ~BackupActions() override;

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);
    NativeBridge* bridge() const;
    void setBridge(NativeBridge* bridge);
    bool available() const;
    bool exporting() const { return m_exporting; }
    QString restorePath() const { return m_restorePath; }
    bool restoring() const { return m_restoring; }
    QString restoreError() const { return m_restoreError; }

    // The save dialog with the proposed name, then exportTo() with the path.
    Q_INVOKABLE void exportBackup();
    // Writes any pending change and waits for it, so the backup holds what
    // the screen shows, then has the vault copied to `path`.
    Q_INVOKABLE void exportTo(const QString& path);

    // The open dialog; a chosen file opens the restore dialog.
    Q_INVOKABLE void chooseRestoreFile();
    Q_INVOKABLE void openRestore(const QString& path);
    // Restores the chosen backup with its master password. On success the
    // restored document is in place (rolled over and saved if anything was
    // overdue), the dialog closes and restored() is emitted; on failure the
    // error line says why and the open document stays as it was.
    Q_INVOKABLE void restore(const QString& password);
    Q_INVOKABLE void cancelRestore();

    // One change that empties every subscription's payments.
    Q_INVOKABLE void clearPaymentHistory();

signals:
    void storeChanged();
    void bridgeChanged();
    void exportingChanged();
    void restorePathChanged();
    void restoringChanged();
    void restoreErrorChanged();
    void restored();

private:
    void toastError(const QString& failure);
    void setExporting(bool exporting);
    void setRestorePath(const QString& path);
    void setRestoring(bool restoring);
    void setRestoreError(const QString& error);

    QPointer<VaultStore> m_store;
    QPointer<NativeBridge> m_bridge;
    bool m_exporting = false;
    QString m_restorePath;
    bool m_restoring = false;
    QString m_restoreError;
    int m_restoreRequest = 0;
};

} // namespace lonta
