#pragma once

// A desktop notification service that answers at once, or holds its answer
// until the test releases it.

#include "platform_services.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <vector>

namespace lonta::testing {

class FakeNotifications : public NotificationService {
public:
    void isPermissionGranted(std::function<void(bool)> done) override
    {
        ++asked;
        if (holdAnswers)
            held.push_back(std::move(done));
        else
            done(granted);
    }
    void requestPermission(std::function<void(QString)> done) override
    {
        ++requests;
        done(requestAnswer);
    }
    void show(const QString& title, const QString& body) override { shown.append({title, body}); }

    void releaseHeld()
    {
        auto answers = std::move(held);
        held.clear();
        for (auto& done : answers)
            done(granted);
    }

    bool granted = true;
    bool holdAnswers = false;
    QString requestAnswer = QStringLiteral("granted");
    int asked = 0;
    int requests = 0;
    QList<QPair<QString, QString>> shown;
    std::vector<std::function<void(bool)>> held;
};

} // namespace lonta::testing
