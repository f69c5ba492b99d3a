#pragma once

#include "vault/vault_file.h"
#include "vault/vault_keyring.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace lonta::vault {

// A vault file read while the lock screen waits for the password, so that
// the unlock does not wait for the disk; and what tells whether the file is
// still the one that was read. Every write of a vault file seals it with a
// fresh nonce near its start, so its size and first bytes identify it.
struct ReadAhead {
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::string head;
    SealedVault sealed;
    // Memory for the document, its pages already touched: fresh pages cost
    // the unlock as much as decrypting into them. Empty once an unlock took it.
    std::string room;
};

// Whether a vault is open, and the key of the open vault. One per process,
// created locked. One mutex guards the keyring; every method may be called
// from any thread. The password and the document are never kept here (a
// file read ahead holds only what the disk holds, and empty room).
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

    void keep_read_ahead(std::shared_ptr<ReadAhead> read);
    std::shared_ptr<const ReadAhead> read_ahead() const;
    // The read's room for the document, for the one unlock that uses it.
    std::string take_read_ahead_room();
    void drop_read_ahead();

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
    std::shared_ptr<ReadAhead> m_readAhead;
};

} // namespace lonta::vault
