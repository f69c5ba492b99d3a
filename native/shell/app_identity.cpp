#include "app_identity.h"

#include <QGuiApplication>
#include <QIcon>

namespace lonta::shell {

void applyIdentity(QGuiApplication& app)
{
    app.setApplicationName(QString::fromLatin1(kProductName));
    app.setApplicationDisplayName(QString::fromLatin1(kProductName));
    app.setApplicationVersion(QString::fromLatin1(kVersion));
    app.setOrganizationName(QString::fromLatin1(kOrganization));
    app.setOrganizationDomain(QString::fromLatin1(kApplicationId));
    app.setDesktopFileName(QString::fromLatin1(kApplicationId));
    app.setWindowIcon(QIcon(QString::fromLatin1(kApplicationIconPath)));
}

} // namespace lonta::shell
