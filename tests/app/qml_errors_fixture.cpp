// Every flow of the real app fails when one of our QML files reports an
// error while it runs (a name that does not resolve, a failed assignment, a
// call on undefined): such a screen usually still draws, so nothing else in
// the flow would notice the missing text or the dead button.

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

QtMessageHandler previousHandler = nullptr;

void failOnQmlErrors(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return;
    if (message.startsWith(QLatin1String("qrc:/qt/qml/Lonta/")))
        ADD_FAILURE() << "QML reported: " << message.toStdString();
}

class QmlErrorsFailTheTest : public ::testing::Environment {
public:
    void SetUp() override { previousHandler = qInstallMessageHandler(failOnQmlErrors); }
    void TearDown() override { qInstallMessageHandler(previousHandler); }
};

[[maybe_unused]] const ::testing::Environment* const installed
    = ::testing::AddGlobalTestEnvironment(new QmlErrorsFailTheTest);

} // namespace
