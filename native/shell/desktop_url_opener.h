#pragma once

#include "platform_services.h"

#include <QUrl>

namespace lonta::shell {

// Opens web addresses in the default browser. Only http and https with a
// host are handed on: anything else (file:, custom schemes that start other
// programs) is refused.
class DesktopUrlOpener : public UrlOpenerService {
public:
    bool openUrl(const QString& address) override;

    // The address as it would be opened, or an invalid URL when refused.
    static QUrl openableUrl(const QString& address);
};

} // namespace lonta::shell
