// Pictures of the search palette and the settings, beyond what the page shows as it opens.

#include "app_harness.h"
#include "screenshots.h"

namespace lonta::testing {

void shootSettingsViews(Shooter&, AppHarness&, const QString&)
{
}

} // namespace lonta::testing
