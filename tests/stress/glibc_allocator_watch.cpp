// Preloaded into the window's launches by the stress test, after the sanitizer's runtime: the
// sanitizer replaces the allocator, and a call that reaches glibc's own allocator then would set
// it up on whichever thread makes it. The watch ends the program at once, with a line saying so.
#include <unistd.h>

#include <cstddef>

extern "C" int malloc_trim(std::size_t) {
  static const char kLine[] = "glibc's allocator was called: malloc_trim\n";
  if (::write(2, kLine, sizeof kLine - 1) < 0) _exit(87);
  _exit(86);
}
