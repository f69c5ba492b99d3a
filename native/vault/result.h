#pragma once

#include <string>
#include <utility>
#include <variant>

namespace lonta::vault {

// A failed operation: the ErrorCode text to hand back, e.g. "corrupt_vault"
// or "write_failed:No such file or directory (os error 2)".
struct Failure {
    std::string text;
};

// Value or failure. The vault code reports every expected problem through
// this rather than exceptions, so each step can stop at its own error text.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Failure failure)
        : m_state(std::in_place_index<1>, std::move(failure))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const std::string& error() const { return std::get<1>(m_state).text; }
    Failure failure() const { return std::get<1>(m_state); }

private:
    std::variant<T, Failure> m_state;
};

struct Done { };
using Status = Result<Done>;

} // namespace lonta::vault
