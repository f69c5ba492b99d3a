#include "network_policy.h"

#include <QMetaObject>
#include <QTimer>

namespace lonta::shell {

namespace {

constexpr int kMaxHostLength = 253;
constexpr int kMaxLabelLength = 63;

bool isLabelChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
}

bool isFaviconUrl(const QUrl& url)
{
    if (url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty() || url.hasQuery())
        return false;
    if (url.host(QUrl::FullyEncoded) != QLatin1String(kFaviconHost))
        return false;
    if (url.port() != -1 && url.port() != 443)
        return false;
    // The encoded form, so that escapes such as %2F or %2E%2E stay visible.
    const QString path = url.path(QUrl::FullyEncoded);
    const QLatin1String prefix(kFaviconPathPrefix);
    const QLatin1String suffix(kFaviconPathSuffix);
    if (!path.startsWith(prefix) || !path.endsWith(suffix))
        return false;
    const QStringView host
        = QStringView(path).sliced(prefix.size(), path.size() - prefix.size() - suffix.size());
    return isPlausibleHostName(host);
}

} // namespace

bool isPlausibleHostName(QStringView host)
{
    if (host.isEmpty() || host.size() > kMaxHostLength)
        return false;
    qsizetype labelStart = 0;
    for (qsizetype i = 0; i <= host.size(); ++i) {
        if (i < host.size() && host[i] != u'.') {
            if (!isLabelChar(host[i]))
                return false;
            continue;
        }
        const QStringView label = host.sliced(labelStart, i - labelStart);
        if (label.isEmpty() || label.size() > kMaxLabelLength || label.front() == u'-'
            || label.back() == u'-')
            return false;
        labelStart = i + 1;
    }
    return true;
}

bool isRequestAllowed(QNetworkAccessManager::Operation operation, const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("qrc"))
        return operation == QNetworkAccessManager::GetOperation;
    return operation == QNetworkAccessManager::GetOperation && isFaviconUrl(url);
}

RefusedNetworkReply::RefusedNetworkReply(
    QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QObject* parent)
    : QNetworkReply(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    open(QIODevice::ReadOnly);
    setError(QNetworkReply::ContentAccessDenied, QStringLiteral("Blocked by the network policy"));
    setFinished(true);
    // Callers connect after the reply is returned: signal on the next turn.
    QTimer::singleShot(0, this, [this] {
        emit errorOccurred(QNetworkReply::ContentAccessDenied);
        emit finished();
    });
}

QNetworkRequest PolicyNetworkAccessManager::restricted(QNetworkRequest request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    return request;
}

QNetworkReply* PolicyNetworkAccessManager::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* outgoingData)
{
    if (!isRequestAllowed(operation, request.url()))
        return new RefusedNetworkReply(operation, request, this);
    return QNetworkAccessManager::createRequest(operation, restricted(request), outgoingData);
}

QNetworkAccessManager* PolicyNetworkAccessManagerFactory::create(QObject* parent)
{
    return new PolicyNetworkAccessManager(parent);
}

} // namespace lonta::shell
