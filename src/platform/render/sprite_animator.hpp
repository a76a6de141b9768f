// Frame animation of the sprite on the same object: named clips of catalogue pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace bake {

class SpriteAnimator : public Component {
 public:
  struct Clip {
    std::string name;
    std::vector<std::string> frames;
    float fps = 12.0f;
    bool loop = true;
  };
  std::string_view typeName() const override { return "SpriteAnimator"; }
  void configure(Fields& f) override;
  void start() override;
  void update() override;

  std::vector<Clip> clips;
  std::string defaultClip;
  bool playOnStart = false;

  // Plays the clip of that name (empty: the default clip) from its first frame; frame i shows
  // i / fps game seconds later. A non-looping clip stops on its last frame.
  void play(const std::string& clip = "");
  void stop();
  bool isPlaying() const { return playing_; }
  const std::string& currentClip() const { return current_; }
  int currentFrame() const { return frame_; }

 private:
  const Clip* find(const std::string& name) const;
  void showFrame();
  std::string current_;
  bool playing_ = false;
  int frame_ = 0;
  double clipTime_ = 0.0;
  std::uint64_t playedOnFrame_ = 0;  // the frame of the last play: time runs from the next one
};

}  // namespace bake
