#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace lonta::shell {

namespace {

const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShownAnswer = QByteArrayLiteral("shown\n");
constexpr qint64 kMaxRequestBytes = 64;

} // namespace

SingleInstance::SingleInstance(QString vaultFolder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(vaultFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::lockFilePath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(kLockFileName));
}

bool SingleInstance::holdsLock() const
{
    return m_lock && m_lock->isLocked();
}

QString SingleInstance::serverName(const QString& vaultFolder)
{
    const QByteArray key = QDir::cleanPath(QDir(vaultFolder).absolutePath()).toUtf8();
    return QStringLiteral("lonta-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstance::Outcome SingleInstance::start()
{
    if (!QDir().mkpath(m_folder)) {
        m_problem = QStringLiteral("Could not create the folder %1").arg(QDir::toNativeSeparators(m_folder));
        return Outcome::Primary;
    }
#ifndef Q_OS_WIN
    // The vault folder is the user's alone from the start, as the vault code
    // keeps it; Windows profiles are user-only already.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Only a lock whose process has gone counts as stale, however old it is.
    m_lock->setStaleLockTime(0);

    const QDeadlineTimer deadline(m_contactTimeoutMs);
    for (;;) {
        if (m_lock->tryLock(0))
            return Outcome::Primary;
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_problem = QStringLiteral("Could not create the lock file %1")
                            .arg(QDir::toNativeSeparators(lockFilePath()));
            m_lock.reset();
            return Outcome::Primary;
        }
        // The running copy may still be starting: keep trying for a while.
        if (askRunningCopyToShow())
            return Outcome::OtherShown;
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    m_problem = QStringLiteral("Lonta is already running for this vault, but it did not answer. "
                               "Close it, or wait until it has finished, and start Lonta again.");
    return Outcome::OtherSilent;
}

bool SingleInstance::askRunningCopyToShow()
{
    QLocalSocket socket;
    socket.connectToServer(serverName(m_folder));
    if (!socket.waitForConnected(500))
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(1000))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(2000))
            return false;
    }
    return socket.readLine(kMaxRequestBytes) == kShownAnswer;
}

bool SingleInstance::listen()
{
    if (!holdsLock())
        return false;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }
    const QString name = serverName(m_folder);
    if (m_server->listen(name))
        return true;
    // A socket left by a copy that crashed: we hold the lock, so it is not in use.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void SingleInstance::answer(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            socket->abort();
        return;
    }
    const QByteArray request = socket->readLine(kMaxRequestBytes);
    if (request == kShowRequest) {
        socket->write(kShownAnswer);
        socket->flush();
        emit activationRequested();
    }
    socket->disconnectFromServer();
}

} // namespace lonta::shell
