/*
 * Small value types for points and colours, with interpolation that holds its fraction to 0..1, so
 * callers may pass one that overshoots.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    // z may be left out, so a canvas point is written {x, y}.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Uniform(float v) { return {v, v, v}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Compares exactly, without a tolerance: values reached by different arithmetic may differ.
    constexpr bool operator==(const Vector3&) const = default;
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr bool operator==(const Vector2&) const = default;
};

// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// Lerp(10, 20, 1.5) gives 20, as the fraction is cut to 1 first.
inline float Lerp(float a, float b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}

// Fraction clamped to 0..1, so t >= 1 yields b exactly.
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    // a + (b - a) can be rounded off b, and a test with == would then fail.
    if (t >= 1.0f) return b;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace engine
