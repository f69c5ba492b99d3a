// Every flow of the real app fails when one of our QML files reports an
// error while it runs (a name that does not resolve, a failed assignment, a
// call on undefined): such a screen usually still draws, so nothing else in
// the flow would notice the missing text or the dead button.

#include <QRegularExpression>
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
    // Faults of our code, not of the world around it (an icon host that
    // cannot be reached offline is not one).
    static const QRegularExpression fault(
        QStringLiteral("\\w*Error:|Unable to assign|Cannot assign|Cannot read property|is not a function|is "
                       "not defined|Binding loop"));
    if (message.startsWith(QLatin1String("qrc:/qt/qml/Lonta/")) && fault.match(message).hasMatch())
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
