/*
 * Checks the row arithmetic that spares drawing picture copies where later ones cover them. One
 * table gives the screen rows a copy surely fills with opaque pixels; the other takes such rows
 * for a list of copies and gives the parts of each still to be drawn. The two functions are tested
 * apart, with spans written by hand. Spans are half-open: top is included, bottom is not.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/render/covered_rows.hpp"

namespace bake {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowSpan.
void PrintTo(RowSpan s, std::ostream* os) {
  *os << "[" << s.top << ", " << s.bottom << ")";
}
}  // namespace bake

namespace bake::test {
namespace {

struct OpaqueCase {
  const char* name;
  // Target values are in screen pixels, source values in rows of the picture; their heights give
  // the scale.
  float targetTop, targetHeight, sourceTop, sourceHeight;
  int opaqueTop, opaqueBottom;
  bool flipped;
  // Left empty when no row may count as opaque.
  RowSpan rows;
};

// Rows whose pixels could mix a see-through texel in (a texel and a pixel from the band's edges)
// are never counted opaque; what is left is the band on the screen.
TEST(OpaqueScreenRows, AreTheBandOnTheScreenLessATexelAndAPixelAtEitherEdge) {
  // Twice as high: the band 100 to 200 loses a texel at either edge, 101 to 199, lands on 10 + 202
  // = 212 to 10 + 398 = 408, then loses a pixel: 213 to 407. With only a part copied, the band is
  // first cut to that part: 150 to 200 becomes 0 to 50, then 2 to 48.
  const OpaqueCase cases[] = {
      {"copied one to one", 0.0f, 400.0f, 0.0f, 400.0f, 100, 200, false, {102, 198}},
      {"drawn twice as high", 10.0f, 800.0f, 0.0f, 400.0f, 100, 200, false, {213, 407}},
      {"drawn half as high", 0.0f, 200.0f, 0.0f, 400.0f, 100, 200, false, {51, 99}},
      {"mirrored top to bottom", 0.0f, 400.0f, 0.0f, 400.0f, 100, 200, true, {202, 298}},
      {"a part of the picture", 0.0f, 100.0f, 150.0f, 100.0f, 100, 200, false, {2, 48}},
      {"the whole picture opaque", -120.0f, 960.0f, 0.0f, 1024.0f, 0, 1024, false, {-118, 838}},
      {"a band too thin to count", 0.0f, 400.0f, 0.0f, 400.0f, 100, 102, false, {}},
      {"no band", 0.0f, 400.0f, 0.0f, 400.0f, 0, 0, false, {}},
      {"the band outside the part copied", 0.0f, 100.0f, 300.0f, 100.0f, 100, 200, false, {}},
  };
  for (const OpaqueCase& c : cases) {
    const RowSpan got = opaqueScreenRows(c.targetTop, c.targetHeight, c.sourceTop, c.sourceHeight,
                                         c.opaqueTop, c.opaqueBottom, c.flipped);
    // An empty result may hold any top and bottom, so only its emptiness is compared.
    if (c.rows.empty())
      EXPECT_TRUE(got.empty()) << c.name;
    else
      EXPECT_EQ(got, c.rows) << c.name;
  }
}

struct VisibleCase {
  const char* name;
  // Both lists run in drawing order, one entry for each copy; an empty opaque span hides nothing.
  std::vector<RowSpan> rows, opaque;
  // For each copy, the spans left to draw, from top to bottom.
  std::vector<std::vector<RowSpan>> shown;
};

TEST(VisibleRows, LeaveOutOnlyWhatOpaqueCopiesDrawnLaterHide) {
  // In the first case the table's opaque rows start at 400, so the background keeps 0 to 400; the
  // table, drawn last, is only cut at the screen's 720 rows.
  const VisibleCase cases[] = {
      {"a table over the lower part of a background",
       {{-120, 840}, {336, 840}},
       {{0, 720}, {400, 840}},
       {{{0, 400}}, {{336, 720}}}},
      {"a copy under a whole-screen picture is not drawn",
       {{100, 200}, {-10, 730}},
       {{}, {0, 720}},
       {{}, {{0, 720}}}},
      {"a band across the middle cuts a copy in two",
       {{0, 720}, {300, 400}},
       {{}, {300, 400}},
       {{{0, 300}, {400, 720}}, {{300, 400}}}},
      {"two bands that meet hide what is under both",
       {{100, 300}, {0, 200}, {200, 720}},
       {{}, {0, 200}, {200, 720}},
       {{}, {{0, 200}}, {{200, 720}}}},
      {"a copy drawn after an opaque one is whole",
       {{0, 720}, {100, 200}},
       {{0, 720}, {}},
       {{{0, 720}}, {{100, 200}}}},
      {"what lies off the screen is not counted",
       {{-50, 50}, {700, 800}},
       {{}, {}},
       {{{0, 50}}, {{700, 720}}}},
  };
  for (const VisibleCase& c : cases) {
    std::vector<std::vector<RowSpan>> shown;
    visibleRows(c.rows, c.opaque, 720, shown);
    // Stops here on a wrong count, since the loop below indexes both lists by the same copy.
    ASSERT_EQ(shown.size(), c.shown.size()) << c.name;
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(shown[i], c.shown[i]) << c.name << ", copy " << i;
  }
}

}  // namespace
}  // namespace bake::test
