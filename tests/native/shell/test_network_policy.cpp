#include "network_policy.h"

#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

using lonta::shell::isPlausibleHostName;
using lonta::shell::isRequestAllowed;
using lonta::shell::PolicyNetworkAccessManager;
using Operation = QNetworkAccessManager::Operation;

namespace {

struct RequestCase {
    const char* what;
    Operation operation;
    const char* url;
    bool allowed;
};

void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.what << " (" << c.url << ")";
}

class RequestPolicy : public ::testing::TestWithParam<RequestCase> { };

TEST_P(RequestPolicy, DecidesLikeTheTable)
{
    const RequestCase& c = GetParam();
    EXPECT_EQ(isRequestAllowed(c.operation, QUrl(QString::fromUtf8(c.url))), c.allowed);
}

constexpr auto Get = QNetworkAccessManager::GetOperation;

INSTANTIATE_TEST_SUITE_P(Requests, RequestPolicy,
    ::testing::Values(RequestCase{"favicon", Get, "https://icons.duckduckgo.com/ip3/example.com.ico", true},
        RequestCase{
            "favicon, sub-domain", Get, "https://icons.duckduckgo.com/ip3/mail.google.co.uk.ico", true},
        RequestCase{"favicon, single label", Get, "https://icons.duckduckgo.com/ip3/localhost.ico", true},
        RequestCase{
            "favicon, explicit 443", Get, "https://icons.duckduckgo.com:443/ip3/example.com.ico", true},
        RequestCase{
            "favicon, host in capitals", Get, "https://ICONS.duckduckgo.com/ip3/Example.COM.ico", true},
        RequestCase{"data image", Get, "data:image/png;base64,iVBORw0KGgo=", true},
        RequestCase{"embedded image", Get, "qrc:/lonta/app/lonta.svg", true},
        RequestCase{"plain http", Get, "http://icons.duckduckgo.com/ip3/example.com.ico", false},
        RequestCase{"other host", Get, "https://example.com/ip3/example.com.ico", false},
        RequestCase{
            "look-alike host", Get, "https://icons.duckduckgo.com.evil.net/ip3/example.com.ico", false},
        RequestCase{"other path", Get, "https://icons.duckduckgo.com/favicon.ico", false},
        RequestCase{"other folder", Get, "https://icons.duckduckgo.com/ip2/example.com.ico", false},
        RequestCase{"not an icon", Get, "https://icons.duckduckgo.com/ip3/example.com.png", false},
        RequestCase{"no host", Get, "https://icons.duckduckgo.com/ip3/.ico", false},
        RequestCase{"query", Get, "https://icons.duckduckgo.com/ip3/example.com.ico?x=1", false},
        RequestCase{"traversal", Get, "https://icons.duckduckgo.com/ip3/../x/example.com.ico", false},
        RequestCase{
            "encoded traversal", Get, "https://icons.duckduckgo.com/ip3/%2e%2e/example.com.ico", false},
        RequestCase{"encoded slash", Get, "https://icons.duckduckgo.com/ip3/a%2Fb.ico", false},
        RequestCase{"nested path", Get, "https://icons.duckduckgo.com/ip3/a/b.com.ico", false},
        RequestCase{"empty label", Get, "https://icons.duckduckgo.com/ip3/a..b.ico", false},
        RequestCase{"hyphen at label edge", Get, "https://icons.duckduckgo.com/ip3/-a.com.ico", false},
        RequestCase{"user info", Get, "https://user:pw@icons.duckduckgo.com/ip3/example.com.ico", false},
        RequestCase{"other port", Get, "https://icons.duckduckgo.com:8443/ip3/example.com.ico", false},
        RequestCase{"POST", QNetworkAccessManager::PostOperation,
            "https://icons.duckduckgo.com/ip3/example.com.ico", false},
        RequestCase{"HEAD", QNetworkAccessManager::HeadOperation,
            "https://icons.duckduckgo.com/ip3/example.com.ico", false},
        RequestCase{"PUT data", QNetworkAccessManager::PutOperation, "data:text/plain,x", false},
        RequestCase{"ftp", Get, "ftp://icons.duckduckgo.com/ip3/example.com.ico", false},
        RequestCase{"local file", Get, "file:///etc/passwd", false},
        RequestCase{"loopback", Get, "http://127.0.0.1:8080/", false},
        RequestCase{"web socket", Get, "wss://icons.duckduckgo.com/ip3/example.com.ico", false},
        RequestCase{"not a URL", Get, "", false}));

TEST(HostNames, PlausibleOnesOnly)
{
    EXPECT_TRUE(isPlausibleHostName(u"example.com"));
    EXPECT_TRUE(isPlausibleHostName(u"xn--bcher-kva.example"));
    EXPECT_TRUE(isPlausibleHostName(u"192.168.1.1"));
    EXPECT_FALSE(isPlausibleHostName(u""));
    EXPECT_FALSE(isPlausibleHostName(u"example.com."));
    EXPECT_FALSE(isPlausibleHostName(u"exa mple.com"));
    EXPECT_FALSE(isPlausibleHostName(u"bücher.example"));
    EXPECT_FALSE(isPlausibleHostName(QString(64, u'a') + QStringLiteral(".com")));
    EXPECT_TRUE(isPlausibleHostName(QString(63, u'a') + QStringLiteral(".com")));
    QString longHost;
    for (int i = 0; i < 64; ++i)
        longHost += QStringLiteral("abc.");
    longHost += QStringLiteral("com");
    EXPECT_FALSE(isPlausibleHostName(longHost)); // over 253 characters
}

// A refused request must fail without any connection being opened: a server
// on the loopback address sees nobody knock.
TEST(PolicyAccessManager, RefusedRequestFailsWithoutConnecting)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    PolicyNetworkAccessManager manager;

    const QUrl url(QStringLiteral("http://127.0.0.1:%1/ip3/example.com.ico").arg(server.serverPort()));
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QSignalSpy failed(reply, &QNetworkReply::errorOccurred);
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(reply->error(), QNetworkReply::ContentAccessDenied);
    EXPECT_TRUE(reply->readAll().isEmpty());

    QNetworkReply* post = manager.post(QNetworkRequest(url), QByteArrayLiteral("secret"));
    QSignalSpy postFinished(post, &QNetworkReply::finished);
    ASSERT_TRUE(postFinished.wait(2000));
    EXPECT_EQ(post->error(), QNetworkReply::ContentAccessDenied);

    EXPECT_FALSE(server.waitForNewConnection(300));
    EXPECT_FALSE(server.hasPendingConnections());
    delete reply;
    delete post;
}

TEST(PolicyAccessManager, DataUrlsStillLoad)
{
    PolicyNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("data:text/plain,hello"))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(2000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), QByteArrayLiteral("hello"));
    delete reply;
}

TEST(PolicyAccessManager, AllowedRequestsFollowNoRedirectAndCarryNoCookies)
{
    const QNetworkRequest request = PolicyNetworkAccessManager::restricted(
        QNetworkRequest(QUrl("https://icons.duckduckgo.com/ip3/a.com.ico")));
    EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
        int(QNetworkRequest::ManualRedirectPolicy));
    EXPECT_EQ(
        request.attribute(QNetworkRequest::CookieLoadControlAttribute).toInt(), int(QNetworkRequest::Manual));
    EXPECT_EQ(
        request.attribute(QNetworkRequest::CookieSaveControlAttribute).toInt(), int(QNetworkRequest::Manual));
}

} // namespace
