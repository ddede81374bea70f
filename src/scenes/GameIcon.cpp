#include "scenes/GameIcon.h"

#include <algorithm>
#include <cmath>

namespace nt::game {

namespace {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }

constexpr float kPi = 3.14159265f;

// All lengths are in units of the icon's half width, so every size draws the
// same picture; only the sample density changes.
constexpr float kTileRadius = 0.94f;
constexpr float kRingRadius = 0.66f;
constexpr float kSphereRadius = 0.30f;

const Rgb kTileEdge{0.05f, 0.00f, 0.11f};
const Rgb kTileCentre{0.00f, 0.01f, 0.04f};
const Rgb kMagenta{1.00f, 0.17f, 0.84f};
const Rgb kViolet{0.55f, 0.25f, 1.00f};
const Rgb kCyan{0.10f, 0.90f, 1.00f};
const Rgb kRingCore{0.80f, 1.00f, 1.00f};
const Rgb kSphere{0.35f, 0.95f, 1.00f};

float Glow(float distance, float width) { return std::exp(-(distance / width) * (distance / width)); }

float SmoothStep(float a, float b, float v) {
  float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Premultiplied colour and coverage of one sample point (y up).
struct Sample {
  Rgb rgb;
  float alpha = 0;
};

Sample Shade(float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  if (r > kTileRadius) return {};

  // The tile: dark violet at the rim fading to near black where the tunnel recedes.
  Rgb c = kTileCentre * (1 - r / kTileRadius) + kTileEdge * (r / kTileRadius);

  // Tunnel rings shrinking towards the vanishing point, each fainter than the last.
  float ringRadius = 0.86f, ringLight = 0.85f;
  for (int k = 0; k < 7; ++k) {
    const float width = 0.006f + 0.025f * ringRadius;
    c = c + (k % 2 == 0 ? kMagenta : kViolet) * (ringLight * Glow(r - ringRadius, width));
    ringRadius *= 0.68f;
    ringLight *= 0.72f;
  }

  // Faint spokes along the tunnel wall, fading out towards its depth.
  constexpr int kSpokes = 12;
  const float phase = (std::atan2(y, x) + kPi) * kSpokes / (2 * kPi);
  const float offset = std::abs(phase - std::round(phase));
  const float spokeDistance = r * std::sin(offset * 2 * kPi / kSpokes);
  c = c + kViolet * (0.3f * Glow(spokeDistance, 0.008f) * SmoothStep(0.15f, 0.85f, r));

  // The neon ring around the sphere: a white-hot core in a wide cyan glow.
  const float ringDistance = r - kRingRadius;
  c = c + kRingCore * Glow(ringDistance, 0.022f) + kCyan * (0.8f * Glow(ringDistance, 0.09f));

  // The sphere, lit from the upper left, over everything behind it.
  if (r < kSphereRadius) {
    const float nx = x / kSphereRadius, ny = y / kSphereRadius;
    const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    const float lx = -0.48f, ly = 0.58f, lz = 0.66f;  // unit length
    const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Half vector between the light and the viewer (0, 0, 1).
    const float hl = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
    const float specular = std::pow(std::max(0.0f, (nx * lx + ny * ly + nz * (lz + 1)) / hl), 40.0f);
    const float rim = std::pow(1 - nz, 3.0f);
    c = kSphere * (0.25f + 0.9f * diffuse) + Rgb{1, 1, 1} * (0.9f * specular) + kCyan * (0.6f * rim);
  } else {
    c = c + kCyan * (0.9f * Glow(r - kSphereRadius, 0.11f));
  }

  return {{std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f)}, 1.0f};
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

std::vector<uint8_t> GameIcon::Render(int size) {
  if (size < kMinSize || size > kMaxSize) return {};
  // Small icons get more samples per pixel; their edges show the most.
  const int grid = size <= 64 ? 6 : size <= 256 ? 4 : 3;
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      Sample sum;
      for (int sy = 0; sy < grid; ++sy) {
        for (int sx = 0; sx < grid; ++sx) {
          const float x = (col + (sx + 0.5f) / grid) / size * 2 - 1;
          const float y = 1 - (row + (sy + 0.5f) / grid) / size * 2;  // rows run top down
          const Sample s = Shade(x, y);
          sum.rgb = sum.rgb + s.rgb * s.alpha;
          sum.alpha += s.alpha;
        }
      }
      uint8_t* px = &rgba[(static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)) * 4];
      const float alpha = sum.alpha / static_cast<float>(grid * grid);
      const float unpremultiply = sum.alpha > 0 ? 1 / sum.alpha : 0;
      px[0] = Byte(sum.rgb.r * unpremultiply);
      px[1] = Byte(sum.rgb.g * unpremultiply);
      px[2] = Byte(sum.rgb.b * unpremultiply);
      px[3] = Byte(alpha);
    }
  }
  return rgba;
}

}  // namespace nt::game
