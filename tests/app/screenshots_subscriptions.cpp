// Pictures of the subscriptions page, its editor and the calendar, beyond what the page shows as it opens.

#include "app_harness.h"
#include "screenshots.h"

namespace lonta::testing {

void shootSubscriptionViews(Shooter&, AppHarness&, const QString&)
{
}

} // namespace lonta::testing
