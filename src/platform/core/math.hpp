// Small value types shared by the whole engine: vectors, colours, rectangles and the 2D affine
// transform that turns an object's local frame into world coordinates.
#pragma once

#include <cmath>
#include <numbers>

namespace bake {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
  float length() const { return std::hypot(x, y); }
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3, Vec3) = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec2 xy() const { return {x, y}; }
};

// RGBA, each channel 0..1. Sprites are shown by white alpha 1 and hidden by white alpha 0.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  friend bool operator==(Color, Color) = default;
  static constexpr Color white(float alpha = 1.0f) { return {1.0f, 1.0f, 1.0f, alpha}; }
};

// Axis-aligned rectangle given by its lower-left corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  friend bool operator==(Rect, Rect) = default;
};

// 2D affine map p' = [a c; b d] p + (tx, ty), with a separate depth offset and scale for z.
struct Affine2 {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
  float tz = 0.0f, sz = 1.0f;

  static Affine2 fromTRS(Vec3 t, float rotationDeg, Vec3 s) {
    const float r = rotationDeg * kDegToRad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z, s.z};
  }
  Vec3 apply(Vec3 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
  }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {
        a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d, b * o.c + d * o.d,
        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, sz * o.tz + tz,    sz * o.sz};
  }
  Affine2 inverse() const {
    const float det = a * d - b * c;
    const float id = det != 0.0f ? 1.0f / det : 0.0f;
    const float isz = sz != 0.0f ? 1.0f / sz : 0.0f;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0.0f, 0.0f, -tz * isz, isz};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

inline float clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace bake
