// The pictures a scene file will draw, read from the file before the scene loads, so that they
// can be rasterised ahead of time. It is a forecast, never a rule: a picture the forecast misses
// (a sprite a controller picks at run time, an object scaled by a tween) is rasterised when it is
// first drawn, as before.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace bake {

struct PlannedPicture {
  std::string sprite;  // catalogue name
  int side = 0;        // the long side it is rasterised at (rasterSize of the drawn size)
  bool active = true;  // on an object active (with its parents) when the scene loads
  // The part of the picture the screen shows where it stands in the file (x from the left, y from
  // the top, 0 to 1, as drawScene tells the front end), when every sprite showing it there is an
  // upright Sprite; none otherwise (turned, mirrored across, clipped, animated). A forecast too:
  // a controller may move the object before it is drawn.
  std::optional<Rect> shown;
  bool operator==(const PlannedPicture&) const = default;
};

// Every sprite the scene's objects carry (Sprite, ClippedSprite, the frames of SpriteAnimator
// clips), active or not, at the size its object has in the file on a screen of `screen` pixels.
// One row per sprite and size, in file order (active if any of its objects is, shown the part
// that holds what each shows); names the catalogue lacks are left out. Parts of
// the file that are not as the scene format says are skipped (the loader reports them).
std::vector<PlannedPicture> scenePictures(const nlohmann::json& scene, const SpriteCatalog& catalog,
                                          Vec2 screen);

}  // namespace bake
