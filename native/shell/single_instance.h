#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;
class QLocalSocket;

namespace lonta::shell {

inline constexpr auto kLockFileName = "vault.lonta.lock";

// One running copy per vault: a lock file beside the vault file while the app
// runs. A later start finds the lock taken, asks the running copy to show its
// window over a local socket, and ends. A lock left by a copy that crashed is
// taken over (its process no longer runs).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Primary, // this copy runs (holding the lock, unless it could not be made)
        OtherShown, // another copy runs and was asked to show its window
        OtherSilent, // another copy holds the lock and did not answer
    };

    explicit SingleInstance(QString vaultFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    Outcome start();
    // Starts answering later starts; call once the window exists.
    bool listen();

    bool holdsLock() const;
    QString lockFilePath() const;
    // Why the lock could not be taken or the other copy not reached.
    QString problem() const { return m_problem; }

    // How long a later start keeps trying to reach the running copy.
    void setContactTimeout(int milliseconds) { m_contactTimeoutMs = milliseconds; }

    // Per user and per vault folder.
    static QString serverName(const QString& vaultFolder);

signals:
    void activationRequested();

private:
    bool askRunningCopyToShow();
    void answer(QLocalSocket* socket);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QString m_problem;
    int m_contactTimeoutMs = 5000;
};

} // namespace lonta::shell
