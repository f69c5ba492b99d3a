#pragma once

#include <string>
#include <system_error>

namespace lonta::vault {

// "<the system's message> (os error N)", the form every detail from the
// operating system takes.
std::string os_error_text(const std::error_code& error);

// The calling thread's last system error (errno, or GetLastError on Windows).
std::error_code last_os_error();

} // namespace lonta::vault
