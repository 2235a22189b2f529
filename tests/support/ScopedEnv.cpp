/*
 * Saves a variable's value, sets or unsets it for the object's life, and restores it in the
 * destructor, unsetting it again when it had no value before.
 */
#include "tests/support/ScopedEnv.h"

#include <cstdlib>

namespace lampstep::testing {

namespace {
void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
}
}  // namespace

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* previous = std::getenv(name)) previous_ = previous;
    Put(name_, value);
}

ScopedEnv::~ScopedEnv() { Put(name_, previous_); }

}  // namespace lampstep::testing
