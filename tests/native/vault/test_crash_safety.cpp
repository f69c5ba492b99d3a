#include "saver_document.h"
#include "vault/vault_file.h"
#include "vault/vault_keyring.h"
#include "vault_fixture.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace lonta::vault {
namespace {

#ifndef _WIN32

using testing::saver_document;
using testing::saver_document_number;
using testing::seal;
using testing::TempDir;

constexpr const char* kPassword = "crash test password";
constexpr int kTrials = 40;
// A save takes a few milliseconds (two flushes to the disk); the kill lands
// within the next few saves.
constexpr int kMaxDelayMicroseconds = 20'000;
constexpr int kStartTimeoutMs = 30'000;

struct SaverRun {
    int status = 0;
    bool saving = false; // it reported a save before it was killed
    std::optional<std::size_t> last_saved; // the last save the saver saw return
};

// Waits up to `timeout_ms` for the first line on `fd` and appends what came.
bool wait_for_line(int fd, std::string& output, int timeout_ms)
{
    char buffer[4096];
    while (output.find('\n') == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, timeout_ms) <= 0)
            return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Starts the saver on `base`, lets it report its first save, kills it
// `delay` microseconds later, and collects what it reported.
SaverRun run_and_kill(const std::filesystem::path& base, int delay)
{
    SaverRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(LONTA_CRASH_SAVER, LONTA_CRASH_SAVER, base.c_str(), kPassword, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string output;
    run.saving = wait_for_line(out[0], output, kStartTimeoutMs);
    ::usleep(static_cast<useconds_t>(delay));
    ::kill(child, SIGKILL);
    ::waitpid(child, &run.status, 0);

    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    // Only a whole line counts: the kill may cut one short.
    const std::size_t end = output.rfind('\n');
    if (end != std::string::npos) {
        const std::size_t start = end == 0 ? std::string::npos : output.rfind('\n', end - 1);
        run.last_saved = std::stoull(output.substr(start == std::string::npos ? 0 : start + 1));
    }
    return run;
}

TEST(CrashSafety, AKilledSaverAlwaysLeavesOneWholeSavedVersion)
{
    TempDir dir;
    const auto folder = dir / "com.dunmoore.lonta-app";
    std::filesystem::create_directories(folder);
    const auto vault = folder / "vault.lonta";
    ASSERT_TRUE(write_vault_file(vault, seal(kPassword, saver_document(0))).ok());

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);

    std::size_t on_disk = 0;
    int inside_a_save = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const SaverRun run = run_and_kill(dir.path(), delay(random));
        ASSERT_TRUE(run.saving) << "the saver reported no save";
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "the saver stopped on its own";
        if (std::filesystem::exists(folder / "vault.lonta.tmp"))
            ++inside_a_save;

        const Result<VaultFile> file = read_vault_file(vault);
        ASSERT_TRUE(file.ok()) << file.error();
        const Result<OpenedVault> opened = open_vault_file(file.value(), kPassword);
        ASSERT_TRUE(opened.ok()) << opened.error();
        const auto n = saver_document_number(opened->document.view());
        ASSERT_TRUE(n.has_value()) << "the vault holds no whole saved document";

        // Never older than what was there or what was reported saved, and
        // at most the one save in flight beyond it.
        const std::size_t known = std::max(on_disk, run.last_saved.value_or(0));
        EXPECT_GE(*n, known);
        EXPECT_LE(*n, known + 1);
        on_disk = *n;
    }
    ::testing::Test::RecordProperty("killed_inside_a_save", inside_a_save);
    ::testing::Test::RecordProperty("last_document", static_cast<int>(on_disk));
}

#endif

} // namespace
} // namespace lonta::vault
