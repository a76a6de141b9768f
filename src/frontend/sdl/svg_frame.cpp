/*
 * Reads and rewrites the drawing area of an SVG by scanning its root start tag by hand, without
 * parsing the rest. rootTag records each attribute with its span in the text; svgFrame takes the
 * area from the values, and withSvgFrame uses the spans to cut and replace attributes in a copy.
 */
#include "frontend/sdl/svg_frame.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bake {

namespace {

struct Attribute {
  std::string name;
  std::string value;
  std::size_t begin = 0;  // the attribute's span in the text, name to closing quote
  std::size_t end = 0;
};

struct RootTag {
  std::size_t nameEnd = 0;  // just after "<svg"
  std::vector<Attribute> attributes;
};

// Finds the first "<svg" followed by white space, '>' or '/', so a longer element name that merely
// starts that way is passed over. Gives nullopt when the tag is cut short or an attribute has no
// quoted value.
std::optional<RootTag> rootTag(const std::string& svg) {
  std::size_t at = 0;
  while ((at = svg.find("<svg", at)) != std::string::npos) {
    const std::size_t after = at + 4;
    if (after < svg.size() && (std::isspace(static_cast<unsigned char>(svg[after])) ||
                               svg[after] == '>' || svg[after] == '/'))
      break;
    at = after;
  }
  if (at == std::string::npos) return std::nullopt;
  RootTag tag;
  tag.nameEnd = at + 4;
  std::size_t i = tag.nameEnd;
  for (;;) {
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    if (i >= svg.size()) return std::nullopt;
    if (svg[i] == '>' || svg[i] == '/') return tag;
    Attribute a;
    a.begin = i;
    while (i < svg.size() && svg[i] != '=' && !std::isspace(static_cast<unsigned char>(svg[i])) &&
           svg[i] != '>')
      ++i;
    a.name = svg.substr(a.begin, i - a.begin);
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    if (i >= svg.size() || svg[i] != '=') return std::nullopt;
    ++i;
    while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
    const char quote = svg[i++];
    // Looking for the same quote that opened the value lets it contain the other kind of quote,
    // '>' or '/'.
    const std::size_t close = svg.find(quote, i);
    if (close == std::string::npos) return std::nullopt;
    a.value = svg.substr(i, close - i);
    // Example: when the root starts the text and one space and width="10" follow, begin is 5, the
    // closing quote is at 14 and end is 15.
    a.end = close + 1;
    i = a.end;
    tag.attributes.push_back(std::move(a));
  }
}

const Attribute* find(const RootTag& tag, const std::string& name) {
  for (const auto& a : tag.attributes)
    if (a.name == name) return &a;
  return nullptr;
}

// A length in user units: a plain number or one in px.
std::optional<double> length(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  // Written as a negation so that NaN is refused along with zero and negative numbers. "10px"
  // gives 10, while "100%" and "5em" fail on their unit below.
  if (end == begin || !(v > 0.0)) return std::nullopt;
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  if (!unit.empty() && unit != "px") return std::nullopt;
  return v;
}

}  // namespace

std::optional<SvgFrame> svgFrame(const std::string& svg) {
  const auto tag = rootTag(svg);
  if (!tag) return std::nullopt;
  // A viewBox decides alone: if it is malformed or has no area, the result is nullopt, even when
  // width and height are usable.
  if (const Attribute* box = find(*tag, "viewBox")) {
    SvgFrame f;
    std::string text = box->value;
    // Commas count as separators too, so "0,0,24,24" reads like "0 0 24 24".
    for (char& c : text)
      if (c == ',') c = ' ';
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf", &f.x, &f.y, &f.w, &f.h) == 4 && f.w > 0.0 &&
        f.h > 0.0)
      return f;
    return std::nullopt;
  }
  const Attribute* w = find(*tag, "width");
  const Attribute* h = find(*tag, "height");
  if (!w || !h) return std::nullopt;
  const auto wv = length(w->value), hv = length(h->value);
  if (!wv || !hv) return std::nullopt;
  return SvgFrame{0.0, 0.0, *wv, *hv};
}

std::optional<std::string> withSvgFrame(const std::string& svg, SvgFrame frame) {
  const auto tag = rootTag(svg);
  if (!tag) return std::nullopt;
  std::string out = svg;
  // Attributes are cut from the last to the first, so earlier spans stay where they were.
  for (auto it = tag->attributes.rbegin(); it != tag->attributes.rend(); ++it)
    if (it->name == "viewBox" || it->name == "width" || it->name == "height" ||
        it->name == "preserveAspectRatio")
      out.erase(it->begin, it->end - it->begin);
  // Nine significant digits take at most 16 characters a number, so the text needs at most 78
  // characters and its terminator.
  char box[160];
  std::snprintf(box, sizeof box, " viewBox=\"%.9g %.9g %.9g %.9g\"", frame.x, frame.y, frame.w,
                frame.h);
  // Every cut lies after nameEnd, so this offset still holds. Old viewBox spans had to go first,
  // as XML forbids a repeated attribute.
  out.insert(tag->nameEnd, box);
  return out;
}

}  // namespace bake
