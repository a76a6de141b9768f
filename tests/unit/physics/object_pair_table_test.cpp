// The physics' table of touching object pairs against a std::map doing the same work, frame after
// frame: keys both ways round, a key stored twice, more keys than were expected, and a table
// emptied for the next frame.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/core/random.hpp"
#include "platform/physics/object_pair_table.hpp"

namespace bake::test {
namespace {

// Stand-ins for objects: only their addresses are used.
const GameObject* object(int i) {
  static char places[64];
  return reinterpret_cast<const GameObject*>(&places[i]);
}

TEST(ObjectPairTable, FindsWhatWasStoredAndNothingElse) {
  struct Case {
    const char* name;
    std::size_t expected;  // what reset is told to make room for
    int keys;              // keys stored this frame
  };
  const Case cases[] = {
      {"an empty frame", 0, 0},
      {"as many as expected", 20, 20},
      {"far more than expected", 2, 300},
      {"fewer than expected", 500, 5},
  };
  ObjectPairTable table;
  EXPECT_FALSE(table.contains({object(0), object(1)}));  // never reset
  Random r(3);
  for (int frame = 0; frame < 3; ++frame)
    for (const Case& c : cases) {
      table.reset(c.expected);
      std::map<std::pair<const GameObject*, const GameObject*>, std::uint32_t> model;
      for (int k = 0; k < c.keys; ++k) {
        const ObjectPairTable::Key key{object(r.range(0, 40)), object(r.range(0, 40))};
        const auto value = static_cast<std::uint32_t>(k);
        const bool fresh = model.emplace(std::pair{key.first, key.second}, value).second;
        EXPECT_EQ(table.insert(key, value), fresh) << c.name;
      }
      EXPECT_EQ(table.size(), model.size()) << c.name;
      for (int a = 0; a < 40; ++a)
        for (int b = 0; b < 40; ++b) {
          const auto it = model.find({object(a), object(b)});
          const std::uint32_t* found = table.find({object(a), object(b)});
          ASSERT_EQ(found != nullptr, it != model.end()) << c.name << " " << a << "," << b;
          if (found) {
            EXPECT_EQ(*found, it->second) << c.name;  // the first value stored stays
          }
        }
    }
}

TEST(ObjectPairTable, APairAndItsReverseAreDifferentKeys) {
  ObjectPairTable table;
  table.reset(1);
  EXPECT_TRUE(table.insert({object(1), object(2)}, 7));
  EXPECT_EQ(table.find({object(2), object(1)}), nullptr);
  EXPECT_TRUE(table.insert({object(2), object(1)}, 8));
  EXPECT_EQ(*table.find({object(1), object(2)}), 7u);
  EXPECT_EQ(*table.find({object(2), object(1)}), 8u);
  table.reset(1);
  EXPECT_EQ(table.size(), 0u);
  EXPECT_FALSE(table.contains({object(1), object(2)}));
}

}  // namespace
}  // namespace bake::test
