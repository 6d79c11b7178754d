/*
 * Changes environment variables for a scope: set records each name's value before its first
 * change, and the destructor puts every recorded name back, unsetting those that had no value.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace brisklet::test {

// Sets or unsets environment variables for the life of the object, then puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    void set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first change of a name is saved, so setting it twice still restores the value
        // from before both.
        if (!m_saved.contains(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace brisklet::test
