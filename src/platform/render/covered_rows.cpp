#include "platform/render/covered_rows.hpp"

#include <algorithm>
#include <cmath>

namespace bake {

RowSpan opaqueScreenRows(float targetTop, float targetHeight, float sourceTop, float sourceHeight,
                         int opaqueTop, int opaqueBottom, bool flipped) {
  if (!(targetHeight > 0.0f) || !(sourceHeight > 0.0f)) return {};
  // The opaque band in rows of the copied part, mirrored with the copy.
  float top = static_cast<float>(opaqueTop) - sourceTop;
  float bottom = static_cast<float>(opaqueBottom) - sourceTop;
  if (flipped) {
    const float t = sourceHeight - bottom;
    bottom = sourceHeight - top;
    top = t;
  }
  top = std::max(top, 0.0f);
  bottom = std::min(bottom, sourceHeight);
  // A pixel whose centre samples at least a texel inside the band on either side mixes only
  // opaque texels; one row more on either side for rounding.
  const float pixelsPerTexel = targetHeight / sourceHeight;
  const float first = targetTop + (top + 1.0f) * pixelsPerTexel - 0.5f;
  const float last = targetTop + (bottom - 1.0f) * pixelsPerTexel - 0.5f;
  RowSpan s{static_cast<int>(std::ceil(first)) + 1, static_cast<int>(std::floor(last))};
  if (s.empty()) return {};
  return s;
}

namespace {

// Adds `s` to the sorted, disjoint spans `set`, merging what touches it.
void addSpan(std::vector<RowSpan>& set, RowSpan s) {
  if (s.empty()) return;
  std::vector<RowSpan> merged;
  merged.reserve(set.size() + 1);
  bool placed = false;
  for (const RowSpan& r : set) {
    if (r.bottom < s.top) {
      merged.push_back(r);
    } else if (s.bottom < r.top) {
      if (!placed) merged.push_back(s);
      placed = true;
      merged.push_back(r);
    } else {
      s.top = std::min(s.top, r.top);
      s.bottom = std::max(s.bottom, r.bottom);
    }
  }
  if (!placed) merged.push_back(s);
  set = std::move(merged);
}

}  // namespace

void visibleRows(const std::vector<RowSpan>& rows, const std::vector<RowSpan>& opaque,
                 int screenRows, std::vector<std::vector<RowSpan>>& shown) {
  shown.resize(rows.size());
  std::vector<RowSpan> hidden;  // rows painted opaque by the copies after the current one
  for (std::size_t i = rows.size(); i-- > 0;) {
    std::vector<RowSpan>& out = shown[i];
    out.clear();
    int at = std::max(rows[i].top, 0);
    const int end = std::min(rows[i].bottom, screenRows);
    for (const RowSpan& h : hidden) {
      if (at >= end) break;
      if (h.bottom <= at) continue;
      if (h.top >= end) break;
      if (h.top > at) out.push_back({at, h.top});
      at = std::max(at, h.bottom);
    }
    if (at < end) out.push_back({at, end});
    addSpan(hidden, opaque[i]);
  }
}

}  // namespace bake
