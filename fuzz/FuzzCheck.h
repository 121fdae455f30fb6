#pragma once
// A property a fuzz target checks: when it fails, the message goes to stderr and the
// process aborts, so libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, message.c_str());
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition, message)                                 \
    do {                                                               \
        if (!(condition)) ::fuzz::Fail(__FILE__, __LINE__, (message)); \
    } while (false)
