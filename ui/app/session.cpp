#include "session.h"

#include "clock.h"
#include "translator.h"
#include "vault_store.h"

namespace lonta {

Session::Session(VaultStore& store, TimerSource& timers, QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_unlockStamp(Clock::now().toMSecsSinceEpoch())
    , m_inactivity(timers, [this] {
        if (m_store)
            m_store->lock();
    })
{
    connect(&store, &VaultStore::settingsChanged, this, &Session::followSettings);
    followSettings();
    m_inactivity.setEnabled(true);
}

Session::~Session() = default;

void Session::touch()
{
    m_inactivity.touch();
}

void Session::followSettings()
{
    if (!m_store)
        return;
    const Settings& settings = m_store->data().settings();
    Translator::setDateFormat(settings.dateFormat);
    m_inactivity.setMinutes(settings.autoLockMinutes);
}

} // namespace lonta
