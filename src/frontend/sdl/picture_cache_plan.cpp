#include "frontend/sdl/picture_cache_plan.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/picture_cache.hpp"

namespace bake {

namespace {

constexpr int kMaxDepth = 64;

// The x and y of a vector field ("scale", "position"), or `missing` where it is absent or
// malformed.
Vec2 vectorOf(const nlohmann::json& object, const char* key, Vec2 missing) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array() || it->size() < 2) return missing;
  const auto& s = *it;
  if (!s[0].is_number() || !s[1].is_number()) return missing;
  return {s[0].get<float>(), s[1].get<float>()};
}

// Whether an object's "rotation" turns it.
bool turns(const nlohmann::json& object) {
  const auto it = object.find("rotation");
  return it != object.end() && it->is_number() && it->get<float>() != 0.0f;
}

// The Camera component, and where its object is in the world (its parents' positions added up).
struct FoundCamera {
  const nlohmann::json* camera = nullptr;
  Vec2 eye;
};
FoundCamera cameraOf(const nlohmann::json& objects, Vec2 parent, int depth) {
  if (!objects.is_array() || depth > kMaxDepth) return {};
  for (const auto& o : objects) {
    if (!o.is_object()) continue;
    const Vec2 p = vectorOf(o, "position", {0.0f, 0.0f});
    const Vec2 at{parent.x + p.x, parent.y + p.y};
    if (const auto c = o.find("components"); c != o.end() && c->is_array())
      for (const auto& comp : *c)
        if (comp.is_object() && comp.value("type", std::string()) == "Camera") return {&comp, at};
    if (const auto ch = o.find("children"); ch != o.end())
      if (const FoundCamera found = cameraOf(*ch, at, depth + 1); found.camera) return found;
  }
  return {};
}

// World units to screen pixels (y down), as the camera of the file sees them.
struct PlanView {
  Vec2 screen;
  Vec2 origin;  // the pixel of the world's origin
  float ppu = 1.0f;
};

// An object's place in the world: where its origin is and its scale (signed: a mirror is a
// negative one), with no turn in it or its parents (`upright`).
struct Place {
  Vec2 at;
  Vec2 scale{1.0f, 1.0f};
  bool upright = true;
};

// The share of a picture on the screen, as drawScene works it out for an upright sprite; none
// for one drawn turned (a negative x scale turns it half round).
std::optional<Rect> shownPart(const SpriteInfo& info, const Place& place, bool flipX,
                              const PlanView& view) {
  if (!place.upright || !(place.scale.x > 0.0f) || place.scale.y == 0.0f) return std::nullopt;
  const float pivotX = flipX ? 1.0f - info.pivot.x : info.pivot.x;
  const Rect bounds{-pivotX * info.size.x, -info.pivot.y * info.size.y, info.size.x, info.size.y};
  const float worldX = place.at.x + place.scale.x * (bounds.x + bounds.w * 0.5f);
  const float worldY = place.at.y + place.scale.y * (bounds.y + bounds.h * 0.5f);
  const Vec2 centre{view.origin.x + worldX * view.ppu, view.origin.y - worldY * view.ppu};
  const float w = bounds.w * place.scale.x * view.ppu;
  const float h = bounds.h * std::fabs(place.scale.y) * view.ppu;
  const float left = centre.x - 0.5f * w, top = centre.y - 0.5f * h;
  float u0 = std::clamp(-left / w, 0.0f, 1.0f);
  float u1 = std::clamp((view.screen.x - left) / w, 0.0f, 1.0f);
  float v0 = std::clamp(-top / h, 0.0f, 1.0f);
  float v1 = std::clamp((view.screen.y - top) / h, 0.0f, 1.0f);
  if (flipX) {
    const float t = 1.0f - u1;
    u1 = 1.0f - u0;
    u0 = t;
  }
  if (place.scale.y < 0.0f) {
    const float t = 1.0f - v1;
    v1 = 1.0f - v0;
    v0 = t;
  }
  return Rect{u0, v0, u1 - u0, v1 - v0};
}

// The smallest share holding both; none when either is none.
std::optional<Rect> holdingBoth(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (!a || !b) return std::nullopt;
  const float x0 = std::min(a->x, b->x), y0 = std::min(a->y, b->y);
  const float x1 = std::max(a->x + a->w, b->x + b->w), y1 = std::max(a->y + a->h, b->y + b->h);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

class Planner {
 public:
  Planner(const SpriteCatalog& catalog, const PlanView& view) : catalog_(catalog), view_(view) {}

  void objects(const nlohmann::json& list, const Place& parent, bool parentActive, int depth) {
    if (!list.is_array() || depth > kMaxDepth) return;
    for (const auto& o : list) {
      if (!o.is_object()) continue;
      const Vec2 own = vectorOf(o, "scale", {1.0f, 1.0f});
      const Vec2 p = vectorOf(o, "position", {0.0f, 0.0f});
      Place place;
      place.at = {parent.at.x + parent.scale.x * p.x, parent.at.y + parent.scale.y * p.y};
      place.scale = {parent.scale.x * own.x, parent.scale.y * own.y};
      place.upright = parent.upright && !turns(o);
      const auto a = o.find("active");
      const bool active = parentActive && !(a != o.end() && a->is_boolean() && !a->get<bool>());
      if (const auto c = o.find("components"); c != o.end() && c->is_array())
        for (const auto& comp : *c) component(comp, place, active);
      if (const auto ch = o.find("children"); ch != o.end()) objects(*ch, place, active, depth + 1);
    }
  }

  std::vector<PlannedPicture> take() { return std::move(out_); }

 private:
  void component(const nlohmann::json& comp, const Place& place, bool active) {
    if (!comp.is_object()) return;
    const std::string type = comp.value("type", std::string());
    if (type == "Sprite" || type == "ClippedSprite") {
      if (const auto s = comp.find("sprite"); s != comp.end() && s->is_string()) {
        const auto flip = comp.find("flipX");
        const bool flipX = flip != comp.end() && flip->is_boolean() && flip->get<bool>();
        add(s->get<std::string>(), place, active, type == "Sprite", flipX);
      }
    } else if (type == "SpriteAnimator") {
      const auto clips = comp.find("clips");
      if (clips == comp.end() || !clips->is_array()) return;
      for (const auto& clip : *clips) {
        if (!clip.is_object()) continue;
        const auto frames = clip.find("frames");
        if (frames == clip.end() || !frames->is_array()) continue;
        for (const auto& f : *frames)
          if (f.is_string()) add(f.get<std::string>(), place, active, false, false);
      }
    }
  }

  // `whole`: the sprite draws its picture whole (a Sprite, not clipped or animated).
  void add(const std::string& name, const Place& place, bool active, bool whole, bool flipX) {
    const SpriteInfo* info = catalog_.find(name);
    if (!info) return;
    const float pixels =
        std::max(std::fabs(info->size.x * place.scale.x), std::fabs(info->size.y * place.scale.y)) *
        view_.ppu;
    if (!(pixels > 0.0f)) return;
    const int side = rasterSize(pixels);
    const std::optional<Rect> shown = whole ? shownPart(*info, place, flipX, view_) : std::nullopt;
    for (PlannedPicture& p : out_) {
      if (p.sprite != info->name || p.side != side) continue;
      p.active = p.active || active;
      p.shown = holdingBoth(p.shown, shown);
      return;
    }
    out_.push_back({info->name, side, active, shown});
  }

  const SpriteCatalog& catalog_;
  PlanView view_;
  std::vector<PlannedPicture> out_;
};

}  // namespace

std::vector<PlannedPicture> scenePictures(const nlohmann::json& scene, const SpriteCatalog& catalog,
                                          Vec2 screen) {
  if (!scene.is_object() || !(screen.x > 0.0f) || !(screen.y > 0.0f)) return {};
  const auto objects = scene.find("objects");
  if (objects == scene.end()) return {};
  // As Camera::pixelsPerUnit: the 16:9 design frame is always fully visible.
  float halfHeight = 3.0f;
  const FoundCamera camera = cameraOf(*objects, {0.0f, 0.0f}, 0);
  if (camera.camera) {
    const auto h = camera.camera->find("halfHeight");
    if (h != camera.camera->end() && h->is_number() && h->get<float>() > 0.0f)
      halfHeight = h->get<float>();
  }
  constexpr float kDesignAspect = 16.0f / 9.0f;
  const float visibleHalfHeight =
      std::max(halfHeight, halfHeight * kDesignAspect / (screen.x / screen.y));
  const float visibleHalfWidth = visibleHalfHeight * screen.x / screen.y;
  PlanView view;
  view.screen = screen;
  view.ppu = screen.y / (2.0f * visibleHalfHeight);
  // As Camera::worldToScreen of the world's origin, y turned down.
  view.origin = {(-camera.eye.x / visibleHalfWidth + 1.0f) * 0.5f * screen.x,
                 screen.y - (-camera.eye.y / visibleHalfHeight + 1.0f) * 0.5f * screen.y};
  Planner planner(catalog, view);
  planner.objects(*objects, Place{}, true, 0);
  return planner.take();
}

}  // namespace bake
