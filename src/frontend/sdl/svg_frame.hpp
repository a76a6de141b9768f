// The drawing area of an SVG's root element, and copies of the SVG that show only part of it.
// Large pictures are rasterised a band of rows at a time this way, spread over frames.
#pragma once

#include <optional>
#include <string>

namespace bake {

struct SvgFrame {
  double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
};

// The root's viewBox, else its width and height (plain numbers or px); nullopt when neither is
// there or they cannot be read.
std::optional<SvgFrame> svgFrame(const std::string& svg);

// The SVG with its root showing `frame`: the viewBox replaced, width and height removed.
std::optional<std::string> withSvgFrame(const std::string& svg, SvgFrame frame);

}  // namespace bake
