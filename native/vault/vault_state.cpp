#include "vault/vault_state.h"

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

} // namespace lonta::vault
