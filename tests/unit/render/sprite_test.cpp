/*
 * Covers what a picture or text needs around it: the catalogue that turns names into ids, sizes
 * and pivots, the settings read from scene JSON, the offsets shared by material name, and the
 * choice of which components run each frame. A Sprite keeps its picture by name and looks up the
 * engine's SpriteCatalog for its id and bounds, so the sprite tests that name a picture call
 * addCatalog first. LogCapture shows which mistakes are reported and how often.
 */
#include <gtest/gtest.h>

#include "platform/core/fields.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
#include "render_helpers.hpp"

namespace bake::test {
namespace {

TEST(SpriteCatalog, NamesMapToIdsAndDuplicatesKeepTheFirstEntry) {
  SpriteCatalog c;
  const int bowl = c.add({"bowl", "bowl.svg", {2, 1}});
  const int cup = c.add({"cup", "cup.svg"});
  // Adding a known name again returns the first id and drops the new file and size, so ids already
  // handed out keep their meaning.
  EXPECT_EQ(c.add({"bowl", "other.svg", {9, 9}}), bowl);
  EXPECT_EQ(c.find("bowl")->file, "bowl.svg");
  EXPECT_EQ(c.idOf("cup"), cup);
  EXPECT_EQ(c.idOf(""), -1);
  EXPECT_EQ(c.idOf("nothing"), -1);
  // With two entries, -1 and 2 fall on either side of the valid ids and give null rather than an
  // out-of-range read.
  EXPECT_EQ(c.info(-1), nullptr);
  EXPECT_EQ(c.info(2), nullptr);
  EXPECT_EQ(c.all().size(), 2u);
}

TEST(Sprite, SizeAndBoundsComeFromTheCatalogue) {
  Engine e;
  addCatalog(e);
  auto& o = e.scene().create("o");
  auto& s = o.add<Sprite>();
  EXPECT_EQ(s.size(), (Vec2{1, 1}));  // no picture: 1 x 1
  EXPECT_EQ(s.localBounds(), (Rect{-0.5f, -0.5f, 1, 1}));

  s.setSprite("bowl");
  EXPECT_EQ(s.size(), (Vec2{2, 1}));
  // The bounds start at minus pivot times size: a 2 x 1 picture with pivot (0.5, 0.5) starts at
  // (-1, -0.5).
  EXPECT_EQ(s.localBounds(), (Rect{-1.0f, -0.5f, 2, 1}));

  // A pivot at the bottom-left corner; flipping mirrors the picture about it.
  s.setSprite("flag");
  EXPECT_EQ(s.localBounds(), (Rect{0.0f, 0.0f, 1, 3}));
  s.flipX = true;
  // Mirrored about the pivot at x 0, the span 0..1 becomes -1..0, while the size and the vertical
  // span stay the same.
  EXPECT_EQ(s.localBounds(), (Rect{-1.0f, 0.0f, 1, 3}));
}

TEST(Sprite, IdsGoThroughTheCatalogue) {
  Engine e;
  auto& catalog = addCatalog(e);
  LogCapture logs(e);
  auto& s = e.scene().create("cake").add<Sprite>();
  EXPECT_EQ(s.spriteId(), -1);
  s.setSpriteId(catalog.idOf("flag"));
  EXPECT_EQ(s.sprite, "flag");
  EXPECT_EQ(s.spriteId(), catalog.idOf("flag"));
  // The id for no picture is ignored without an error, whereas the unknown id 99 below is logged
  // with the object's name. Both leave the current picture alone.
  s.setSpriteId(-1);  // leaves it as it is
  EXPECT_EQ(s.sprite, "flag");
  EXPECT_TRUE(logs.errors.empty());
  s.setSpriteId(99);
  EXPECT_EQ(s.sprite, "flag");
  ASSERT_EQ(logs.errors.size(), 1u);
  EXPECT_NE(logs.errors[0].find("cake"), std::string::npos);
}

TEST(Sprite, UnknownPictureIsReportedOnceWithSpriteAndObject) {
  Engine e;
  addCatalog(e);
  LogCapture logs(e);
  auto& o = e.scene().create("tray");
  auto s = std::make_unique<Sprite>();
  // The name goes straight into the field before the sprite joins an object, so setSprite plays no
  // part in finding the mistake.
  s->sprite = "spoonn";
  o.addComponent(std::move(s));
  o.add<Sprite>().sprite = "bowl";
  // Three frames must still give a single error, and the valid second sprite on the same object
  // adds none.
  frames(e, 3);
  ASSERT_EQ(logs.errors.size(), 1u);
  EXPECT_NE(logs.errors[0].find("\"spoonn\""), std::string::npos);
  EXPECT_NE(logs.errors[0].find("\"tray\""), std::string::npos);
}

TEST(RenderFields, SceneSettingsAreRead) {
  const auto json = nlohmann::json::parse(R"({
    "sprite": "bowl", "color": [1, 0, 0, 0.5], "sortingOrder": 4, "flipX": true,
    "material": "belt", "clip": [0, 0, 0.25, 1]})");
  Fields f(json, "/objects/0/components/1");
  ClippedSprite s;
  s.configure(f);
  EXPECT_EQ(s.sprite, "bowl");
  EXPECT_EQ(s.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(s.sortingOrder, 4);
  EXPECT_TRUE(s.flipX);
  EXPECT_EQ(s.materialName(), "belt");
  EXPECT_EQ(s.clip, (Rect{0, 0, 0.25f, 1}));
  // An empty unread list proves that configure consumed every key in the JSON, including those
  // that belong to the base Sprite.
  EXPECT_TRUE(f.unread().empty());

  const auto text = nlohmann::json::parse(R"({"text": "3", "anchor": "right", "bold": true,
    "characterSize": 0.6, "maxWidth": 4, "sortingOrder": 2, "color": [0, 0, 0]})");
  Fields tf(text, "/objects/1/components/0");
  TextMesh t;
  t.configure(tf);
  EXPECT_EQ(t.text, "3");
  EXPECT_EQ(t.anchor, TextMesh::Anchor::Right);
  EXPECT_TRUE(t.bold);
  EXPECT_FLOAT_EQ(t.characterSize, 0.6f);
  EXPECT_FLOAT_EQ(t.maxWidth, 4.0f);
  EXPECT_TRUE(tf.unread().empty());

  const auto bad = nlohmann::json::parse(R"({"anchor": "middle"})");
  Fields bf(bad, "/objects/1/components/0");
  TextMesh b;
  // An anchor word that is not known is refused with an exception instead of falling back to a
  // default.
  EXPECT_THROW(b.configure(bf), SceneFileError);
}

TEST(Materials, OffsetsAreSharedByName) {
  Materials m;
  EXPECT_EQ(m.offset("belt"), (Vec2{}));
  m.setOffset("belt", {0.25f, 0});
  // A second set replaces the first, so the result is 0.5 and not the sum 0.75. A name that was
  // never set reads as zero.
  m.setOffset("belt", {0.5f, 0});
  m.setOffset("sky", {0, 1});
  EXPECT_EQ(m.offset("belt"), (Vec2{0.5f, 0}));
  EXPECT_EQ(m.offset("sky"), (Vec2{0, 1}));
}

// The frame loop passes over pictures and texts, which have nothing to do each frame; a kind made
// from one that does have something to do is run like any other component.
TEST(Sprite, AKindMadeFromASpriteWithAnUpdateIsRunEveryFrame) {
  // Counts its own calls, so the test can tell start running once from update running on each of
  // the three steps.
  struct Pulsing : Sprite {
    void start() override { ++starts; }
    void update() override { ++updates; }
    int starts = 0, updates = 0;
  };
  // Derives one level further down, from ClippedSprite, to show that the update is found there
  // too.
  struct PulsingClip : ClippedSprite {
    void update() override { ++updates; }
    int updates = 0;
  };
  Engine e;
  auto& o = e.scene().create("heart");
  auto& pulse = o.add<Pulsing>();
  auto& clip = o.add<PulsingClip>();
  auto& plain = o.add<Sprite>();
  o.add<ClippedSprite>();
  o.add<TextMesh>();
  for (int i = 0; i < 3; ++i) e.step(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(pulse.starts, 1);
  EXPECT_EQ(pulse.updates, 3);
  EXPECT_EQ(clip.updates, 3);
  // The plain sprite shares its object with the pulsing ones, so the choice is made for each
  // component and not for the whole object.
  EXPECT_FALSE(plain.runsEachFrame());
  EXPECT_TRUE(pulse.runsEachFrame());
}

}  // namespace
}  // namespace bake::test
