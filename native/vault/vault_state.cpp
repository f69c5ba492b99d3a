#include "vault/vault_state.h"

#include <utility>

namespace lonta::vault {

bool VaultState::is_unlocked() const
{
    std::lock_guard guard(m_mutex);
    return m_keyring.has_value();
}

void VaultState::install(VaultKeyring keyring)
{
    std::lock_guard guard(m_mutex);
    m_keyring = std::move(keyring);
}

void VaultState::lock()
{
    std::lock_guard guard(m_mutex);
    m_keyring.reset();
}

void VaultState::keep_read_ahead(std::shared_ptr<ReadAhead> read)
{
    std::lock_guard guard(m_mutex);
    m_readAhead = std::move(read);
}

std::shared_ptr<const ReadAhead> VaultState::read_ahead() const
{
    std::lock_guard guard(m_mutex);
    return m_readAhead;
}

std::string VaultState::take_read_ahead_room()
{
    std::lock_guard guard(m_mutex);
    return m_readAhead ? std::exchange(m_readAhead->room, std::string()) : std::string();
}

void VaultState::drop_read_ahead()
{
    std::lock_guard guard(m_mutex);
    m_readAhead.reset();
}

} // namespace lonta::vault
