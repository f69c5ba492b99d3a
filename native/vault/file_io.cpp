#include "vault/file_io.h"

#include "vault/os_error.h"
#include "vault/utf8.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lonta::vault {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

Failure os_failure(const std::error_code& error)
{
    return Failure{os_error_text(error)};
}

// A folder at the temporary file's name would fail every save with a bare
// "Is a directory": say what stands where and what to do about it.
Failure folder_in_the_way(const std::filesystem::path& path, const std::error_code& error)
{
    return Failure{"a folder stands where the temporary file goes (" + path_to_utf8(path)
        + "); remove it to save again: " + os_error_text(error)};
}

#ifdef _WIN32

class Handle {
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    {
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    bool close()
    {
        if (!valid())
            return true;
        const bool ok = ::CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE m_handle;
};

std::error_code too_large()
{
    return {ERROR_FILE_TOO_LARGE, std::system_category()};
}

#else

class Fd {
public:
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }
    bool valid() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    bool close()
    {
        if (m_fd < 0)
            return true;
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

std::error_code too_large()
{
    return {EFBIG, std::system_category()};
}

// Vault files and backups: readable and writable by the user alone.
constexpr mode_t kUserOnly = 0600;

#endif

} // namespace

#ifdef _WIN32

Result<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit)
{
    Handle file(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return os_failure(last_os_error());

    std::string bytes;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.get(), &size)) {
        if (static_cast<unsigned long long>(size.QuadPart) > limit)
            return os_failure(too_large());
        bytes.reserve(static_cast<std::size_t>(size.QuadPart) + kChunkBytes);
    }
    for (;;) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + kChunkBytes);
        DWORD got = 0;
        if (!::ReadFile(file.get(), bytes.data() + old_size, static_cast<DWORD>(kChunkBytes), &got, nullptr))
            return os_failure(last_os_error());
        bytes.resize(old_size + got);
        if (got == 0)
            break;
        if (bytes.size() > limit)
            return os_failure(too_large());
    }
    return bytes;
}

namespace {

Status write_all(Handle& file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr))
            return os_failure(last_os_error());
        bytes.remove_prefix(written);
    }
    if (!::FlushFileBuffers(file.get()))
        return os_failure(last_os_error());
    if (!file.close())
        return os_failure(last_os_error());
    return Done{};
}

} // namespace

// Files take the folder's permissions: under the user's profile that is the
// user alone, which is what the vault and its backups need.
Status write_whole_file(const std::filesystem::path& path, std::string_view bytes)
{
    Handle file(::CreateFileW(
        path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return os_failure(last_os_error());
    return write_all(file, bytes);
}

namespace {

Status write_new_file(const std::filesystem::path& path, std::string_view bytes)
{
    // A stale file from a failed write goes first; DeleteFileW removes a
    // link itself, not what it points to.
    if (!::DeleteFileW(path.c_str())) {
        const std::error_code error = last_os_error();
        if (error.value() != ERROR_FILE_NOT_FOUND && error.value() != ERROR_PATH_NOT_FOUND) {
            const DWORD attributes = ::GetFileAttributesW(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return folder_in_the_way(path, error);
            return os_failure(error);
        }
    }
    // CREATE_NEW on the name itself (not through a reparse point planted in
    // between) fails rather than writing wherever such a link leads.
    Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid())
        return os_failure(last_os_error());
    return write_all(file, bytes);
}

} // namespace

Status replace_file(
    const std::filesystem::path& target, const std::filesystem::path& temporary, std::string_view bytes)
{
    if (Status written = write_new_file(temporary, bytes); !written)
        return written;
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return os_failure(last_os_error());
    return Done{};
}

std::string path_to_utf8(const std::filesystem::path& path)
{
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    // Without WC_ERR_INVALID_CHARS, unpaired surrogates become U+FFFD.
    const int length = ::WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

#else

Result<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit)
{
    // Non-blocking so that a FIFO without a writer reads as empty instead of
    // hanging; regular files are unaffected.
    Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid())
        return os_failure(last_os_error());

    std::string bytes;
    struct stat info { };
    if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<unsigned long long>(info.st_size) > limit)
            return os_failure(too_large());
        bytes.reserve(static_cast<std::size_t>(info.st_size) + kChunkBytes);
    }
    for (;;) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + kChunkBytes);
        const ssize_t got = ::read(file.get(), bytes.data() + old_size, kChunkBytes);
        if (got < 0) {
            const std::error_code error = last_os_error();
            bytes.resize(old_size);
            if (error.value() == EINTR)
                continue;
            return os_failure(error);
        }
        bytes.resize(old_size + static_cast<std::size_t>(got));
        if (got == 0)
            break;
        if (bytes.size() > limit)
            return os_failure(too_large());
    }
    return bytes;
}

namespace {

Status write_all(Fd& file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0) {
            const std::error_code error = last_os_error();
            if (error.value() == EINTR)
                continue;
            return os_failure(error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(file.get()) != 0)
        return os_failure(last_os_error());
    if (!file.close())
        return os_failure(last_os_error());
    return Done{};
}

} // namespace

Status write_whole_file(const std::filesystem::path& path, std::string_view bytes)
{
    Fd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kUserOnly));
    if (!file.valid())
        return os_failure(last_os_error());
    // An existing file keeps its mode when truncated; a backup overwriting
    // one that others may read is narrowed to the user as well. Devices and
    // pipes are left alone, and a file of someone else's keeps its mode.
    struct stat info { };
    if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0077) != 0)
        ::fchmod(file.get(), kUserOnly);
    return write_all(file, bytes);
}

namespace {

Status write_new_file(const std::filesystem::path& path, std::string_view bytes)
{
    // A stale file from a failed write goes first; unlink removes a link
    // itself, not what it points to.
    if (::unlink(path.c_str()) != 0) {
        const std::error_code error = last_os_error();
        if (error.value() != ENOENT) {
            struct stat info { };
            if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                return folder_in_the_way(path, std::error_code(EISDIR, std::system_category()));
            return os_failure(error);
        }
    }
    // O_EXCL fails on anything at the name, a link planted in between
    // included, rather than writing wherever it leads.
    Fd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kUserOnly));
    if (!file.valid())
        return os_failure(last_os_error());
    return write_all(file, bytes);
}

} // namespace

Status replace_file(
    const std::filesystem::path& target, const std::filesystem::path& temporary, std::string_view bytes)
{
    // On the disk before the rename makes it the vault, so a power cut
    // leaves the old file or the new one, never a torn one.
    if (Status written = write_new_file(temporary, bytes); !written)
        return written;
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return os_failure(last_os_error());

    // The rename has happened, so a failure to flush the folder is not
    // reported: the new file is in place either way.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return Done{};
}

std::string path_to_utf8(const std::filesystem::path& path)
{
    return utf8_lossy(path.native());
}

#endif

std::filesystem::path path_from_utf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

} // namespace lonta::vault
