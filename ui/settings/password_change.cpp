#include "password_change.h"

#include "native_bridge.h"
#include "settings_rules.h"
#include "translator.h"

namespace lonta {

PasswordChange::PasswordChange(QObject* parent)
    : QObject(parent)
{
    const auto follow = [this] {
        if (canSubmit() != m_lastCanSubmit) {
            m_lastCanSubmit = canSubmit();
            emit canSubmitChanged();
        }
    };
    connect(this, &PasswordChange::fieldsChanged, this, follow);
    connect(this, &PasswordChange::runningChanged, this, follow);
}

PasswordChange::~PasswordChange()
{
    reset();
}

NativeBridge* PasswordChange::bridge() const
{
    return m_bridge ? m_bridge.data() : NativeBridge::instance();
}

void PasswordChange::setBridge(NativeBridge* bridge)
{
    if (bridge == m_bridge)
        return;
    m_bridge = bridge;
    emit bridgeChanged();
}

void PasswordChange::setCurrent(const QString& value)
{
    if (value == m_current)
        return;
    m_current = value;
    emit fieldsChanged();
}

void PasswordChange::setNext(const QString& value)
{
    if (value == m_next)
        return;
    m_next = value;
    emit fieldsChanged();
}

void PasswordChange::setRepeat(const QString& value)
{
    if (value == m_repeat)
        return;
    m_repeat = value;
    emit fieldsChanged();
}

void PasswordChange::submit()
{
    if (!canSubmit())
        return;
    setError({});
    if (passwordCodePoints(m_next) < kMinimumMasterPassword) {
        setError(translate(QStringLiteral("lock.tooShort")));
        return;
    }
    if (m_next != m_repeat) {
        setError(translate(QStringLiteral("lock.mismatch")));
        return;
    }
    NativeBridge* native = bridge();
    if (!native) {
        setError(translate(QStringLiteral("errors.desktop_only")));
        return;
    }
    setRunning(true);
    const int request = ++m_request;
    QPointer<PasswordChange> self(this);
    native->changePassword(m_current, m_next, [self, request](const BridgeResult& result) {
        if (!self || request != self->m_request)
            return;
        if (result.ok) {
            self->setRunning(false);
            self->reset();
            emit self->changed();
        } else {
            self->setError(self->bridge() ? self->bridge()->errorMessage(result.error) : result.error);
            self->setRunning(false);
        }
    });
}

void PasswordChange::reset()
{
    const bool had = !m_current.isEmpty() || !m_next.isEmpty() || !m_repeat.isEmpty();
    m_current.clear();
    m_next.clear();
    m_repeat.clear();
    if (had)
        emit fieldsChanged();
    setError({});
}

void PasswordChange::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged();
}

void PasswordChange::setError(const QString& error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

} // namespace lonta
