// Pictures of the vault browser, the item view and the editor, beyond what the page shows as it opens.

#include "app_harness.h"
#include "screenshots.h"

namespace lonta::testing {

void shootVaultViews(Shooter&, AppHarness&, const QString&)
{
}

} // namespace lonta::testing
