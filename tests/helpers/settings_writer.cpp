// A writer of saved progress for the tests of saves made by several processes and of saves cut
// short by a kill: the real SettingsStore saving one key again and again.
//
//   settings_writer FILE KEY FIRST COUNT
//
// FIRST is the first value to save, or "next" for one more than the value the file holds; COUNT
// is the number of saves (0: until killed), each one more than the last. It reports on stdout, a
// line per write(2) so that a kill never cuts a line: "ready V" once the store has read the file
// (V its value of KEY), then "saving N" before each save and "saved N" once it is on the disk; a
// save that fails is "failed N", a log line of the store "error: ..." or "info: ...". The exit
// status is 0 when every save succeeded and the store logged no error, 1 otherwise, 2 for bad
// arguments.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/core/events.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings_store.hpp"

namespace {

void say(const std::string& line) {
  const std::string text = line + "\n";
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::_Exit(1);
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool readNumber(const char* text, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text, &end, 10);
  return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  long long first = 0;
  long long count = 0;
  const bool next = argc == 5 && std::string(argv[3]) == "next";
  if (argc != 5 || (!next && !readNumber(argv[3], first)) || !readNumber(argv[4], count) ||
      count < 0) {
    say("usage: settings_writer FILE KEY FIRST|next COUNT");
    return 2;
  }
  bool ok = true;
  bake::Log log;
  log.addSink([&](bake::LogLevel level, const std::string& text) {
    if (level == bake::LogLevel::Error) ok = false;
    say((level == bake::LogLevel::Error ? "error: " : "info: ") + text);
  });
  bake::EventHub events;
  bake::SettingsStore store(argv[1], log, events);
  const std::string key = argv[2];
  const int held = store.getInt(key);
  say("ready " + std::to_string(held));
  int value = next ? held + 1 : static_cast<int>(first);
  for (long long i = 0; count == 0 || i < count; ++i, ++value) {
    say("saving " + std::to_string(value));
    // "saved" means on the disk: the save made in the background is waited for.
    if (store.setInt(key, value) && store.flush()) {
      say("saved " + std::to_string(value));
    } else {
      say("failed " + std::to_string(value));
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
