#pragma once

#include <string>
#include <utility>
#include <variant>

namespace brisklet {

// An error as the engine or the platform reported it: a number and a text for the user.
struct Error {
    int code = 0;
    std::string description;
};

// A value or the error that prevented it. The core returns these; only windows decide how
// an error is shown.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<T>(m_state); }
    T& value() & { return std::get<T>(m_state); }
    // By value, so that `for (auto& x : *call())` keeps what it walks alive.
    T value() && { return std::get<T>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const Error& error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

struct Done {};
using Status = Result<Done>;

inline Status success() {
    return Done{};
}

} // namespace brisklet
