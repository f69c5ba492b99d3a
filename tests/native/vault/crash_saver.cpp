// Saves ever larger documents to one vault through the vault commands until
// it is killed; the crash-safety test does the killing. Prints the number of
// every document once its save has returned.
//
//   lonta-crash-saver DATA_DIR PASSWORD

#include "saver_document.h"
#include "vault/vault_commands.h"
#include "vault/vault_state.h"

#include <cstdio>
#include <nlohmann/json.hpp>

int main(int argc, char** argv)
{
    using namespace lonta::vault;
    if (argc != 3) {
        std::fputs("usage: lonta-crash-saver DATA_DIR PASSWORD\n", stderr);
        return 2;
    }
    const std::filesystem::path base = argv[1];
    const DataDirResolver dirs = [base] { return base; };
    VaultState state;

    const CommandResult unlocked = vault_unlock(state, dirs, argv[2]);
    if (!unlocked.ok) {
        std::fprintf(stderr, "%s\n", unlocked.error.c_str());
        return 1;
    }
    const auto n = testing::saver_document_number(nlohmann::json::parse(unlocked.value).get<std::string>());
    if (!n) {
        std::fputs("the vault does not hold a saver document\n", stderr);
        return 1;
    }
    for (std::size_t next = *n + 1;; ++next) {
        const CommandResult saved = vault_save(state, dirs, testing::saver_document(next));
        if (!saved.ok) {
            std::fprintf(stderr, "%s\n", saved.error.c_str());
            return 1;
        }
        std::printf("%zu\n", next);
        std::fflush(stdout);
    }
}
