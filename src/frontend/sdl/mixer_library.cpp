/*
 * Builds the table of SDL_mixer functions the sound device calls through, resolving each by name
 * in the first listed library that loads. The work runs once, and later callers get the same table
 * or the same error.
 */
#include "frontend/sdl/mixer_library.hpp"

#include "frontend/sdl/loaded_library.hpp"

namespace bake {

const MixerLibrary* MixerLibrary::get(std::string& error) {
  return loadedOnce<MixerLibrary>(error, [](MixerLibrary& m, std::string& e) -> bool {
    void* object = openLibrary({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so",
                                "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"},
                               "SDL_mixer", e);
    if (!object) return false;
    // The object stays loaded for the run: chunks and music may outlive any one user.
    int missing = 0;
    // Counts a miss instead of stopping, so every lookup is tried while `e` keeps the first
    // problem. `to` is generic because the function pointers differ in type.
    const auto need = [&](const char* name, auto& to) {
      if (!bindFunction(object, name, "SDL_mixer", to, e)) ++missing;
    };
    need("Mix_Init", m.Init);
    need("Mix_Quit", m.Quit);
    need("Mix_OpenAudio", m.OpenAudio);
    need("Mix_CloseAudio", m.CloseAudio);
    need("Mix_AllocateChannels", m.AllocateChannels);
    need("Mix_LoadWAV_RW", m.LoadWAV_RW);
    need("Mix_LoadMUS", m.LoadMUS);
    need("Mix_FreeChunk", m.FreeChunk);
    need("Mix_FreeMusic", m.FreeMusic);
    need("Mix_PlayChannelTimed", m.PlayChannelTimed);
    need("Mix_PlayMusic", m.PlayMusic);
    need("Mix_Volume", m.Volume);
    need("Mix_VolumeMusic", m.VolumeMusic);
    need("Mix_HaltChannel", m.HaltChannel);
    need("Mix_HaltMusic", m.HaltMusic);
    need("Mix_Playing", m.Playing);
    need("Mix_PlayingMusic", m.PlayingMusic);
    // One missing function rejects the whole table, so holders of it need no null checks on its
    // entries.
    return missing == 0;
  });
}

}  // namespace bake
