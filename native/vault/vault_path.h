#pragma once

#include "vault/result.h"
#include "vault/vault_commands.h"

#include <filesystem>
#include <string_view>

namespace lonta::vault {

inline constexpr std::string_view kAppFolderName = "com.dunmoore.lonta-app";
inline constexpr std::string_view kVaultFileName = "vault.lonta";

// The vault file's path under the resolver's folder. Creates the
// application's folder (with its parents) first and keeps it to the user
// alone (0700 on Unix); fails with the system error text alone, or with the
// resolver's own text.
Result<std::filesystem::path> vault_path(const DataDirResolver& dirs);

} // namespace lonta::vault
