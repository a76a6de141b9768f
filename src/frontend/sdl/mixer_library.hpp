// SDL2_mixer, loaded when the window first opens its sound device rather than when the program
// starts. The mixer brings a long tail of decoder libraries (on Debian: fluidsynth, glib, jack,
// pulse, sndfile, modplug, opus and more) that the dynamic linker would otherwise load and
// relocate before the first frame; through SDL_LoadObject they load after it.
#pragma once

#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

namespace bake {

// The mixer's functions the sound device uses (Mix_LoadWAV and Mix_PlayChannel are macros over
// LoadWAV_RW and PlayChannelTimed).
struct MixerLibrary {
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;

  // The library, loaded on the first call and kept for the run; null with `error` set when it
  // or one of its functions is missing.
  static const MixerLibrary* get(std::string& error);
};

}  // namespace bake
