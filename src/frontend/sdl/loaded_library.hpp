// A shared library opened with SDL_LoadObject at its first use rather than by the dynamic linker
// at start, so what it brings in is not loaded and relocated before the first frame.
#pragma once

#include <initializer_list>
#include <string>

#include <SDL.h>

namespace bake {

// The first of `names` that loads (the names a library goes by on the platforms SDL runs on, the
// versioned one first); null with `error` set when none does. The object stays loaded for the
// run.
inline void* openLibrary(std::initializer_list<const char*> names, const char* what,
                         std::string& error) {
  for (const char* name : names)
    if (void* object = SDL_LoadObject(name)) return object;
  error = std::string(what) + " cannot be loaded (" + SDL_GetError() + ")";
  return nullptr;
}

// Sets `to` to the function `name` of `object`; false, with `error` set if it is the first
// problem, when there is none.
template <typename F>
bool bindFunction(void* object, const char* name, const char* what, F& to, std::string& error) {
  to = reinterpret_cast<F>(SDL_LoadFunction(object, name));
  if (!to && error.empty()) error = std::string(what) + " has no " + name;
  return to != nullptr;
}

// A library's table of functions, filled once for the run by `bind(table, error)` (true when
// every function is there) on the first call from any thread; null with `error` set when the
// library or one of its functions is missing. Each caller's `bind` is its own lambda, so each
// library is loaded once.
template <typename Table, typename Bind>
const Table* loadedOnce(std::string& error, Bind bind) {
  struct Loaded {
    Table table;
    std::string error;
    bool ok = false;
  };
  static const Loaded loaded = [&] {
    Loaded l;
    l.ok = bind(l.table, l.error);
    return l;
  }();
  error = loaded.error;
  return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace bake
