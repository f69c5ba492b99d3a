#include "vault/os_error.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lonta::vault {

std::string os_error_text(const std::error_code& error)
{
    std::string message = error.message();
    // Windows messages end in a line break; keep the text on one line.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message + " (os error " + std::to_string(error.value()) + ")";
}

std::error_code last_os_error()
{
#ifdef _WIN32
    return {static_cast<int>(::GetLastError()), std::system_category()};
#else
    return {errno, std::system_category()};
#endif
}

} // namespace lonta::vault
