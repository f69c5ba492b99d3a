#pragma once

#include "clock.h"
#include "totp.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace lonta {

// The live state of a one-time-code row: the key's code and the seconds left
// in its step, recomputed on the shared clock at once and every second while
// the row is active and the key is acceptable. The timer comes from the
// current TimerSource. The code stays empty until the
// first computation and for a key that cannot be used.
class TotpModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    // The row binds this to its visibility: no timer runs for a hidden row.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY keyChanged)
    Q_PROPERTY(int digits READ digits NOTIFY keyChanged)
    Q_PROPERTY(int period READ period NOTIFY keyChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged) // as copied: no space
    Q_PROPERTY(QString groupedCode READ groupedCode NOTIFY codeChanged)
    Q_PROPERTY(int remaining READ remaining NOTIFY codeChanged)
    Q_PROPERTY(qreal fraction READ fraction NOTIFY codeChanged) // remaining / period
    Q_PROPERTY(bool warning READ warning NOTIFY codeChanged) // the countdown turns red
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY codeChanged) // "12 sn"

public:
    static constexpr int kRefreshMs = 1000;
    static constexpr int kWarningSeconds = 5;

    explicit TotpModel(QObject* parent = nullptr);
    ~TotpModel() override;

    QString key() const { return m_key; }
    void setKey(const QString& key);
    bool active() const { return m_active; }
    void setActive(bool active);

    bool valid() const { return m_params.has_value(); }
    int digits() const { return m_params ? m_params->digits : 0; }
    int period() const { return m_params ? m_params->period : 0; }
    bool running() const { return m_timer->isActive(); }

    QString code() const { return m_code; }
    QString groupedCode() const { return groupTotpCode(m_code); }
    int remaining() const { return m_remaining; }
    qreal fraction() const;
    bool warning() const { return !m_code.isEmpty() && m_remaining <= kWarningSeconds; }
    QString remainingText() const;

    // Computes the code now (the timer does this every second).
    Q_INVOKABLE void refresh();

signals:
    void keyChanged();
    void activeChanged();
    void runningChanged();
    void codeChanged();

private:
    void restart();
    void clearCode();

    QString m_key;
    bool m_active = true;
    std::optional<TotpParams> m_params;
    QString m_code;
    int m_remaining = 0;
    std::unique_ptr<OneShotTimer> m_timer;
};

} // namespace lonta
