// The shop's treats dressed from the choices of levels 1 and 2: every value of every table, and
// values of 0 or out of range leaving a kind as the scene gives it while the others are dressed.
#include <gtest/gtest.h>

#include "levels/shop/treat_display.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"

namespace bake {
namespace {

// The six treats with their layers, each layer showing "plain" until it is dressed.
std::string shopShelf() {
  std::string objects = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                            "components": [{"type": "Camera"}]})";
  for (const char* layer : {"cone", "cone2", "cone3", "fruitz", "fruitz2", "fruitz3", "sprinklez",
                            "sprinklez2", "sprinklez3", "sauced1", "sauced2", "sauced3", "fruitzd1",
                            "fruitzd2", "fruitzd3", "sprinklezd1", "sprinklezd2", "sprinklezd3"})
    objects += std::string(R"(, {"name": ")") + layer +
               R"(", "components": [{"type": "Sprite", "sprite": "confetti"}]})";
  return R"({"objects": [)" + objects + "]}";
}

class TreatDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    ASSERT_TRUE(p.loadText(shopShelf(), "shelf"));
  }
  void TearDown() override { resetProcessState(); }
  std::string spriteOf(std::string_view name) {
    return p.object(std::string(name))->require<Sprite>().sprite;
  }
  // Every layer of the kind shows `sprite`.
  void expectKind(const LayerKind& kind, const std::string& sprite) {
    for (std::string_view layer : kind.layers) EXPECT_EQ(spriteOf(layer), sprite) << layer;
  }
  TestPlayer p;
};

TEST_F(TreatDisplay, EveryStoredValueShowsItsPicture) {
  struct Case {
    std::span<const LayerKind> kinds;
    void (*dress)(Scene&);
  };
  for (const Case& c : {Case{cupLayerKinds(), &changecups}, Case{donutLayerKinds(), &changedonut}})
    for (const LayerKind& kind : c.kinds)
      for (const ToppingChoice& choice : kind.table) {
        SCOPED_TRACE(std::string(kind.layers[0]) + " = " + std::to_string(choice.stored));
        GameManager::Instance().*kind.field = choice.stored;
        c.dress(p.engine().scene());
        expectKind(kind, std::string(choice.sprite));
      }
  // The names the shop must show for the edge values.
  GameManager& gm = GameManager::Instance();
  gm.sprinklel = 3;
  gm.sprinkleld = 4;
  gm.sauceld = 1;
  gm.saucel = 7;
  changecups(p.engine().scene());
  changedonut(p.engine().scene());
  EXPECT_EQ(spriteOf("sprinklez2"), "sprinkle (5)");
  EXPECT_EQ(spriteOf("sprinklezd3"), "6");
  EXPECT_EQ(spriteOf("sauced1"), "yelow");
  EXPECT_EQ(spriteOf("cone3"), "purple 1");
}

TEST_F(TreatDisplay, NothingChosenOrOutOfRangeLeavesThatKindAlone) {
  GameManager& gm = GameManager::Instance();
  for (int odd : {0, -1, 8, 5}) {
    SCOPED_TRACE(odd);
    gm.fruitl = odd;  // fruit has four choices: 5 is out of range too
    gm.saucel = 2;    // dressed
    gm.sprinklel = odd;
    gm.sauceld = odd;
    gm.fruitld = 3;  // dressed
    gm.sprinkleld = odd;
    for (int twice = 0; twice < 2; ++twice) {  // dressing again changes nothing more
      changecups(p.engine().scene());
      changedonut(p.engine().scene());
    }
    expectKind(cupLayerKinds()[0], "confetti");
    expectKind(cupLayerKinds()[1], "pink");
    expectKind(cupLayerKinds()[2], "confetti");
    expectKind(donutLayerKinds()[0], "confetti");
    expectKind(donutLayerKinds()[1], "fruits (3)");
    expectKind(donutLayerKinds()[2], "confetti");
    ASSERT_TRUE(p.loadText(shopShelf(), "shelf"));  // a fresh shelf for the next value
  }
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

}  // namespace
}  // namespace bake
