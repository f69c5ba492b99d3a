#include "desktop_url_opener.h"

#include <QDesktopServices>

namespace lonta::shell {

QUrl DesktopUrlOpener::openableUrl(const QString& address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return {};
    return url;
}

bool DesktopUrlOpener::openUrl(const QString& address)
{
    const QUrl url = openableUrl(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace lonta::shell
