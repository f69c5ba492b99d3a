#include "vault/vault_path.h"

#include "vault/os_error.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
// windows.h first: the shell headers need its types.
#include <knownfolders.h>
#include <shlobj.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#pragma comment(lib, "ole32.lib")
#endif
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace lonta::vault {

namespace {

constexpr const char* kNoDataDir = "the application-data folder of this user could not be determined";

#ifdef _WIN32

std::filesystem::path roaming_app_data()
{
    PWSTR folder = nullptr;
    const HRESULT hr = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
    if (FAILED(hr)) {
        ::CoTaskMemFree(folder);
        throw std::runtime_error(kNoDataDir);
    }
    std::filesystem::path path(folder);
    ::CoTaskMemFree(folder);
    return path;
}

#else

std::filesystem::path home_dir()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && *found->pw_dir != '\0')
        return found->pw_dir;
    throw std::runtime_error(kNoDataDir);
}

#endif

} // namespace

DataDirResolver system_data_dir()
{
    return []() -> std::filesystem::path {
#if defined(_WIN32)
        return roaming_app_data();
#elif defined(__APPLE__)
        return home_dir() / "Library" / "Application Support";
#else
        // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base
        // directory rules say.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) {
            std::filesystem::path path(xdg);
            if (path.is_absolute())
                return path;
        }
        return home_dir() / ".local" / "share";
#endif
    };
}

Result<std::filesystem::path> vault_path(const DataDirResolver& dirs)
{
    std::filesystem::path base;
    try {
        if (!dirs)
            throw std::runtime_error(kNoDataDir);
        base = dirs();
    } catch (const std::exception& error) {
        return Failure{error.what()};
    }
    const std::filesystem::path folder = base / kAppFolderName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return Failure{os_error_text(error)};
#ifndef _WIN32
    // The folder is the user's alone, whoever made it first (the instance
    // lock may have, with the default mode). Windows profile folders already
    // are the user's alone, and files inherit that.
    struct stat info { };
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0077) != 0
        && info.st_uid == ::geteuid())
        ::chmod(folder.c_str(), 0700);
#endif
    return folder / kVaultFileName;
}

} // namespace lonta::vault
