#include "platform/content/scene_loader.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "platform/content/json_text.hpp"
#include "platform/core/fields.hpp"

namespace bake {

namespace {

// Deeper nesting than this is a broken file, not a scene; the limit keeps a bad file from
// exhausting the stack.
constexpr int kMaxDepth = 64;

struct ObjectPlan {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position;
  float rotation = 0.0f;
  Vec3 scale{1.0f, 1.0f, 1.0f};
  int parent = -1;  // index into the plan's objects; parents come before their children
  std::vector<std::unique_ptr<Component>> components;
};

class FilePlan : public SceneSource::Plan {
 public:
  std::vector<ObjectPlan> objects;
  std::vector<Fields::Reference> references;

  void instantiate(Engine& engine) override {
    Scene& scene = engine.scene();
    std::vector<GameObject*> made;
    made.reserve(objects.size());
    for (ObjectPlan& p : objects) {
      GameObject& o = scene.create(p.name, p.parent >= 0 ? made[p.parent] : nullptr);
      o.setTag(p.tag);
      o.setLocalPosition(p.position);
      o.setLocalRotation(p.rotation);
      o.setLocalScale(p.scale);
      // No component is attached yet, so this runs no hooks.
      if (!p.active) o.setActive(false);
      made.push_back(&o);
    }
    for (std::size_t i = 0; i < objects.size(); ++i)
      for (auto& c : objects[i].components) made[i]->addComponent(std::move(c), /*wake=*/false);

    // A reference names the first object of the new scene with that name, active or not.
    std::map<std::string, GameObject*> byName;
    for (GameObject* o : made) byName.emplace(o->name(), o);
    for (const Fields::Reference& r : references) *r.slot = byName.at(r.name);

    // Every object exists and every reference is bound: now the components wake, in scene
    // order, all in one batch, so what a component does once its scene is awake (a sound that
    // plays on load) sees what every other component did as it woke. Those on objects inactive
    // in the hierarchy wake when they are activated.
    Engine::WakeBatch batch(engine);
    for (GameObject* o : made) {
      std::vector<Component*> comps;
      for (const auto& c : o->components()) comps.push_back(c.get());
      for (Component* c : comps) engine.wake(*c);
    }
    objects.clear();
    references.clear();
  }
};

// Reads one scene document into a plan; every problem is a SceneFileError.
class PlanReader {
 public:
  explicit PlanReader(const ComponentRegistry& registry) : registry_(registry) {}

  std::unique_ptr<FilePlan> read(const nlohmann::json& doc) {
    plan_ = std::make_unique<FilePlan>();
    if (!doc.is_object()) throw SceneFileError("", "expected an object with an \"objects\" list");
    Fields root(doc, "");
    const nlohmann::json* objects = root.raw("objects");
    if (!objects || !objects->is_array()) root.fail("objects", "expected a list of objects");
    rejectUnread(root, "a scene file");
    for (std::size_t i = 0; i < objects->size(); ++i)
      readObject((*objects)[i], "/objects/" + std::to_string(i), -1, 0);
    checkReferences();
    return std::move(plan_);
  }

 private:
  static void rejectUnread(const Fields& f, const std::string& owner) {
    const auto unread = f.unread();
    if (!unread.empty()) f.fail(unread.front(), "unknown field of " + owner);
  }

  // [x, y] or [x, y, z]; a missing z takes `defaultZ`.
  static bool readVector(Fields& f, const std::string& key, float defaultZ, Vec3& out) {
    const nlohmann::json* v = f.raw(key);
    if (!v) return false;
    float xyz[3] = {0.0f, 0.0f, defaultZ};
    bool ok = v->is_array() && (v->size() == 2 || v->size() == 3);
    for (std::size_t i = 0; ok && i < v->size(); ++i) {
      const auto& e = (*v)[i];
      ok = e.is_number() && std::isfinite(e.get<double>()) &&
           std::fabs(e.get<double>()) <= std::numeric_limits<float>::max();
      if (ok) xyz[i] = static_cast<float>(e.get<double>());
    }
    if (!ok) f.fail(key, "expected [x, y] or [x, y, z]");
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
  }

  void readObject(const nlohmann::json& json, const std::string& pointer, int parent, int depth) {
    if (depth > kMaxDepth)
      throw SceneFileError(
          pointer, "children nested more than " + std::to_string(kMaxDepth) + " levels deep");
    if (!json.is_object()) throw SceneFileError(pointer, "expected an object");
    Fields f(json, pointer);
    ObjectPlan p;
    p.parent = parent;
    if (!f.get("name", p.name)) f.fail("name", "expected the object's name (a string)");
    f.get("tag", p.tag);
    f.get("active", p.active);
    readVector(f, "position", 0.0f, p.position);
    f.get("rotation", p.rotation);
    readVector(f, "scale", 1.0f, p.scale);
    const nlohmann::json* components = f.raw("components");
    if (components && !components->is_array())
      f.fail("components", "expected a list of components");
    const nlohmann::json* children = f.raw("children");
    if (children && !children->is_array()) f.fail("children", "expected a list of objects");
    if (f.has("type"))
      f.fail("type", "unknown field of an object (components go in \"components\")");
    rejectUnread(f, "an object");

    if (components)
      for (std::size_t i = 0; i < components->size(); ++i)
        p.components.push_back(
            readComponent((*components)[i], f.pointerOf("components") + "/" + std::to_string(i)));

    names_.insert(p.name);
    const int index = static_cast<int>(plan_->objects.size());
    plan_->objects.push_back(std::move(p));
    if (children)
      for (std::size_t i = 0; i < children->size(); ++i)
        readObject((*children)[i], f.pointerOf("children") + "/" + std::to_string(i), index,
                   depth + 1);
  }

  std::unique_ptr<Component> readComponent(const nlohmann::json& json, const std::string& pointer) {
    if (!json.is_object()) throw SceneFileError(pointer, "expected an object");
    Fields f(json, pointer);
    if (!f.has("type") || !json.at("type").is_string())
      f.fail("type", "expected the component's type name (a string)");
    const std::string type = json.at("type").get<std::string>();
    std::unique_ptr<Component> c = registry_.create(type);
    if (!c) f.fail("type", "unknown component type \"" + type + "\"");
    bool enabled = true;
    f.get("enabled", enabled);
    try {
      c->configure(f);
    } catch (const SceneFileError&) {
      throw;
    } catch (const std::exception& e) {
      // A component's own reading failed in some other way (a nested setting of the wrong kind).
      throw SceneFileError(pointer, type + ": " + e.what());
    }
    rejectUnread(f, type);
    if (!enabled) c->setEnabled(false);
    for (const Fields::Reference& r : f.references()) plan_->references.push_back(r);
    return c;
  }

  void checkReferences() const {
    for (const Fields::Reference& r : plan_->references)
      if (names_.count(r.name) == 0)
        throw SceneFileError(r.pointer, "no object named \"" + r.name + "\" in this scene");
  }

  const ComponentRegistry& registry_;
  std::unique_ptr<FilePlan> plan_;
  std::set<std::string> names_;
};

// A scene name is one plain file name in the scene folder; it can never reach another folder.
bool plainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name)
    if (ch == '/' || ch == '\\' || ch == '\0') return false;
  return true;
}

}  // namespace

SceneFileSource::SceneFileSource(std::filesystem::path sceneFolder,
                                 const ComponentRegistry& registry)
    : folder_(std::move(sceneFolder)), registry_(&registry) {}

std::filesystem::path SceneFileSource::fileOf(const std::string& name) const {
  return folder_ / (name + ".json");
}

std::unique_ptr<SceneSource::Plan> SceneFileSource::prepare(const std::string& name,
                                                            std::string& error) {
  if (!plainName(name)) {
    error = "\"" + name + "\": not a scene name (a scene is a file name without folders)";
    return nullptr;
  }
  const std::filesystem::path file = fileOf(name);
  std::string text;
  switch (readTextFile(file, text)) {
    case FileRead::Ok:
      break;
    case FileRead::Missing:
      error = file.string() + ": no such scene file";
      return nullptr;
    case FileRead::Unreadable:
      error = file.string() + ": the scene file cannot be read";
      return nullptr;
  }
  return prepareText(text, file.string(), error);
}

std::unique_ptr<SceneSource::Plan> SceneFileSource::prepareText(const std::string& text,
                                                                const std::string& label,
                                                                std::string& error) const {
  std::string problem;
  const std::optional<nlohmann::json> doc = parseJsonText(text, problem);
  if (!doc) {
    error = label + ": " + problem;
    return nullptr;
  }
  try {
    return PlanReader(*registry_).read(*doc);
  } catch (const SceneFileError& e) {
    error = label + ": " + (e.pointer().empty() ? "" : e.pointer() + ": ") + e.problem();
    return nullptr;
  } catch (const std::exception& e) {
    error = label + ": " + e.what();
    return nullptr;
  }
}

}  // namespace bake
