// For the promises of the code under test that no sanitizer sees (an error that does not name its
// file, a value outside its range): says which promise broke and aborts, so libFuzzer keeps the
// input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bake::fuzz {

[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

inline bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace bake::fuzz

// The message is only put together when the check fails: most inputs pass every check, and the
// time goes to the code under test.
#define FUZZ_REQUIRE(holds, message)           \
  do {                                         \
    if (!(holds)) ::bake::fuzz::fail(message); \
  } while (false)
