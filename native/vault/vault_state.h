#pragma once

#include "vault/vault_keyring.h"

#include <mutex>
#include <optional>

namespace lonta::vault {

// Whether a vault is open, and the key of the open vault. One per process,
// created locked. One mutex guards the keyring; every method may be called
// from any thread. The password and the document are never kept here.
class VaultState {
public:
    VaultState() = default;
    VaultState(const VaultState&) = delete;
    VaultState& operator=(const VaultState&) = delete;
    ~VaultState() = default; // the keyring's key zeroes itself

    bool is_unlocked() const;

    // Replaces any keyring present; the old key is zeroed.
    void install(VaultKeyring keyring);

    // Discards the keyring, zeroing its key. Locking a locked state is fine.
    void lock();

    // Runs `action` with the lock held, handing it the keyring slot. For
    // steps that must not overlap a key change: a save, or replacing the
    // vault file together with installing its new key.
    template <class Action> auto with_lock(Action&& action)
    {
        std::lock_guard guard(m_mutex);
        return action(m_keyring);
    }

private:
    mutable std::mutex m_mutex;
    std::optional<VaultKeyring> m_keyring;
};

} // namespace lonta::vault
