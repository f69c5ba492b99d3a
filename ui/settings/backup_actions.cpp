#include "backup_actions.h"

#include "native_bridge.h"
#include "settings_rules.h"
#include "subscription_ops.h"
#include "translator.h"

namespace lonta {

BackupActions::BackupActions(QObject* parent)
    : QObject(parent)
{
}

BackupActions::~BackupActions() = default;

void BackupActions::setStore(VaultStore* store)
{
    if (store == m_store)
        return;
    m_store = store;
    emit storeChanged();
}

NativeBridge* BackupActions::bridge() const
{
    return m_bridge ? m_bridge.data() : NativeBridge::instance();
}

void BackupActions::setBridge(NativeBridge* bridge)
{
    if (bridge == m_bridge)
        return;
    m_bridge = bridge;
    emit bridgeChanged();
}

bool BackupActions::available() const
{
    NativeBridge* native = bridge();
    return native && native->hasNativeBridge();
}

void BackupActions::toastError(const QString& failure)
{
    if (!m_store)
        return;
    NativeBridge* native = bridge();
    m_store->toast(native ? native->errorMessage(failure) : failure, QStringLiteral("error"));
}

void BackupActions::exportBackup()
{
    NativeBridge* native = bridge();
    if (!native || !m_store || m_exporting)
        return;
    QPointer<BackupActions> self(this);
    native->pickSaveFile(native->defaultBackupFileName(), [self](std::optional<QString> path) {
        if (self && path && !path->isEmpty())
            self->exportTo(*path);
    });
}

void BackupActions::exportTo(const QString& path)
{
    NativeBridge* native = bridge();
    if (!native || !m_store || m_exporting)
        return;
    if (!native->hasNativeBridge()) {
        toastError(QStringLiteral("desktop_only"));
        return;
    }
    setExporting(true);
    QPointer<BackupActions> self(this);
    // The backup is a copy of the file: what is still waiting to be saved
    // would be missing from it.
    if (!m_store->flushAndWait(kSaveWaitMs)) {
        // A failed save has said so already.
        if (self && m_store && m_store->saveState() != VaultStore::SaveState::Error)
            toastError(QStringLiteral("backup_failed"));
        if (self)
            setExporting(false);
        return;
    }
    native->exportTo(path, [self](const BridgeResult& result) {
        if (!self)
            return;
        self->setExporting(false);
        if (!self->m_store)
            return;
        if (result.ok)
            self->m_store->toast(
                translate(QStringLiteral("settings.backup.exported")), QStringLiteral("success"));
        else
            self->toastError(result.error);
    });
}

void BackupActions::chooseRestoreFile()
{
    NativeBridge* native = bridge();
    if (!native || !m_store)
        return;
    QPointer<BackupActions> self(this);
    native->pickOpenFile([self](std::optional<QString> path) {
        if (self && path && !path->isEmpty())
            self->openRestore(*path);
    });
}

void BackupActions::openRestore(const QString& path)
{
    setRestoreError({});
    setRestorePath(path);
}

void BackupActions::restore(const QString& password)
{
    NativeBridge* native = bridge();
    if (!native || !m_store || m_restoring || m_store->isRestoring() || m_restorePath.isEmpty()
        || password.isEmpty())
        return;
    setRestoring(true);
    setRestoreError({});
    // The store writes what is pending first and keeps every later change for
    // the restored document, so nothing of the old vault lands over the backup.
    const int request = ++m_restoreRequest;
    QPointer<BackupActions> self(this);
    QPointer<VaultStore> store(m_store.data());
    m_store->restore(m_restorePath, password, [self, store, request](const BridgeResult& result) {
        if (!self || request != self->m_restoreRequest)
            return;
        self->setRestoring(false);
        if (!result.ok) {
            NativeBridge* native = self->bridge();
            self->setRestoreError(native ? native->errorMessage(result.error) : result.error);
            return;
        }
        self->setRestorePath({});
        if (store) {
            // Payments that fell due while the backup sat on the shelf, saved
            // as any change is (nothing is saved when none did).
            store->update([](const VaultDocument& document) { return rollOverDocument(document); });
            store->toast(translate(QStringLiteral("settings.backup.restored")), QStringLiteral("success"));
        }
        emit self->restored();
    });
}

void BackupActions::cancelRestore()
{
    // A restore on its way finishes in the vault whatever the dialog does,
    // so its answer still puts the restored document in place.
    setRestoreError({});
    setRestorePath({});
}

void BackupActions::clearPaymentHistory()
{
    if (m_store)
        m_store->update([](const VaultDocument& document) { return lonta::clearPaymentHistory(document); });
}

void BackupActions::setExporting(bool exporting)
{
    if (exporting == m_exporting)
        return;
    m_exporting = exporting;
    emit exportingChanged();
}

void BackupActions::setRestorePath(const QString& path)
{
    if (path == m_restorePath)
        return;
    m_restorePath = path;
    emit restorePathChanged();
}

void BackupActions::setRestoring(bool restoring)
{
    if (restoring == m_restoring)
        return;
    m_restoring = restoring;
    emit restoringChanged();
}

void BackupActions::setRestoreError(const QString& error)
{
    if (error == m_restoreError)
        return;
    m_restoreError = error;
    emit restoreErrorChanged();
}

} // namespace lonta
