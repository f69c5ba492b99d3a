#include "desktop_url_opener.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

using lonta::shell::DesktopUrlOpener;

namespace {

struct AddressCase {
    const char* address;
    bool opened;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.address;
}

class UrlOpenerPolicy : public ::testing::TestWithParam<AddressCase> { };

TEST_P(UrlOpenerPolicy, OpensWebAddressesOnly)
{
    const AddressCase& c = GetParam();
    EXPECT_EQ(DesktopUrlOpener::openableUrl(QString::fromUtf8(c.address)).isValid(), c.opened);
}

INSTANTIATE_TEST_SUITE_P(Addresses, UrlOpenerPolicy,
    ::testing::Values(AddressCase{"https://example.com/account", true},
        AddressCase{"http://example.com", true}, AddressCase{"  https://example.com  ", true},
        AddressCase{"HTTPS://Example.com/a?b=c#d", true}, AddressCase{"file:///etc/passwd", false},
        AddressCase{"javascript:alert(1)", false}, AddressCase{"mailto:someone@example.com", false},
        AddressCase{"ms-settings:privacy", false}, AddressCase{"smb://server/share", false},
        AddressCase{"https://", false}, AddressCase{"example.com", false}, AddressCase{"", false}));

// Receives what would have gone to the browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

TEST(DesktopUrlOpener, HandsWebAddressesToTheDesktop)
{
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    DesktopUrlOpener opener;
    EXPECT_TRUE(opener.openUrl(QStringLiteral("https://example.com/login")));
    EXPECT_FALSE(opener.openUrl(QStringLiteral("file:///etc/passwd")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.first(), QUrl(QStringLiteral("https://example.com/login")));
}

} // namespace

#include "test_desktop_url_opener.moc"
