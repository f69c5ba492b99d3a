// The desktop pairs a window with its entry (and so its icon) by name: the
// Wayland app id is the desktop file name, the X11 window class is the
// application name. Both come from the app's identity and must match the data
// that is installed.
#include "app_identity.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The unlocalised value of a key of the entry; localised keys ("Name[tr]") differ before the "=".
QString desktopValue(const QString& entry, const QString& key)
{
    const QString prefix = key + QLatin1Char('=');
    const QStringList lines = entry.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

} // namespace

TEST(DesktopIdentity, WindowNamesAreTheDesktopEntrysNames)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char program[] = "lonta";
    char* argv[] = {program, nullptr};
    QGuiApplication app(argc, argv);
    lonta::shell::applyIdentity(app);

    const QString id = QGuiApplication::desktopFileName();
    QFile file(QStringLiteral(LONTA_PACKAGING_DIR "/%1.desktop").arg(id));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no desktop entry named after " << id.toStdString();
    const QString entry = QString::fromUtf8(file.readAll());

    EXPECT_EQ(desktopValue(entry, QStringLiteral("StartupWMClass")).toStdString(),
        QGuiApplication::applicationName().toStdString());
    EXPECT_EQ(desktopValue(entry, QStringLiteral("Icon")).toStdString(), id.toStdString());
    EXPECT_EQ(desktopValue(entry, QStringLiteral("Name")).toStdString(),
        QGuiApplication::applicationDisplayName().toStdString());
    EXPECT_TRUE(QFile::exists(QStringLiteral(LONTA_PACKAGING_DIR "/%1.metainfo.xml").arg(id)));
}
