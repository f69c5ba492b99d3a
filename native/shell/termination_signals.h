#pragma once

#include <QObject>

class QSocketNotifier;

namespace lonta::shell {

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the event loop, so that a
// request to end the process closes the window and runs the normal close path
// (final save, clipboard clear). One instance at a time. Nothing on Windows,
// where a graphical program receives no such signals.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace lonta::shell
