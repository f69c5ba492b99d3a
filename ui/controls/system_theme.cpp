#include "system_theme.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSettings>
#include <QVariant>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace lonta {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
// Long enough for a running portal, short enough not to hold up the first frame.
constexpr int kPortalTimeoutMs = 400;

// Read wraps the value in one more variant than ReadOne does.
QVariant unwrap(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// The portal's colour scheme: 0 no preference, 1 prefer dark, 2 prefer light.
bool schemeIsDark(const QVariant& value)
{
    return unwrap(value).toUInt() == 1;
}

} // namespace

#ifdef Q_OS_WIN
class SystemTheme::NativeFilter : public QAbstractNativeEventFilter {
public:
    explicit NativeFilter(SystemTheme* owner)
        : m_owner(owner)
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam
            && QString::fromWCharArray(reinterpret_cast<const wchar_t*>(msg->lParam))
                == QLatin1String("ImmersiveColorSet"))
            m_owner->readWindowsPreference();
        return false;
    }

private:
    SystemTheme* m_owner;
};
#else
class SystemTheme::NativeFilter { };
#endif

SystemTheme::SystemTheme(QObject* parent)
    : QObject(parent)
{
#ifdef Q_OS_WIN
    readWindowsPreference();
    if (auto* app = QCoreApplication::instance()) {
        m_filter = new NativeFilter(this);
        app->installNativeEventFilter(m_filter);
    }
#elif defined(Q_OS_LINUX)
    readPortal();
    auto bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
            SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
#endif
}

SystemTheme::~SystemTheme()
{
#ifdef Q_OS_WIN
    if (m_filter) {
        if (auto* app = QCoreApplication::instance())
            app->removeNativeEventFilter(m_filter);
        delete m_filter;
    }
#endif
}

void SystemTheme::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit prefersDarkChanged(dark);
}

void SystemTheme::readPortal()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto call = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kPortalInterface, QStringLiteral("ReadOne"));
    call << kAppearance << kColorScheme;
    QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // Portals older than version 2 only have Read.
        call = QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kPortalInterface, QStringLiteral("Read"));
        call << kAppearance << kColorScheme;
        reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    }
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        setDark(schemeIsDark(reply.arguments().constFirst()));
}

void SystemTheme::onPortalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == kAppearance && key == kColorScheme)
        setDark(schemeIsDark(value.variant()));
}

void SystemTheme::readWindowsPreference()
{
#ifdef Q_OS_WIN
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    setDark(personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0);
#endif
}

} // namespace lonta
