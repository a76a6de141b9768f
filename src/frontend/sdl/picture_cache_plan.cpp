#include "frontend/sdl/picture_cache_plan.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/picture_cache.hpp"

namespace bake {

namespace {

constexpr int kMaxDepth = 64;

// The x and y of a "scale" field, or 1 where it is missing or malformed.
Vec2 scaleOf(const nlohmann::json& object) {
  const auto it = object.find("scale");
  if (it == object.end() || !it->is_array() || it->size() < 2) return {1.0f, 1.0f};
  const auto& s = *it;
  if (!s[0].is_number() || !s[1].is_number()) return {1.0f, 1.0f};
  return {std::fabs(s[0].get<float>()), std::fabs(s[1].get<float>())};
}

const nlohmann::json* cameraOf(const nlohmann::json& objects, int depth) {
  if (!objects.is_array() || depth > kMaxDepth) return nullptr;
  for (const auto& o : objects) {
    if (!o.is_object()) continue;
    if (const auto c = o.find("components"); c != o.end() && c->is_array())
      for (const auto& comp : *c)
        if (comp.is_object() && comp.value("type", std::string()) == "Camera") return &comp;
    if (const auto ch = o.find("children"); ch != o.end())
      if (const auto* found = cameraOf(*ch, depth + 1)) return found;
  }
  return nullptr;
}

class Planner {
 public:
  Planner(const SpriteCatalog& catalog, float ppu) : catalog_(catalog), ppu_(ppu) {}

  void objects(const nlohmann::json& list, Vec2 parentScale, bool parentActive, int depth) {
    if (!list.is_array() || depth > kMaxDepth) return;
    for (const auto& o : list) {
      if (!o.is_object()) continue;
      const Vec2 own = scaleOf(o);
      const Vec2 scale{parentScale.x * own.x, parentScale.y * own.y};
      const auto a = o.find("active");
      const bool active = parentActive && !(a != o.end() && a->is_boolean() && !a->get<bool>());
      if (const auto c = o.find("components"); c != o.end() && c->is_array())
        for (const auto& comp : *c) component(comp, scale, active);
      if (const auto ch = o.find("children"); ch != o.end()) objects(*ch, scale, active, depth + 1);
    }
  }

  std::vector<PlannedPicture> take() { return std::move(out_); }

 private:
  void component(const nlohmann::json& comp, Vec2 scale, bool active) {
    if (!comp.is_object()) return;
    const std::string type = comp.value("type", std::string());
    if (type == "Sprite" || type == "ClippedSprite") {
      if (const auto s = comp.find("sprite"); s != comp.end() && s->is_string())
        add(s->get<std::string>(), scale, active);
    } else if (type == "SpriteAnimator") {
      const auto clips = comp.find("clips");
      if (clips == comp.end() || !clips->is_array()) return;
      for (const auto& clip : *clips) {
        if (!clip.is_object()) continue;
        const auto frames = clip.find("frames");
        if (frames == clip.end() || !frames->is_array()) continue;
        for (const auto& f : *frames)
          if (f.is_string()) add(f.get<std::string>(), scale, active);
      }
    }
  }

  void add(const std::string& name, Vec2 scale, bool active) {
    const SpriteInfo* info = catalog_.find(name);
    if (!info) return;
    const float pixels =
        std::max(std::fabs(info->size.x) * scale.x, std::fabs(info->size.y) * scale.y) * ppu_;
    if (!(pixels > 0.0f)) return;
    const int side = rasterSize(pixels);
    for (PlannedPicture& p : out_) {
      if (p.sprite != info->name || p.side != side) continue;
      p.active = p.active || active;
      return;
    }
    out_.push_back({info->name, side, active});
  }

  const SpriteCatalog& catalog_;
  float ppu_;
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
  if (const nlohmann::json* camera = cameraOf(*objects, 0)) {
    const auto h = camera->find("halfHeight");
    if (h != camera->end() && h->is_number() && h->get<float>() > 0.0f)
      halfHeight = h->get<float>();
  }
  constexpr float kDesignAspect = 16.0f / 9.0f;
  const float visibleHalfHeight =
      std::max(halfHeight, halfHeight * kDesignAspect / (screen.x / screen.y));
  Planner planner(catalog, screen.y / (2.0f * visibleHalfHeight));
  planner.objects(*objects, {1.0f, 1.0f}, true, 0);
  return planner.take();
}

}  // namespace bake
