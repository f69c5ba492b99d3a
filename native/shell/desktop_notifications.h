#pragma once

#include "platform_services.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

#ifndef Q_OS_WIN
#include <QDBusConnection>
class QDBusMessage;
#endif

namespace lonta::shell {

// Desktop notifications. On Linux: the freedesktop notification service on
// the session bus; permission counts as granted when that service answers.
// On Windows: a balloon from the application's notification-area icon, which
// Windows 10 and later show as a toast; permission is always granted there.
class DesktopNotifications : public QObject, public NotificationService {
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject* parent = nullptr);
#ifndef Q_OS_WIN
    // Another connection and service name (tests talk to a fake peer; a peer
    // connection takes an empty service name).
    DesktopNotifications(
        const QDBusConnection& connection, const QString& service, QObject* parent = nullptr);
#endif
    ~DesktopNotifications() override;

    void isPermissionGranted(std::function<void(bool)> done) override;
    void requestPermission(std::function<void(QString)> done) override;
    void show(const QString& title, const QString& body) override;

private:
#ifndef Q_OS_WIN
    QDBusMessage methodCall(const QString& method) const;
    void whenServerAnswers(std::function<void(bool)> done);
    void withCapabilities(std::function<void()> then);
    void notify(const QString& title, const QString& body);

    QDBusConnection m_connection;
    QString m_service;
    std::optional<bool> m_bodyMarkup; // known after the first GetCapabilities
    std::vector<std::function<void()>> m_waiting; // shows waiting for the capabilities
#else
    bool ensureTrayIcon();
    void* m_trayWindow = nullptr; // the HWND the icon was added for, once added
#endif
};

} // namespace lonta::shell
