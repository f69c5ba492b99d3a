#pragma once

#include "native_bridge.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The change-password dialog's state: three fields, the running mark and the
// error line. The vault is re-encrypted by the native side; the document is
// not touched.
class PasswordChange : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY fieldsChanged)
    Q_PROPERTY(QString next READ next WRITE setNext NOTIFY fieldsChanged)
    Q_PROPERTY(QString repeat READ repeat WRITE setRepeat NOTIFY fieldsChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    // The bridge that changes the password; the installed one unless set.
    Q_PROPERTY(lonta::NativeBridge* bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)

public:
    explicit PasswordChange(QObject* parent = nullptr);
    ~PasswordChange() override;

    QString current() const { return m_current; }
    void setCurrent(const QString& value);
    QString next() const { return m_next; }
    void setNext(const QString& value);
    QString repeat() const { return m_repeat; }
    void setRepeat(const QString& value);
    bool running() const { return m_running; }
    QString error() const { return m_error; }
    // Not running, and the current and the new field are filled.
    bool canSubmit() const { return !m_running && !m_current.isEmpty() && !m_next.isEmpty(); }
    NativeBridge* bridge() const;
    void setBridge(NativeBridge* bridge);

    // The length (in code points) and match checks, then the native call.
    // On success emits changed() and empties everything; on failure the error
    // line holds the message and the fields stay.
    Q_INVOKABLE void submit();
    // Empties the fields and the error: the dialog closes.
    Q_INVOKABLE void reset();

signals:
    void fieldsChanged();
    void runningChanged();
    void errorChanged();
    void canSubmitChanged();
    void bridgeChanged();
    void changed();

private:
    void setRunning(bool running);
    void setError(const QString& error);

    QString m_current;
    QString m_next;
    QString m_repeat;
    bool m_running = false;
    bool m_lastCanSubmit = false;
    QString m_error;
    QPointer<NativeBridge> m_bridge;
    int m_request = 0;
};

} // namespace lonta
