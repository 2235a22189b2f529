#pragma once
// An environment variable set (or unset) for a scope, then put back as it was.
#include <optional>
#include <string>

namespace lampstep::testing {

class ScopedEnv {
public:
    // nullopt: the variable is unset for the scope.
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace lampstep::testing
