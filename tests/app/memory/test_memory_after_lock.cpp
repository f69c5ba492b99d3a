// After lock, neither the master password nor an item password is anywhere in
// the process: the whole interface runs over the real vault, unlocks by
// typing, locks with Ctrl+L, and then reads its own memory through
// /proc/self/mem, looking for both secrets in UTF-8 and in UTF-16.
//
// The secrets are drawn at run time into a mapping of their own, which the
// scan leaves out, as it does the buffer it reads into; every other copy
// counts.

#include "app_harness.h"
#include "freed_memory.h"
#include "root_state.h"
#include "vault_document.h"
#include "vault_store.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace lonta;
using lonta::testing::AppHarness;

namespace {

constexpr std::size_t kSecretLength = 24;

// Memory of its own, outside the heap, so that the scan can leave it out.
class Mapping {
public:
    explicit Mapping(std::size_t size)
        : m_size(size)
        , m_data(static_cast<char*>(
              mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~Mapping() { munmap(m_data, m_size); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool contains(quintptr address) const
    {
        const auto start = reinterpret_cast<quintptr>(m_data);
        return address >= start && address < start + m_size;
    }

private:
    std::size_t m_size;
    char* m_data;
};

// One secret in its two encodings, made of letters and digits.
struct Secret {
    std::string_view utf8;
    std::string_view utf16;
};

Secret drawSecret(char* at, char prefix)
{
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    char* utf8 = at;
    char* utf16 = at + kSecretLength;
    for (std::size_t i = 0; i < kSecretLength; ++i) {
        utf8[i] = i == 0 ? prefix : kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet - 1))];
        utf16[2 * i] = utf8[i];
        utf16[2 * i + 1] = '\0';
    }
    return {{utf8, kSecretLength}, {utf16, 2 * kSecretLength}};
}

struct Region {
    quintptr start = 0;
    quintptr end = 0;
    std::string name;
};

std::vector<Region> readableRegions()
{
    std::vector<Region> regions;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, name;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, name);
        if (perms.empty() || perms[0] != 'r' || name == "[vvar]" || name == "[vsyscall]"
            || name.rfind("/dev/", 0) == 0)
            continue;
        const std::size_t dash = range.find('-');
        Region region;
        region.start = std::stoull(range.substr(0, dash), nullptr, 16);
        region.end = std::stoull(range.substr(dash + 1), nullptr, 16);
        region.name = name;
        regions.push_back(region);
    }
    return regions;
}

// The bytes around a hit, readable, with the secret itself left out: a
// report that held it would be one more copy for the next scan to find.
std::string printable(const char* data, std::size_t size, const char* secret, std::size_t secretSize)
{
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        if (data + i == secret) {
            out += "<secret>";
            i += secretSize - 1;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(data[i]);
        out += c >= 0x20 && c < 0x7f ? char(c) : c == 0 ? '_' : '.';
    }
    return out;
}

// Every place in readable memory outside the excluded mappings where one of
// the needles stands, described for the failure message.
std::vector<std::string> findInMemory(const std::vector<std::pair<const char*, std::string_view>>& needles,
    const std::vector<const Mapping*>& excluded)
{
    static constexpr std::size_t kChunk = 4 << 20;
    static constexpr std::size_t kOverlap = 256;
    static Mapping buffer(kChunk + kOverlap);
    std::vector<std::string> found;
    const int mem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0)
        return {"cannot open /proc/self/mem"};
    std::vector<const Mapping*> skip = excluded;
    skip.push_back(&buffer);
    for (const Region& region : readableRegions()) {
        for (quintptr at = region.start; at < region.end; at += kChunk) {
            const std::size_t want = std::min<std::size_t>(kChunk + kOverlap, region.end - at);
            const ssize_t got = pread(mem, buffer.data(), want, off_t(at));
            if (got <= 0)
                break;
            for (const auto& [label, needle] : needles) {
                const char* from = buffer.data();
                const char* end = buffer.data() + got;
                while (
                    const void* hit = memmem(from, std::size_t(end - from), needle.data(), needle.size())) {
                    const char* h = static_cast<const char*>(hit);
                    const std::size_t offset = std::size_t(h - buffer.data());
                    // Left out by address, not by region: the kernel may merge
                    // an excluded mapping with a neighbour into one region.
                    bool excludedHit = false;
                    for (const Mapping* mapping : skip)
                        excludedHit = excludedHit || mapping->contains(at + offset);
                    if (!excludedHit
                        && (offset < kChunk
                            || at + kChunk >= region.end)) { // the overlap counts in the next chunk
                        const std::size_t before = std::min<std::size_t>(offset, 48);
                        const std::size_t after
                            = std::min<std::size_t>(std::size_t(end - h), needle.size() + 48);
                        char where[64];
                        std::snprintf(
                            where, sizeof where, "%#llx", static_cast<unsigned long long>(at + offset));
                        found.push_back(std::string(label) + " at " + where + " in "
                            + (region.name.empty() ? "[anon]" : region.name) + ": "
                            + printable(h - before, before + after, h, needle.size()));
                    }
                    from = h + 1;
                }
            }
        }
    }
    close(mem);
    return found;
}

// The demo document with one login holding the item password.
QByteArray documentWith(std::string_view itemPassword)
{
    QByteArray text = defaultDocument().toJson();
    const QByteArray empty = QByteArrayLiteral("\"items\":[]");
    QByteArray item = QByteArrayLiteral(
        R"("items":[{"id":"5b0f4b1e-8a3c-4c47-9d59-2f8c8a4f6b11","type":"login","name":"Bank",)"
        R"("folderId":null,"favorite":false,"notes":"","fields":[],"createdAt":"2025-01-01T00:00:00.000Z",)"
        R"("updatedAt":"2025-01-01T00:00:00.000Z","username":"me@example.com","password":")");
    item.append(itemPassword.data(), qsizetype(itemPassword.size()));
    item.append(R"(","totp":"","urls":["bank.example"],"passwordUpdatedAt":"2025-01-01T00:00:00.000Z",)"
                R"("passwordHistory":[]}])");
    const qsizetype at = text.indexOf(empty);
    if (at < 0)
        return {};
    text.replace(at, empty.size(), item);
    std::memset(item.data(), 0, std::size_t(item.size()));
    return text;
}

// Runs the event loop until nothing is left to do: queued calls, deferred
// deletions and the timers of the app, moved on by `ms` of their time.
void runUntilIdle(AppHarness& app, int ms)
{
    for (int step = 0; step < ms; step += 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.timers()->advance(100);
    }
    // The screen transitions run on the animation clock.
    QTest::qWait(400);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MemoryAfterLock, NoSecretIsLeftFiveSecondsAfterLock)
{
    Mapping secrets(4096);
    const Secret master = drawSecret(secrets.data(), 'M');
    const Secret item = drawSecret(secrets.data() + 256, 'I');
    const std::vector<std::pair<const char*, std::string_view>> needles{
        {"master password (UTF-8)", master.utf8},
        {"master password (UTF-16)", master.utf16},
        {"item password (UTF-8)", item.utf8},
        {"item password (UTF-16)", item.utf16},
    };

    AppHarness::Options options;
    options.manualTimers = true;
    options.prefsText = QStringLiteral(R"({"language":"en","theme":"light"})");
    AppHarness app(options);
    {
        QByteArray document = documentWith(item.utf8);
        ASSERT_FALSE(document.isEmpty());
        QString password = QString::fromLatin1(master.utf8.data(), qsizetype(master.utf8.size()));
        const bool created = app.createVault(password, document);
        std::memset(document.data(), 0, std::size_t(document.size()));
        std::memset(static_cast<void*>(password.data()), 0, std::size_t(password.size()) * sizeof(QChar));
        ASSERT_TRUE(created);
    }
    ASSERT_TRUE(app.load());
    ASSERT_TRUE(app.waitForState(QStringLiteral("locked")));

    // Unlock as a user does: type the password and press Enter.
    QQuickItem* field = app.item(QStringLiteral("passwordField"));
    ASSERT_TRUE(field);
    auto* input = field->property("input").value<QQuickItem*>();
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    for (const char c : master.utf8)
        QTest::keyClick(app.window(), c);
    QTest::keyClick(app.window(), Qt::Key_Return);
    ASSERT_TRUE(app.waitForState(QStringLiteral("unlocked")));
    runUntilIdle(app, 1000);

    // The scan sees the open document: it would see a copy left behind.
    EXPECT_FALSE(findInMemory({needles[2], needles[3]}, {&secrets}).empty())
        << "the scan does not find the open document's item password";

    // A change: the document is serialised for its save, and again by the
    // lock, which writes the newest one.
    ASSERT_TRUE(app.store());
    app.store()->updateSettings({{QStringLiteral("sidebarCollapsed"), true}});
    app.timers()->advance(VaultStore::saveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.bridge().pendingOperations() == 0; }, 30000));
    app.store()->updateSettings({{QStringLiteral("sidebarCollapsed"), false}});

    QTest::keyClick(app.window(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(app.waitForState(QStringLiteral("locked")));
    runUntilIdle(app, 5000);

    const std::vector<std::string> left = findInMemory(needles, {&secrets});
    std::string report;
    for (const std::string& hit : left)
        report += "\n  " + hit;
    EXPECT_TRUE(left.empty()) << left.size() << " copies of a secret after lock:" << report;
}

} // namespace

int main(int argc, char** argv)
{
    // As the app does, before anything else is allocated.
    lonta::shell::scrubFreedMemory();
    AppHarness::ensureApplication(&argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
