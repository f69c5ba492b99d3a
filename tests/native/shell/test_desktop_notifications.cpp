#include "desktop_notifications.h"
#include "qt_fixture.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>
#include <gtest/gtest.h>

using lonta::shell::DesktopNotifications;

namespace {

// A stand-in for the desktop's notification server.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList capabilities;
    struct Shown {
        QString appName, summary, body;
        QVariantMap hints;
    };
    QList<Shown> shown;

public slots:
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    Q_SCRIPTABLE QStringList GetCapabilities() { return capabilities; }
    Q_SCRIPTABLE uint Notify(const QString& appName, uint, const QString&, const QString& summary,
        const QString& body, const QStringList&, const QVariantMap& hints, int)
    {
        shown.append({appName, summary, body, hints});
        return uint(shown.size());
    }
};

// A private session bus for the test, so nothing reaches the real desktop.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        m_daemon.start(daemon,
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        while (!m_daemon.canReadLine())
            ASSERT_TRUE(m_daemon.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(m_daemon.readLine().trimmed());
        m_client = QDBusConnection::connectToBus(address, QStringLiteral("notifications-client"));
        m_server = QDBusConnection::connectToBus(address, QStringLiteral("notifications-server"));
        ASSERT_TRUE(m_client.isConnected());
        ASSERT_TRUE(m_server.isConnected());
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("notifications-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("notifications-server"));
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    void startServer()
    {
        ASSERT_TRUE(m_server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_fake,
            QDBusConnection::ExportScriptableSlots));
        ASSERT_TRUE(m_server.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    std::unique_ptr<DesktopNotifications> notifications()
    {
        return std::make_unique<DesktopNotifications>(
            m_client, QStringLiteral("org.freedesktop.Notifications"));
    }

    QProcess m_daemon;
    QDBusConnection m_client{QString()};
    QDBusConnection m_server{QString()};
    FakeNotificationServer m_fake;
};

TEST_F(NotificationsTest, PermissionFollowsWhetherTheServerAnswers)
{
    const struct {
        bool serverRuns;
        bool granted;
        const char* requested;
    } cases[] = {
        {false, false, "denied"},
        {true, true, "granted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        if (c.serverRuns)
            startServer();
        auto service = notifications();
        std::optional<bool> granted;
        QString requested;
        service->isPermissionGranted([&](bool answer) { granted = answer; });
        service->requestPermission([&](QString answer) { requested = answer; });
        ASSERT_TRUE(waitUntil([&] { return granted.has_value() && !requested.isEmpty(); }));
        EXPECT_EQ(*granted, c.granted);
        EXPECT_EQ(requested, QString::fromLatin1(c.requested));
    }
}

TEST_F(NotificationsTest, PermissionIsDeniedWithoutABus)
{
    DesktopNotifications service(QDBusConnection(QStringLiteral("no-such-connection")),
        QStringLiteral("org.freedesktop.Notifications"));
    std::optional<bool> granted;
    service.isPermissionGranted([&](bool answer) { granted = answer; });
    ASSERT_TRUE(granted.has_value());
    EXPECT_FALSE(*granted);
    service.show(QStringLiteral("title"), QStringLiteral("body")); // nothing to reach; must not fail
}

struct MarkupCase {
    const char* what;
    QStringList capabilities;
    QString expectedBody;
};

TEST_F(NotificationsTest, ShowsTitleAndBodyAsTyped)
{
    const MarkupCase cases[] = {
        {"plain-text server", {QStringLiteral("body")}, QStringLiteral("<b>Netflix</b> & co due")},
        {"markup server", {QStringLiteral("body"), QStringLiteral("body-markup")},
            QStringLiteral("&lt;b&gt;Netflix&lt;/b&gt; &amp; co due")},
    };
    startServer();
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_fake.capabilities = c.capabilities;
        m_fake.shown.clear();
        auto service = notifications();
        service->show(QStringLiteral("Payment due"), QStringLiteral("<b>Netflix</b> & co due"));
        service->show(QStringLiteral("Second"), QStringLiteral("plain"));
        ASSERT_TRUE(waitUntil([&] { return m_fake.shown.size() == 2; }));
        EXPECT_EQ(m_fake.shown[0].appName, QStringLiteral("Lonta"));
        EXPECT_EQ(m_fake.shown[0].summary, QStringLiteral("Payment due"));
        EXPECT_EQ(m_fake.shown[0].body, c.expectedBody);
        EXPECT_EQ(m_fake.shown[0].hints.value(QStringLiteral("desktop-entry")).toString(),
            QStringLiteral("com.dunmoore.lonta-app"));
        EXPECT_EQ(m_fake.shown[1].summary, QStringLiteral("Second"));
    }
}

} // namespace

#include "test_desktop_notifications.moc"
