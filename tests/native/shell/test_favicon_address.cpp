#include "network_policy.h"
#include "vault_items.h"

#include <gtest/gtest.h>

namespace lonta::shell {
namespace {

// The address builder and the network policy read one favicon service: what
// the icons ask for is exactly what the policy lets through.
TEST(FaviconAddress, EverySiteIconRequestPassesThePolicy)
{
    for (const char* address : {"https://mail.google.com/", "www.Example.com/login", "münchen.de",
             "http://user:secret@Site.org/x", "localhost:8080"}) {
        const QUrl url = faviconUrl(siteHost(QString::fromUtf8(address)));
        ASSERT_FALSE(url.isEmpty()) << address;
        EXPECT_TRUE(isRequestAllowed(QNetworkAccessManager::GetOperation, url)) << address;
    }
}

} // namespace
} // namespace lonta::shell
