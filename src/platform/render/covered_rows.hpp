// Which rows of the screen a frame's copies still show once what is drawn over them is taken
// away. A copy that paints whole rows of the screen with fully opaque pixels (a background, the
// solid part of a table that spans the screen) hides everything drawn before it in those rows, so
// a renderer may leave them out of the earlier copies (with a clip on whole pixel rows, which
// changes no pixel that is drawn) and save a software driver that work.
#pragma once

#include <vector>

namespace bake {

// Screen rows [top, bottom), y down.
struct RowSpan {
  int top = 0, bottom = 0;
  bool empty() const { return bottom <= top; }
  friend bool operator==(RowSpan, RowSpan) = default;
};

// The screen rows in which a copy paints only opaque pixels: its picture's rows
// [opaqueTop, opaqueBottom) are opaque all across (texture rows, y down), the copy takes source
// rows [sourceTop, sourceTop + sourceHeight) onto target rows [targetTop, targetTop +
// targetHeight) (mirrored when `flipped`), filtered between texels. Rows within a texel and a
// pixel of the band's edges are left out, where filtering could mix in a see-through texel.
RowSpan opaqueScreenRows(float targetTop, float targetHeight, float sourceTop, float sourceHeight,
                         int opaqueTop, int opaqueBottom, bool flipped);

// For copies in drawing order, each with the rows it covers (its target, whole pixels) and the
// rows it paints opaque across the whole screen (empty when none): the rows of each copy that
// nothing after it hides, as spans within the screen's `screenRows`. `shown[i]` empty: copy i is
// hidden; equal to its own rows: nothing of it is hidden.
void visibleRows(const std::vector<RowSpan>& rows, const std::vector<RowSpan>& opaque,
                 int screenRows, std::vector<std::vector<RowSpan>>& shown);

}  // namespace bake
