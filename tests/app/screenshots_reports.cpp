// Pictures of the dashboard, the security report and the wallet, beyond what the page shows as it opens.

#include "app_harness.h"
#include "screenshots.h"

namespace lonta::testing {

void shootReportViews(Shooter&, AppHarness&, const QString&)
{
}

} // namespace lonta::testing
