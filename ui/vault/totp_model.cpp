#include "totp_model.h"

namespace lonta {

TotpModel::TotpModel(QObject* parent)
    : QObject(parent)
    , m_timer(TimerSource::current().makeTimer([this] {
        // One-shot timers: the next tick is asked for before computing, so a
        // slow computation does not stretch the second.
        m_timer->start(kRefreshMs);
        refresh();
    }))
{
}

TotpModel::~TotpModel() = default;

void TotpModel::setKey(const QString& key)
{
    if (m_key == key)
        return;
    m_key = key;
    m_params = parseTotpKey(key);
    emit keyChanged();
    restart();
}

void TotpModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    restart();
}

qreal TotpModel::fraction() const
{
    const int p = period();
    return p > 0 ? qreal(m_remaining) / p : 0;
}

QString TotpModel::remainingText() const
{
    return QStringLiteral("%1 sn").arg(m_remaining);
}

void TotpModel::refresh()
{
    if (!m_params)
        return;
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    const QString code = totpCode(*m_params, now);
    const int remaining = totpSecondsRemaining(m_params->period, now);
    if (code == m_code && remaining == m_remaining)
        return;
    m_code = code;
    m_remaining = remaining;
    emit codeChanged();
}

void TotpModel::restart()
{
    const bool wasRunning = m_timer->isActive();
    m_timer->stop();
    // A new key never shows the old key's code, not even for a moment.
    clearCode();
    if (m_active && m_params) {
        refresh();
        m_timer->start(kRefreshMs);
    }
    if (wasRunning != m_timer->isActive())
        emit runningChanged();
}

void TotpModel::clearCode()
{
    if (m_code.isEmpty() && m_remaining == 0)
        return;
    m_code.clear();
    m_remaining = 0;
    emit codeChanged();
}

} // namespace lonta
