// Costs of the vault core: the key derivation that unlocking pays, and the
// sealing and durable replacement that every save pays.
//
// Targets: derive_key with the default parameters within 10 % of the argon2
// reference command (same parameters, same machine); a 1 MB save (seal plus
// replace) under 20 ms.

#include "vault/crypto.h"
#include "vault/vault_file.h"
#include "vault/vault_keyring.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace {

using namespace lonta::vault;

// Decimal units: 10 * kMB is 10,000,000 bytes.
constexpr std::int64_t kKB = 1000;
constexpr std::int64_t kMB = 1000 * kKB;

// Document-like text: JSON records of varied words, so nothing compresses
// or branches unrealistically.
std::string make_document(std::size_t size)
{
    // The indexes below wrap at 10, so they fit exactly these ten words. One of them is multi-byte
    // UTF-8.
    static constexpr std::string_view kWords[] = {"login", "Bank", "https://example.org", "hunter2", "ğüşiöç",
        "monthly", "2024-05-01", "note", "12.99", "TRY"};
    std::string text = R"({"version":1,"items":[)";
    std::size_t i = 0;
    while (text.size() < size) {
        text += R"({"name":")";
        text += kWords[i % 10];
        text += R"(","value":")";
        // Since 7 and 10 share no factor, the values still visit all ten words, out of step with
        // the names: i = 0 pairs "login" with word 3, i = 1 pairs "Bank" with word 0. The number
        // appended next makes the records differ.
        text += kWords[(i * 7 + 3) % 10];
        text += std::to_string(i);
        text += R"("},)";
        ++i;
    }
    // The loop stops at or past the size; the cut makes the length exact, so the byte counts
    // reported later hold. It may fall inside a record, so the text is not whole JSON.
    text.resize(size);
    return text;
}

// Derives a key outside the timed loops for the benchmarks of sealing and writing. Their figures
// hold no derivation cost, so the parameters here do not affect them.
VaultKeyring cheap_keyring()
{
    Salt salt{};
    random_bytes(salt);
    const KdfParams params{256, 1, 1};
    return VaultKeyring{derive_key("benchmark password", salt, params).value(), salt, params};
}

// A temporary folder deleted with its contents when it goes out of scope. The random suffix keeps
// parallel runs apart.
class Folder {
public:
    Folder()
        : m_path(std::filesystem::temp_directory_path()
            / ("lonta-bench-vault-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path vault() const { return m_path / "vault.lonta"; }

private:
    std::filesystem::path m_path;
};

void BM_DeriveKeyDefault(benchmark::State& state)
{
    Salt salt{};
    const std::string_view text = "somesalt12345678";
    // std::copy checks no bounds: the 16 characters have to fit in the salt.
    std::copy(text.begin(), text.end(), salt.begin());
    for (auto _ : state) {
        Result<SecretKey> key = derive_key("password", salt, kDefaultKdfParams);
        benchmark::DoNotOptimize(key.ok());
    }
}
BENCHMARK(BM_DeriveKeyDefault)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SealDocument(benchmark::State& state)
{
    const VaultKeyring keyring = cheap_keyring();
    const std::string document = make_document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Result<VaultFile> file = seal_document(keyring, document);
        benchmark::DoNotOptimize(file.ok());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SealDocument)->Arg(100 * kKB)->Arg(1 * kMB)->Arg(10 * kMB)->Unit(benchmark::kMillisecond);

void BM_WriteVaultFile(benchmark::State& state)
{
    const Folder folder;
    // Sealed once before the loop, so only the write is timed. From the second pass on, the target
    // already exists and gets replaced.
    const VaultFile file
        = seal_document(cheap_keyring(), make_document(static_cast<std::size_t>(state.range(0)))).value();
    for (auto _ : state) {
        const Status written = write_vault_file(folder.vault(), file);
        if (!written)
            state.SkipWithError(written.error().c_str());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Wall time, since waiting for the disk does not count as CPU time.
BENCHMARK(BM_WriteVaultFile)
    ->Arg(100 * kKB)
    ->Arg(1 * kMB)
    ->Arg(10 * kMB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What vault_save does: seal under the open key, then replace the file.
void BM_Save(benchmark::State& state)
{
    const Folder folder;
    const VaultKeyring keyring = cheap_keyring();
    const std::string document = make_document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Sealed anew in each pass, so both halves of a save are timed.
        const Status written = write_vault_file(folder.vault(), seal_document(keyring, document).value());
        if (!written)
            state.SkipWithError(written.error().c_str());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Save)->Arg(100 * kKB)->Arg(1 * kMB)->Arg(10 * kMB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
