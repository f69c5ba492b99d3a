#pragma once

#include "vault/crypto.h"
#include "vault/vault_commands.h"
#include "vault/vault_file.h"
#include "vault/vault_keyring.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace lonta::vault::testing {

// Cheap parameters so a test derives a key in milliseconds.
inline constexpr KdfParams kSmallParams{256, 1, 1};

inline const std::filesystem::path kDataDir = std::filesystem::path(LONTA_TEST_DATA) / "vault";

// The fixture small_params.lonta opens with this password to the text of
// small_params.txt.
inline constexpr const char* kFixturePassword = "correct horse battery";

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "lonta-vault-test-";
        if (info != nullptr)
            name += std::string(info->test_suite_name()) + "-" + info->name();
        name += "-" + std::to_string(counter++);
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::vector<std::uint8_t> from_hex(std::string_view hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

inline std::string to_hex(const std::uint8_t* data, std::size_t size)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 0xF];
    }
    return out;
}

// A keyring with a random salt and the given (by default cheap) parameters.
inline VaultKeyring make_keyring(std::string_view password, const KdfParams& params = kSmallParams)
{
    Salt salt{};
    random_bytes(salt);
    Result<SecretKey> key = derive_key(password, salt, params);
    EXPECT_TRUE(key.ok()) << key.error();
    return VaultKeyring{std::move(key).value(), salt, params};
}

inline VaultFile seal(
    std::string_view password, std::string_view document, const KdfParams& params = kSmallParams)
{
    const VaultKeyring keyring = make_keyring(password, params);
    Result<VaultFile> file = seal_document(keyring, document);
    EXPECT_TRUE(file.ok());
    return std::move(file).value();
}

// A data-folder resolver that hands out a test's temporary folder.
inline DataDirResolver resolver_for(const std::filesystem::path& base)
{
    return [base] { return base; };
}

} // namespace lonta::vault::testing
