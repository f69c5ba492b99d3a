#pragma once

#include "favicon_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlNetworkAccessManagerFactory>

namespace lonta::shell {

// Whether the network policy lets this request through. Allowed are an
// HTTPS GET of "/ip3/<host>.ico" on the favicon host (favicon_service.h;
// default port, no user info, no query), and the local schemes data: and
// qrc:, which never reach the network.
bool isRequestAllowed(QNetworkAccessManager::Operation operation, const QUrl& url);

// A plain DNS host name: dot-separated labels of letters, digits and inner
// hyphens, as the favicon path carries it.
bool isPlausibleHostName(QStringView host);

// Answers every refused request with this reply: finished, with
// ContentAccessDenied, and no connection made.
class RefusedNetworkReply : public QNetworkReply {
    Q_OBJECT
public:
    RefusedNetworkReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
        QObject* parent = nullptr);
    void abort() override { }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

// The engine's only access manager. Allowed favicon requests follow no
// redirect (a redirect could lead anywhere) and carry no cookies.
class PolicyNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    // The request as it is sent when allowed.
    static QNetworkRequest restricted(QNetworkRequest request);

protected:
    QNetworkReply* createRequest(
        Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;
};

class PolicyNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};

} // namespace lonta::shell
