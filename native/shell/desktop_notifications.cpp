#include "desktop_notifications.h"

#include "app_identity.h"

#ifndef Q_OS_WIN
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>
#else
#include <QGuiApplication>
#include <QWindow>
#include <shellapi.h>
#include <windows.h>
#endif

namespace lonta::shell {

#ifndef Q_OS_WIN

namespace {

constexpr auto kPath = "/org/freedesktop/Notifications";
constexpr auto kInterface = "org.freedesktop.Notifications";

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : DesktopNotifications(QDBusConnection::sessionBus(), QString::fromLatin1(kInterface), parent)
{
}

DesktopNotifications::DesktopNotifications(
    const QDBusConnection& connection, const QString& service, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_service(service)
{
}

DesktopNotifications::~DesktopNotifications() = default;

QDBusMessage DesktopNotifications::methodCall(const QString& method) const
{
    return QDBusMessage::createMethodCall(
        m_service, QString::fromLatin1(kPath), QString::fromLatin1(kInterface), method);
}

void DesktopNotifications::whenServerAnswers(std::function<void(bool)> done)
{
    if (!m_connection.isConnected()) {
        done(false);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(
        m_connection.asyncCall(methodCall(QStringLiteral("GetServerInformation"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [done = std::move(done)](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            done(!w->isError());
        });
}

void DesktopNotifications::isPermissionGranted(std::function<void(bool)> done)
{
    whenServerAnswers(std::move(done));
}

void DesktopNotifications::requestPermission(std::function<void(QString)> done)
{
    whenServerAnswers([done = std::move(done)](bool answered) {
        done(answered ? QStringLiteral("granted") : QStringLiteral("denied"));
    });
}

void DesktopNotifications::withCapabilities(std::function<void()> then)
{
    if (m_bodyMarkup.has_value()) {
        then();
        return;
    }
    m_waiting.push_back(std::move(then));
    if (m_waiting.size() > 1)
        return; // a GetCapabilities call is already out
    auto* watcher = new QDBusPendingCallWatcher(
        m_connection.asyncCall(methodCall(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        m_bodyMarkup = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
        auto waiting = std::exchange(m_waiting, {});
        for (auto& then : waiting)
            then();
    });
}

void DesktopNotifications::show(const QString& title, const QString& body)
{
    if (!m_connection.isConnected())
        return;
    withCapabilities([this, title, body] { notify(title, body); });
}

void DesktopNotifications::notify(const QString& title, const QString& body)
{
    // Names typed by the user end up in the body: where the server reads
    // markup, they must show as typed rather than as markup.
    const QString shownBody = m_bodyMarkup.value_or(false) ? body.toHtmlEscaped() : body;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kApplicationId));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    call << QString::fromLatin1(kProductName) << uint(0) << QString::fromLatin1(kApplicationId) << title
         << shownBody << QStringList() << hints << int(-1);
    // Nothing waits for the id; a failure to show is not reported to the interface.
    m_connection.asyncCall(call);
}

#else // Q_OS_WIN

namespace {

constexpr UINT kTrayIconId = 1;

HWND mainWindowHandle()
{
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->isVisible())
            return reinterpret_cast<HWND>(window->winId());
    }
    return windows.isEmpty() ? nullptr : reinterpret_cast<HWND>(windows.first()->winId());
}

template <size_t N> void copyText(wchar_t (&target)[N], const QString& text)
{
    const int written = text.left(int(N) - 1).toWCharArray(target);
    target[written] = L'\0';
}

NOTIFYICONDATAW baseIconData(HWND window)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = kTrayIconId;
    return data;
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent)
{
}

DesktopNotifications::~DesktopNotifications()
{
    // The window may be gone by now: the icon belongs to the one it was added for.
    if (m_trayWindow) {
        NOTIFYICONDATAW data = baseIconData(static_cast<HWND>(m_trayWindow));
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
}

bool DesktopNotifications::ensureTrayIcon()
{
    if (m_trayWindow)
        return true;
    HWND window = mainWindowHandle();
    if (!window)
        return false;
    NOTIFYICONDATAW data = baseIconData(window);
    data.uFlags = NIF_ICON | NIF_TIP;
    // The executable's icon resource (lonta.rc), else the stock one.
    data.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    if (!data.hIcon)
        data.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    copyText(data.szTip, QString::fromLatin1(kProductName));
    if (Shell_NotifyIconW(NIM_ADD, &data) == FALSE)
        return false;
    m_trayWindow = window;
    return true;
}

void DesktopNotifications::isPermissionGranted(std::function<void(bool)> done)
{
    done(true);
}

void DesktopNotifications::requestPermission(std::function<void(QString)> done)
{
    done(QStringLiteral("granted"));
}

void DesktopNotifications::show(const QString& title, const QString& body)
{
    if (!ensureTrayIcon())
        return;
    NOTIFYICONDATAW data = baseIconData(static_cast<HWND>(m_trayWindow));
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO | NIIF_RESPECT_QUIET_TIME;
    copyText(data.szInfoTitle, title);
    copyText(data.szInfo, body);
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

#endif

} // namespace lonta::shell
