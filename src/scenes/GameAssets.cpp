#include "scenes/GameAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/MeshFactory.h"
#include "engine/MeshRegistry.h"
#include "scenes/GemMesh.h"

namespace nt::game {

namespace {

// --- pixel helpers -----------------------------------------------------------

// A greyscale canvas with values 0..1, written out as RGBA8.
struct Grey {
  int w, h;
  std::vector<float> v;
  Grey(int w_, int h_) : w(w_), h(h_), v(static_cast<size_t>(w_ * h_), 0.0f) {}
  float& at(int x, int y) { return v[static_cast<size_t>(((y % h + h) % h) * w + ((x % w + w) % w))]; }
  // Brightest-wins plot, wrapping at the edges so patterns tile.
  void Max(int x, int y, float value) {
    float& p = at(x, y);
    p = std::max(p, value);
  }
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::shared_ptr<Texture> MakeTexture(std::string name, const Grey& g, bool alphaFromValue) {
  auto t = std::make_shared<Texture>(std::move(name), g.w, g.h);
  std::vector<uint8_t> px(static_cast<size_t>(g.w * g.h * 4));
  for (size_t i = 0; i < g.v.size(); ++i) {
    uint8_t b = ToByte(g.v[i]);
    px[i * 4 + 0] = px[i * 4 + 1] = px[i * 4 + 2] = b;
    px[i * 4 + 3] = alphaFromValue ? b : 255;
  }
  t->SetPixels(std::move(px));
  return t;
}

// Small integer hash: the same pattern on every run and platform.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
  return static_cast<float>(Hash(a * 73856093U ^ Hash(b * 19349663U ^ Hash(c * 83492791U + 1))) & 0xffffff) /
         16777215.0f;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Tiling value noise: four octaves over wrapped lattices of random values,
// made once per texture so a texel costs a few table reads.
class TiledFbm {
 public:
  TiledFbm(int basePeriod, uint32_t seed) {
    int period = basePeriod;
    for (int o = 0; o < kOctaves; ++o) {
      Lattice& l = lattices_[o];
      l.period = period;
      l.values.resize(static_cast<size_t>(period * period));
      for (int y = 0; y < period; ++y) {
        for (int x = 0; x < period; ++x) {
          l.values[static_cast<size_t>(y * period + x)] =
              Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + static_cast<uint32_t>(o));
        }
      }
      period *= 2;
    }
  }
  // u, v in 0..1 (one tile).
  float operator()(float u, float v) const {
    float sum = 0, amp = 0.5f, norm = 0;
    for (const Lattice& l : lattices_) {
      sum += amp * l.At(u * static_cast<float>(l.period), v * static_cast<float>(l.period));
      norm += amp;
      amp *= 0.5f;
    }
    return sum / norm;
  }

 private:
  static constexpr int kOctaves = 4;
  struct Lattice {
    int period = 1;
    std::vector<float> values;
    float Corner(int x, int y) const {
      x = (x % period + period) % period;
      y = (y % period + period) % period;
      return values[static_cast<size_t>(y * period + x)];
    }
    float At(float x, float y) const {
      const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
      const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
      const float a = Corner(x0, y0), b = Corner(x0 + 1, y0), c = Corner(x0, y0 + 1), d = Corner(x0 + 1, y0 + 1);
      const float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
      return top + (bottom - top) * fy;
    }
  };
  Lattice lattices_[kOctaves];
};

// Stretches a mask so its values span 0..1 evenly (rank order through a
// fine histogram): every dissolve then takes its full time rather than
// jumping over empty ranges.
void Equalize(Grey& g) {
  constexpr int kBins = 4096;
  auto [lo, hi] = std::minmax_element(g.v.begin(), g.v.end());
  const float base = *lo, span = std::max(*hi - *lo, 1e-6f);
  std::vector<uint32_t> cumulative(kBins + 1, 0);
  auto bin = [&](float value) { return std::min(kBins - 1, static_cast<int>((value - base) / span * kBins)); };
  for (float value : g.v) ++cumulative[static_cast<size_t>(bin(value)) + 1];
  for (int i = 0; i < kBins; ++i) cumulative[static_cast<size_t>(i) + 1] += cumulative[static_cast<size_t>(i)];
  const float n = static_cast<float>(g.v.size());
  for (float& value : g.v) {
    const size_t b = static_cast<size_t>(bin(value));
    // The middle of the bin's rank range.
    value = (static_cast<float>(cumulative[b]) + static_cast<float>(cumulative[b + 1])) * 0.5f / n;
  }
}

// A thick segment with a soft glow, wrapped.
void Segment(Grey& g, Vec2 a, Vec2 b, float width, float glow, float core = 1.0f) {
  const float reach = width + glow;
  const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - reach));
  const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + reach));
  const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - reach));
  const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + reach));
  const Vec2 ab = b - a;
  const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
      float d = glm::length(p - (a + ab * t));
      float value = d <= width ? core : core * 0.45f * std::max(0.0f, 1 - (d - width) / glow);
      if (value > 0) g.Max(x, y, value);
    }
  }
}

void Ring(Grey& g, Vec2 c, float radius, float width, float value) {
  const int r = static_cast<int>(std::ceil(radius + width + 1));
  for (int y = -r; y <= r; ++y) {
    for (int x = -r; x <= r; ++x) {
      Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      float d = std::fabs(glm::length(p + c - Vec2(std::floor(c.x), std::floor(c.y)) - c) - radius);
      float cover = std::clamp(width - d + 0.5f, 0.0f, 1.0f);
      if (cover > 0) g.Max(static_cast<int>(std::floor(c.x)) + x, static_cast<int>(std::floor(c.y)) + y, value * cover);
    }
  }
}

// --- surface patterns ----------------------------------------------------------

std::shared_ptr<Texture> GridTexture() {
  constexpr int N = 128;
  Grey g(N, N);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      // Distance to the tile's border lines (which wrap onto each other) and
      // to a faint centre cross.
      auto edge = [](int i) { return std::min(std::fabs(static_cast<float>(i) + 0.5f), std::fabs(static_cast<float>(N - i) - 0.5f)); };
      float d = std::min(edge(x), edge(y));
      float line = d < 1.5f ? 1.0f : std::exp(-(d - 1.5f) * 0.35f) * 0.55f;
      float dc = std::min(std::fabs(static_cast<float>(x) + 0.5f - N / 2.0f), std::fabs(static_cast<float>(y) + 0.5f - N / 2.0f));
      float centre = dc < 0.8f ? 0.35f : 0.0f;
      g.at(x, y) = std::max(line, centre) + 0.04f;
    }
  }
  auto t = MakeTexture("Grid", g, false);
  return t;
}

// Closes a tube's far end (its last ring) with a disc. The tunnel then
// covers every pixel its camera sees, so the camera need not clear its
// picture first: the disc lies past the end of the melt into the
// background, so it shows the background's grey like the tube's far end.
void CloseFarEnd(Mesh& m, int segments) {
  const uint32_t ring = static_cast<uint32_t>(m.vertices.size()) - static_cast<uint32_t>(segments + 1);
  const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
  const Vec3& edge = m.vertices[ring];
  m.vertices.emplace_back(0, 0, edge.z);
  m.normals.emplace_back(0, 0, -1);
  m.uvs.push_back(m.uvs[ring]);
  // Facing back along the axis, at the camera.
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) m.indices.insert(m.indices.end(), {centre, ring + s + 1, ring + s});
  m.MarkChanged();
}

// Turns a tube's UVs so that U runs along its length (the direction the
// scrollers move in X) and V around it.
void SwapUv(Mesh& m) {
  for (Vec2& uv : m.uvs) uv = {uv.y, uv.x};
  m.MarkChanged();
}

std::shared_ptr<Texture> CircuitTexture() {
  constexpr int N = 256, Cell = 16, Cells = N / Cell;
  Grey g(N, N);
  // Faint board texture.
  const TiledFbm board(8, 11);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) g.at(x, y) = 0.03f + 0.03f * board(x / float(N), y / float(N));
  }
  // Traces: walkers on the cell lattice, going straight, sometimes turning by
  // 45 degrees, ending on a pad.
  const int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (uint32_t w = 0; w < 26; ++w) {
    int cx = static_cast<int>(Hash01(w, 1) * Cells), cy = static_cast<int>(Hash01(w, 2) * Cells);
    int dir = static_cast<int>(Hash01(w, 3) * 8) & 7;
    const int steps = 3 + static_cast<int>(Hash01(w, 4) * 7);
    const float bright = 0.55f + 0.45f * Hash01(w, 5);
    Vec2 start(cx * Cell + Cell / 2.0f, cy * Cell + Cell / 2.0f);
    Ring(g, start, 3.5f, 1.3f, bright);
    for (int s = 0; s < steps; ++s) {
      float r = Hash01(w, 10 + static_cast<uint32_t>(s));
      if (r < 0.2f) dir = (dir + 1) & 7;
      else if (r < 0.4f) dir = (dir + 7) & 7;
      Vec2 a(cx * Cell + Cell / 2.0f, cy * Cell + Cell / 2.0f);
      cx += dirs[dir][0];
      cy += dirs[dir][1];
      Vec2 b(cx * Cell + Cell / 2.0f, cy * Cell + Cell / 2.0f);
      // Draw in wrapped copies so traces crossing an edge continue opposite.
      for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
          Vec2 o(static_cast<float>(ox * N), static_cast<float>(oy * N));
          if (std::min(a.x, b.x) + o.x > N + 8 || std::max(a.x, b.x) + o.x < -8) continue;
          if (std::min(a.y, b.y) + o.y > N + 8 || std::max(a.y, b.y) + o.y < -8) continue;
          Segment(g, a + o, b + o, 1.1f, 3.0f, bright);
        }
      }
    }
    Vec2 end(cx * Cell + Cell / 2.0f, cy * Cell + Cell / 2.0f);
    Ring(g, end, 3.0f, 1.6f, bright);
  }
  return MakeTexture("Circuit", g, false);
}

// 5 x 7 bitmaps of "0" and "1", top row first.
constexpr const char* kDigit0[7] = {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."};
constexpr const char* kDigit1[7] = {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};

std::shared_ptr<Texture> BinaryTexture() {
  constexpr int N = 256, Cols = 16, Rows = 8, CellW = N / Cols, CellH = N / Rows, Px = 2;
  Grey g(N, N);
  for (int row = 0; row < Rows; ++row) {
    for (int col = 0; col < Cols; ++col) {
      const uint32_t id = static_cast<uint32_t>(row * Cols + col);
      if (Hash01(id, 7) < 0.18f) continue;  // gaps between words
      const bool one = Hash01(id, 8) < 0.5f;
      const float bright = 0.35f + 0.65f * Hash01(id, 9);
      const char* const* bitmap = one ? kDigit1 : kDigit0;
      const int ox = col * CellW + (CellW - 5 * Px) / 2;
      const int oy = row * CellH + (CellH - 7 * Px) / 2;
      for (int by = 0; by < 7; ++by) {
        for (int bx = 0; bx < 5; ++bx) {
          if (bitmap[by][bx] != '#') continue;
          for (int py = 0; py < Px; ++py) {
            for (int px = 0; px < Px; ++px) {
              // Bitmap rows run downwards; texture rows upwards.
              g.Max(ox + bx * Px + px, oy + (6 - by) * Px + py, bright);
            }
          }
        }
      }
    }
  }
  return MakeTexture("Binary", g, false);
}

// One digit as a particle sprite: the 5 x 7 bitmap scaled up and centred,
// with soft edges and a faint glow so it reads at a few pixels and adds up
// nicely when drawn additively.
std::shared_ptr<Texture> DigitSprite(std::string name, const char* const* bitmap) {
  constexpr int N = 32, Px = 4, W = 5 * Px, H = 7 * Px;
  constexpr float kGlow = 3.0f;  // texels of glow around the strokes
  constexpr int ox = (N - W) / 2, oy = (N - H) / 2;
  Grey g(N, N);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      // Distance from the texel's centre to the nearest lit bitmap cell.
      float best = 1e9f;
      for (int by = 0; by < 7; ++by) {
        for (int bx = 0; bx < 5; ++bx) {
          if (bitmap[by][bx] != '#') continue;
          // Bitmap rows run downwards; texture rows upwards.
          const float x0 = static_cast<float>(ox + bx * Px), y0 = static_cast<float>(oy + (6 - by) * Px);
          const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
          const float dx = std::max({x0 - px, 0.0f, px - (x0 + Px)});
          const float dy = std::max({y0 - py, 0.0f, py - (y0 + Px)});
          best = std::min(best, std::sqrt(dx * dx + dy * dy));
        }
      }
      const float core = std::clamp(1.0f - best, 0.0f, 1.0f);
      const float glow = best < kGlow ? 0.35f * (1.0f - best / kGlow) * (1.0f - best / kGlow) : 0.0f;
      g.at(x, y) = std::max(core, glow);
    }
  }
  auto t = MakeTexture(std::move(name), g, true);
  // White glyph, coverage in alpha: the particle colour tints it.
  std::vector<uint8_t> px = t->pixels();
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  t->SetPixels(std::move(px));
  t->wrapMode = WrapMode::Clamp;
  return t;
}

std::shared_ptr<Texture> RadialTexture(std::string name, int n, float coreWidth, float falloff) {
  Grey g(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float v = 0;
      if (r < 1) {
        float soft = (1 - r * r);
        v = std::pow(soft, falloff);
        if (r < coreWidth) v = std::max(v, 1.0f - r / coreWidth * 0.3f);
      }
      g.at(x, y) = v;
    }
  }
  auto t = MakeTexture(std::move(name), g, true);
  t->wrapMode = WrapMode::Clamp;
  return t;
}

// A round UI sprite: coverage from a function of the radius (0 centre, 1 the
// sprite's edge) and the angle (0..1 of a turn), one pixel of soft edge.
template <class F>
std::shared_ptr<Texture> RoundSprite(std::string name, F coverage) {
  constexpr int n = 128;
  Grey g(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float turn = std::atan2(dy, dx) / 6.2831853f + 0.5f;
      g.at(x, y) = coverage(std::sqrt(dx * dx + dy * dy), turn);
    }
  }
  auto t = MakeTexture(std::move(name), g, true);
  std::vector<uint8_t> px = t->pixels();
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  t->SetPixels(std::move(px));
  t->wrapMode = WrapMode::Clamp;
  return t;
}

// 1 inside [lo, hi], falling off over one pixel of a 128 sprite at each side.
float Band(float r, float lo, float hi) {
  constexpr float px = 2.0f / 128;
  return std::clamp(std::min(r - lo, hi - r) / px + 0.5f, 0.0f, 1.0f);
}

// --- settings icons ------------------------------------------------------------

// A 64 x 64 icon painted from a shape test in icon units (0..64, y up),
// four by four samples a texel for smooth edges. White, shape in alpha.
template <class Inside>
std::shared_ptr<Texture> PaintIcon(std::string name, Inside inside) {
  constexpr int N = 64, S = 4;
  Grey g(N, N);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      int hits = 0;
      for (int sy = 0; sy < S; ++sy) {
        for (int sx = 0; sx < S; ++sx) {
          hits += inside(static_cast<float>(x) + (sx + 0.5f) / S, static_cast<float>(y) + (sy + 0.5f) / S) ? 1 : 0;
        }
      }
      g.at(x, y) = static_cast<float>(hits) / (S * S);
    }
  }
  auto t = MakeTexture(std::move(name), g, true);
  std::vector<uint8_t> px = t->pixels();
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  t->SetPixels(std::move(px));
  t->wrapMode = WrapMode::Clamp;
  return t;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

bool InBox(Vec2 p, float x0, float y0, float x1, float y1) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }

// An arc of a ring around c between two angles (degrees from +x).
bool InArc(Vec2 p, Vec2 c, float radius, float width, float fromDeg, float toDeg) {
  const Vec2 d = p - c;
  const float a = std::atan2(d.y, d.x) * 180.0f / kPi;
  return std::fabs(glm::length(d) - radius) <= width * 0.5f && a >= fromDeg && a <= toDeg;
}

// A speaker: box and cone; on: two sound waves, off: a cross.
std::shared_ptr<Texture> VolumeIcon(std::string name, bool on) {
  return PaintIcon(std::move(name), [on](float x, float y) {
    const Vec2 p(x, y);
    const bool box = InBox(p, 8, 24, 18, 40);
    // The cone widens from the box (height 16) to height 36 at x 32.
    const float half = 8 + (x - 18) * (10.0f / 14.0f);
    const bool cone = x >= 18 && x <= 32 && std::fabs(y - 32) <= half;
    if (box || cone) return true;
    if (on) return InArc(p, {32, 32}, 10, 4.5f, -50, 50) || InArc(p, {32, 32}, 20, 4.5f, -50, 50);
    return SegmentDistance(p, {40, 22}, {56, 42}) <= 2.6f || SegmentDistance(p, {40, 42}, {56, 22}) <= 2.6f;
  });
}

// A phone; on: shaking lines either side, off: struck through.
std::shared_ptr<Texture> VibrationIcon(std::string name, bool on) {
  return PaintIcon(std::move(name), [on](float x, float y) {
    const Vec2 p(x, y);
    const bool outer = InBox(p, 22, 8, 42, 56), inner = InBox(p, 26, 14, 38, 50);
    const bool phone = (outer && !inner) || SegmentDistance(p, {30, 11}, {34, 11}) <= 1.2f;
    if (phone) return true;
    if (on) {
      for (float side : {-1.0f, 1.0f}) {
        const float cx = 32 + side * 16;
        for (int k = 0; k < 3; ++k) {
          const Vec2 a(cx - 3, 20.0f + 8.0f * k), b(cx + 3, 24.0f + 8.0f * k);
          if (SegmentDistance(p, a, b) <= 1.8f) return true;
          if (k < 2 && SegmentDistance(p, b, {cx - 3, 28.0f + 8.0f * k}) <= 1.8f) return true;
        }
      }
      return false;
    }
    return SegmentDistance(p, {12, 8}, {52, 56}) <= 2.8f;
  });
}

std::shared_ptr<Texture> GearIcon() {
  return PaintIcon("Gear", [](float x, float y) {
    const Vec2 d(x - 32, y - 32);
    const float r = glm::length(d);
    const float a = std::atan2(d.y, d.x);
    // Eight teeth: the rim reaches out where the angle is near a tooth.
    const float tooth = std::cos(a * 8) > 0.35f ? 25.0f : 19.0f;
    return r <= tooth && r >= 9;
  });
}

std::shared_ptr<Texture> LeaderboardIcon() {
  return PaintIcon("Leaderboard", [](float x, float y) {
    const Vec2 p(x, y);
    return InBox(p, 6, 8, 22, 30) || InBox(p, 24, 8, 40, 44) || InBox(p, 42, 8, 58, 22) ||
           InBox(p, 4, 4, 60, 8);
  });
}

// --- dissolve masks ------------------------------------------------------------

std::shared_ptr<Texture> DissolveMask(int pattern) {
  constexpr int N = 128;
  Grey g(N, N);
  const uint32_t seed = static_cast<uint32_t>(pattern) * 101;
  // Only the noise the pattern uses is made.
  const int period = pattern == 1 || pattern == 4 ? 4 : pattern == 5 ? 16 : 8;
  const TiledFbm noise(pattern == 6 || pattern == 7 ? 1 : period, seed);
  // Scattered cell centres for the cell pattern, one per cell of a 4 x 4 grid.
  Vec2 sites[16];
  for (uint32_t i = 0; i < 16; ++i) sites[i] = {Hash01(i, 61), Hash01(i, 62)};
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
      float m = 0;
      switch (pattern) {
        case 1:  // clouds
          m = noise(u, v);
          break;
        case 2:  // a ragged wipe from the bottom up
          m = v * 0.8f + noise(u, v) * 0.2f;
          break;
        case 3: {  // a ring opening from the centre
          float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
          m = r + noise(u, v) * 0.08f;
          break;
        }
        case 4:  // diagonal blinds
          m = std::fmod((u + v) * 4.0f, 1.0f) * 0.85f + noise(u, v) * 0.15f;
          break;
        case 5: {  // blocks switching in random order
          const int cx = x / 16, cy = y / 16;
          m = Hash01(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), 505) * 0.9f + noise(u, v) * 0.1f;
          break;
        }
        case 6: {  // cells (nearest of scattered points), in random order
          float best = 1e9f;
          uint32_t owner = 0;
          for (int cy = -1; cy <= 4; ++cy) {
            for (int cx = -1; cx <= 4; ++cx) {
              uint32_t wx = static_cast<uint32_t>((cx + 4) % 4), wy = static_cast<uint32_t>((cy + 4) % 4);
              const Vec2& site = sites[wy * 4 + wx];
              float px = (static_cast<float>(cx) + site.x) / 4.0f, py = (static_cast<float>(cy) + site.y) / 4.0f;
              float d = (u - px) * (u - px) + (v - py) * (v - py);
              if (d < best) {
                best = d;
                owner = wy * 4 + wx;
              }
            }
          }
          m = Hash01(owner, 63) * 0.75f + std::sqrt(best) * 0.8f;
          break;
        }
        default: {  // a spiral sweep
          float dx = u - 0.5f, dy = v - 0.5f;
          float a = (std::atan2(dy, dx) + kPi) / (2 * kPi);
          float r = std::sqrt(dx * dx + dy * dy);
          m = std::fmod(a + r * 1.5f, 1.0f);
          break;
        }
      }
      g.at(x, y) = m;
    }
  }
  Equalize(g);
  // Four bytes a texel though only red is read: llvmpipe filters those on
  // a faster path than one.
  auto t = MakeTexture("Dissolve" + std::to_string(pattern), g, false);
  t->mipmaps = false;  // the mask's edges should stay crisp at any distance
  return t;
}

}  // namespace

GameAssets& GameAssets::Get() {
  static GameAssets assets;
  return assets;
}

GameAssets::GameAssets() {
  renderTextureInGame = std::make_shared<RenderTexture>("RenderTexture_InGame", kInitialTargetWidth, kInitialTargetHeight);
  renderTextureTitle = std::make_shared<RenderTexture>("RenderTexture_Title", kInitialTargetWidth, kInitialTargetHeight);
  for (auto* rt : {renderTextureInGame.get(), renderTextureTitle.get()}) {
    rt->filterMode = FilterMode::Point;
    rt->wrapMode = WrapMode::Clamp;
  }
  BuildMeshes();
  BuildTextures();
  BuildMaterials();
}

void GameAssets::BuildMeshes() {
  mesh::TubeSpec tube;
  tube.radius = 1;
  tube.zStart = -20;
  tube.zEnd = 40;
  tube.segments = 32;
  // A ring every 5 units: the stage shader melts the far tunnel per vertex.
  tube.lengthSegments = 12;
  tube.uRepeat = 4;
  // One repeat per 16 units along: the stage scroller then moves the
  // pattern at exactly the run speed.
  tube.vRepeat = 60.0f / 16.0f;
  tube.inward = true;
  tunnelMesh = mesh::Tube(tube);
  tunnelMesh->name = "Tunnel";
  SwapUv(*tunnelMesh);
  CloseFarEnd(*tunnelMesh, tube.segments);

  mesh::TubeSpec binary;
  binary.radius = 0.96f;
  binary.zStart = 20;
  binary.zEnd = 40;
  binary.segments = 32;
  binary.lengthSegments = 2;
  binary.uRepeat = 6;
  binary.vRepeat = 4;  // one repeat per 5 units: the mesh scroller's pace
  binary.inward = true;
  binaryTubeMesh = mesh::Tube(binary);
  binaryTubeMesh->name = "BinaryTube";
  SwapUv(*binaryTubeMesh);

  backgroundMesh = mesh::Quad(1, 1);
  backgroundMesh->name = "Background";
  titleWallMesh = mesh::Quad(1, 1);
  titleWallMesh->name = "TitleWall";
  const float cut = (kTitleFloorY - kTitleWallCentreY) / kTitleWallHeight;  // the floor's height, in the quad
  for (size_t i = 0; i < titleWallMesh->vertices.size(); ++i) {
    if (titleWallMesh->vertices[i].y > 0) continue;
    titleWallMesh->vertices[i].y = cut;
    titleWallMesh->uvs[i].y = cut + 0.5f;
  }
  titleWallMesh->MarkChanged();

  GemSpec gem;
  gem.radius = 0.008f;
  gem.crownHeight = 0.0035f;
  gem.tableRatio = 0.55f;
  gem.pavilionDepth = 0.0085f;
  gem.facets = 8;
  normalGemMesh = GemMesh(gem);
  normalGemMesh->name = "NormalGem";

  GemSpec bonus;
  bonus.radius = 0.0075f;
  bonus.crownHeight = 0.006f;
  bonus.tableRatio = 0.35f;
  bonus.pavilionDepth = 0.011f;
  bonus.facets = 6;
  bonusGemMesh = GemMesh(bonus);
  bonusGemMesh->name = "BonusGem";

  ringMesh = mesh::Torus(0.9f, 0.012f, 64, 6);
  ringMeshMid = mesh::Torus(0.9f, 0.012f, 32, 6);
  ringMeshFar = mesh::Torus(0.9f, 0.012f, 16, 6);
  buttonRimMesh = mesh::Torus(0.5f, 0.045f, 64, 10);
  buttonRimMesh->name = "ButtonRim";
  ringMesh->name = "Ring";
  ringMeshMid->name = "RingMid";
  ringMeshFar->name = "RingFar";
  cubeMesh = mesh::Cube(1);
  // About a hundred pixels across at the 500-line target: 24 segments keep
  // its outline within half a pixel. A software rasteriser pays for every
  // triangle, so no more.
  sphereMesh = mesh::Sphere(0.5f, 24, 16);
  // The glow shell fades out towards its outline: a coarser sphere shows
  // the same soft halo.
  glowSphereMesh = mesh::Sphere(0.5f, 16, 10);
  glowSphereMesh->name = "GlowSphere";
  quadMesh = mesh::Quad(1, 1);
}

// Every texture can make its pixels again the same way: none holds them
// until its upload, and GL keeps its own copy.
void GameAssets::BuildTextures() {
  gridTexture = Texture::MadeBy(GridTexture);
  circuitTexture = Texture::MadeBy(CircuitTexture);
  // The wall faces the camera at about a texel a pixel: no mip levels. Four
  // bytes a texel: llvmpipe filters those on a faster path than one.
  wallCircuitTexture = Texture::MadeBy(CircuitTexture);
  wallCircuitTexture->name = "CircuitWall";
  wallCircuitTexture->mipmaps = false;
  binaryTexture = Texture::MadeBy(BinaryTexture);
  particleTexture = Texture::MadeBy([] { return RadialTexture("Particle", 64, 0.15f, 2.0f); });
  particleTexture->mipmaps = false;
  glowTexture = Texture::MadeBy([] { return RadialTexture("Glow", 128, 0.0f, 3.0f); });
  zeroTexture = Texture::MadeBy([] { return DigitSprite("Zero", kDigit0); });
  oneTexture = Texture::MadeBy([] { return DigitSprite("One", kDigit1); });
  ringSpriteTexture = Texture::MadeBy([] {
    return RoundSprite("Ring", [](float r, float turn) {
      // Three arcs of 100 degrees with 20-degree gaps.
      const float inArc = std::fmod(turn * 3, 1.0f) < 100.0f / 120.0f ? 1.0f : 0.0f;
      return Band(r, 0.86f, 0.97f) * inArc;
    });
  });
  discTexture = Texture::MadeBy([] { return RoundSprite("Disc", [](float r, float) { return Band(r, -1, 0.97f); }); });
  volumeOnIcon = Texture::MadeBy([] { return VolumeIcon("VolumeOn", true); });
  volumeOffIcon = Texture::MadeBy([] { return VolumeIcon("VolumeOff", false); });
  vibrationOnIcon = Texture::MadeBy([] { return VibrationIcon("VibrationOn", true); });
  vibrationOffIcon = Texture::MadeBy([] { return VibrationIcon("VibrationOff", false); });
  gearIcon = Texture::MadeBy(GearIcon);
  leaderboardIcon = Texture::MadeBy(LeaderboardIcon);
  for (int p = 1; p <= 7; ++p) dissolveTextures[static_cast<size_t>(p)] = Texture::MadeBy([p] { return DissolveMask(p); });
}

void GameAssets::RegisterMeshes(MeshRegistry& registry) const {
  for (const auto& m : {tunnelMesh, binaryTubeMesh, backgroundMesh, normalGemMesh, bonusGemMesh, ringMesh, ringMeshMid,
                        ringMeshFar, cubeMesh, sphereMesh, glowSphereMesh, quadMesh, buttonRimMesh, titleWallMesh}) {
    registry.Register(m);
  }
}

std::shared_ptr<Material> GameAssets::NewMaterial(std::string_view shader) const {
  auto m = std::make_shared<Material>(std::string(shader), std::string(shader));
  m->SetColor(Material::kColor, Color{1, 1, 1, 1});
  if (shader == shaders::kUnlitTexture) {
    m->SetMainTexture(gridTexture);
  } else if (shader == shaders::kStage || shader == shaders::kTitleBackground) {
    // The stage surface works out its grid itself.
    if (shader == shaders::kTitleBackground) m->SetMainTexture(circuitTexture);
    m->SetColor("_Color", kEmerald);
    m->SetColor("_SecondaryColor", kEmerald);
    m->SetInt("_SeparationPattern", 0);
    m->SetFloat("_SeparationPosition", shader == shaders::kStage ? 15.0f : -15.0f);
    m->SetFloat("_Threshold", shader == shaders::kStage ? 1.0f : 0.0f);
    m->SetTexture("_DissolveTex", dissolveTextures[1]);
  } else if (shader == shaders::kAdditiveTint) {
    // No texture: the shader's own falloff makes a sphere shell a soft halo.
    m->SetColor("_TintColor", Color{1, 1, 1, 0.5f});
    m->additive = true;
    m->renderQueue = 3000;
  } else if (shader == shaders::kParticlesAdditive) {
    m->SetMainTexture(particleTexture);
    m->additive = true;
    m->renderQueue = 3000;
  } else if (shader == shaders::kLineAdditive) {
    m->additive = true;
    m->renderQueue = 3000;
  } else if (shader == shaders::kGlowText) {
    m->SetColor("_GlowColor", Color{1, 1, 1, 0});
    m->SetFloat("_GlowOuter", 0.5f);
  }
  return m;
}

void GameAssets::BuildMaterials() {
  for (auto* m : {&stageMaterial, &titleBackgroundMaterial, &titleBackgroundMaterial2, &quadScrollMaterial,
                  &playerShellMaterial, &glowTextMaterial, &powerButtonMaterial, &powerButtonRimMaterial,
                  &powerButtonShadowMaterial}) {
    *m = std::make_shared<Material>(std::string(shaders::kUnlitColor));
  }
  ResetSharedMaterials();
}

void GameAssets::ResetSharedMaterials() {
  // Fresh values copied into the same objects, so every holder sees them.
  *stageMaterial = *NewMaterial(shaders::kStage);
  stageMaterial->name = "StageMaterial";
  // The tunnel is the run's backdrop: drawn first and whatever the depth
  // buffer holds, it lays the depth for everything inside it, so its camera
  // clears nothing.
  stageMaterial->renderQueue = 1000;
  stageMaterial->depthAlways = true;

  *titleBackgroundMaterial = *NewMaterial(shaders::kTitleBackground);
  titleBackgroundMaterial->name = "TitleBackgroundMaterial";
  titleBackgroundMaterial->SetMainTexture(wallCircuitTexture);
  // The title planes are its backdrop, the floor drawn first, then the wall
  // (see the title scene): each covers what it draws whatever the depth
  // buffer holds and lays the depth for everything in front.
  titleBackgroundMaterial->renderQueue = 1001;
  titleBackgroundMaterial->depthAlways = true;
  *titleBackgroundMaterial2 = *NewMaterial(shaders::kTitleBackground);
  titleBackgroundMaterial2->name = "TitleBackgroundMaterial2";
  titleBackgroundMaterial2->renderQueue = 1000;
  titleBackgroundMaterial2->depthAlways = true;

  *powerButtonMaterial = *NewMaterial(shaders::kUnlitColor);
  powerButtonMaterial->name = "PowerButtonMaterial";
  powerButtonMaterial->SetColor(Color{0.15f, 0.15f, 0.15f, 1});
  // Opaque in both its colours, on a closed mesh: the far side never shows.
  powerButtonMaterial->cullBackFaces = true;
  *powerButtonRimMaterial = *NewMaterial(shaders::kUnlitColor);
  powerButtonRimMaterial->name = "PowerButtonRimMaterial";
  powerButtonRimMaterial->SetColor(Color{1, 1, 1, 0.5f});
  *powerButtonShadowMaterial = *NewMaterial(shaders::kUnlitTexture);
  powerButtonShadowMaterial->name = "PowerButtonShadowMaterial";
  powerButtonShadowMaterial->SetMainTexture(glowTexture);
  powerButtonShadowMaterial->SetColor(Color{1, 1, 1, 0.75f});
  powerButtonShadowMaterial->additive = true;
  powerButtonShadowMaterial->renderQueue = 3000;

  *quadScrollMaterial = *NewMaterial(shaders::kUnlitTexture);
  quadScrollMaterial->name = "QuadScrollMaterial";
  quadScrollMaterial->SetMainTexture(binaryTexture);
  quadScrollMaterial->SetColor(Material::kColor, Color{0.3f, 0.9f, 1, 1});
  quadScrollMaterial->additive = true;
  quadScrollMaterial->renderQueue = 3000;

  *playerShellMaterial = *NewMaterial(shaders::kAdditiveTint);
  playerShellMaterial->name = "PlayerShellMaterial";
  // Both sides drawn: inside the sphere's outline the far side is hidden
  // behind it, outside it adds to the near side's light.
  playerShellMaterial->SetColor("_TintColor", Color{1, 1, 1, 0.15f});

  *glowTextMaterial = *NewMaterial(shaders::kGlowText);
  glowTextMaterial->name = "GlowTextMaterial";
}

}  // namespace nt::game
