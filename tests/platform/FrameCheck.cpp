/*
 * Turns fractional regions into pixel boxes, scans them and compares what it finds with
 * tolerances. Colour and text checks share ShowsColor, which compares hue apart from brightness;
 * the blob check looks at brightness alone. Each Check returns an empty string on success, and
 * CheckInGameFrame runs three of them and collects the sentences of those that failed. Nothing is
 * kept between calls.
 */
#include "platform/FrameCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace nt::test {

namespace {

struct PixelBox {
  int x0, y0, x1, y1;  // x1, y1 exclusive
};

// Edges are rounded and clamped to the picture, which keeps the scanning loops inside the pixel
// data. At width 320, 0.42 gives 134.4 and so column 134. A reversed or empty region yields loops
// that do not run.
PixelBox ToBox(const platform::Image& image, const Region& r) {
  auto px = [](float f, int size) { return std::clamp(static_cast<int>(std::lround(f * static_cast<float>(size))), 0, size); };
  return {px(r.x0, image.width), px(r.y0, image.height), px(r.x1, image.width), px(r.y1, image.height)};
}

// Does no bounds check, so callers pass coordinates from a clamped box. The casts make the index
// arithmetic run in size_t rather than int.
const uint8_t* At(const platform::Image& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
}

float Brightness(const uint8_t* p) { return static_cast<float>(std::max({p[0], p[1], p[2]})) / 255.0f; }

std::string Describe(const Region& r) { return fmt::format("[{:.2f},{:.2f}..{:.2f},{:.2f}]", r.x0, r.y0, r.x1, r.y1); }

}  // namespace

RegionStats Measure(const platform::Image& image, const Region& region) {
  RegionStats s;
  const PixelBox b = ToBox(image, region);
  double sum[3] = {0, 0, 0};
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      const uint8_t* p = At(image, x, y);
      for (int c = 0; c < 3; ++c) sum[c] += p[c] / 255.0;
      s.maxBrightness = std::max(s.maxBrightness, Brightness(p));
      ++s.pixels;
    }
  }
  // An empty region keeps the zero mean instead of dividing by zero.
  if (s.pixels) s.mean = Vec3(sum[0], sum[1], sum[2]) / static_cast<float>(s.pixels);
  return s;
}

bool ShowsColor(const uint8_t* rgb, const Color& color, float hueTolerance, float minBrightness) {
  const float b = Brightness(rgb);
  // The second test matters when minBrightness is 0: a black pixel has no hue, and b divides
  // below.
  if (b < minBrightness || b <= 0) return false;
  const float cr = std::clamp(color.r, 0.0f, 1.0f), cg = std::clamp(color.g, 0.0f, 1.0f), cb = std::clamp(color.b, 0.0f, 1.0f);
  const float cmax = std::max({cr, cg, cb});
  if (cmax <= 0) return false;
  // Dividing by the largest channel removes brightness: (0, 60, 60) becomes (0, 1, 1), the same as
  // full cyan.
  const float p[3] = {rgb[0] / 255.0f / b, rgb[1] / 255.0f / b, rgb[2] / 255.0f / b};
  const float c[3] = {cr / cmax, cg / cmax, cb / cmax};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(p[i] - c[i]) > hueTolerance) return false;
  }
  return true;
}

float FractionShowing(const platform::Image& image, const ColorCheck& check) {
  const PixelBox b = ToBox(image, check.region);
  int n = 0, hit = 0;
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      ++n;
      hit += ShowsColor(At(image, x, y), check.color, check.hueTolerance, check.minBrightness);
    }
  }
  return n ? static_cast<float>(hit) / static_cast<float>(n) : 0.0f;
}

std::string Check(const platform::Image& image, const ColorCheck& check) {
  const float f = FractionShowing(image, check);
  if (f >= check.minFraction && f <= check.maxFraction) return {};
  // Measured only on failure, to tell the reader what colour was there instead.
  const RegionStats s = Measure(image, check.region);
  return fmt::format("{}: {:.1f}% of {} shows ({:.2f},{:.2f},{:.2f}), wanted {:.1f}%..{:.1f}%; mean colour there ({:.2f},{:.2f},{:.2f})",
                     check.what, f * 100, Describe(check.region), check.color.r, check.color.g, check.color.b,
                     check.minFraction * 100, check.maxFraction * 100, s.mean.x, s.mean.y, s.mean.z);
}

std::string Check(const platform::Image& image, const BlobCheck& check) {
  const PixelBox b = ToBox(image, check.region);
  // The box starts inside out, so the first hit sets all four edges.
  int count = 0, minX = b.x1, minY = b.y1, maxX = b.x0 - 1, maxY = b.y0 - 1;
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      const uint8_t* p = At(image, x, y);
      // The smallest channel demands white, so pure cyan scores 0; the largest accepts any bright
      // hue and scores it 1.
      const float level = check.white ? static_cast<float>(std::min({p[0], p[1], p[2]})) / 255.0f : Brightness(p);
      if (level < check.minBrightness) continue;
      ++count;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (count < check.minPixels) {
    return fmt::format("{}: only {} pixels brighter than {:.2f} in {} (wanted {})", check.what, count,
                       check.minBrightness, Describe(check.region), check.minPixels);
  }
  // Extent is relative to the whole picture, not the region. The box spans all hits, so two small
  // spots far apart also count as spread out.
  const float w = static_cast<float>(maxX - minX + 1) / static_cast<float>(image.width);
  const float h = static_cast<float>(maxY - minY + 1) / static_cast<float>(image.height);
  if (w > check.maxExtent || h > check.maxExtent) {
    return fmt::format("{}: the bright pixels in {} spread over {:.2f} x {:.2f} of the picture, not a compact object",
                       check.what, Describe(check.region), w, h);
  }
  return {};
}

std::string Check(const platform::Image& image, const TextCheck& check) {
  const PixelBox b = ToBox(image, check.region);
  int n = 0, hit = 0, minX = b.x1, minY = b.y1, maxX = b.x0 - 1, maxY = b.y0 - 1;
  std::vector<int> rowHits(static_cast<size_t>(std::max(b.y1 - b.y0, 0)), 0);
  auto ink = [&](int x, int y) { return ShowsColor(At(image, x, y), check.color, check.hueTolerance, check.minBrightness); };
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      ++n;
      if (!ink(x, y)) continue;
      ++hit;
      ++rowHits[static_cast<size_t>(y - b.y0)];
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  const float f = n ? static_cast<float>(hit) / static_cast<float>(n) : 0.0f;
  if (f < check.minFraction || f > check.maxFraction) {
    return fmt::format("{}: text-coloured pixels cover {:.2f}% of {}, wanted {:.2f}%..{:.1f}%", check.what, f * 100,
                       Describe(check.region), check.minFraction * 100, check.maxFraction * 100);
  }
  // Strokes: runs of ink along the row through the middle of the ink.
  int best = 0;
  // Each row is scanned and the best one counts, so a glyph row with gaps is enough. Without ink
  // minY exceeds maxY and best stays 0.
  for (int y = minY; y <= maxY; ++y) {
    int strokes = 0;
    bool in = false;
    for (int x = minX; x <= maxX; ++x) {
      const bool i = ink(x, y);
      // A stroke is counted where blank turns to ink: ink at columns 150 to 153 and 160 to 163
      // makes two.
      if (i && !in) ++strokes;
      in = i;
    }
    best = std::max(best, strokes);
  }
  if (best < check.minStrokes) {
    return fmt::format("{}: at most {} separate strokes along a row in {} (wanted {})", check.what, best,
                       Describe(check.region), check.minStrokes);
  }
  return {};
}

std::vector<std::string> CheckInGameFrame(const platform::Image& image, const InGameFrameExpectations& e) {
  std::vector<std::string> failures;
  ColorCheck tunnel = e.tunnel;
  // stageColor replaces whatever colour the tunnel check carries, so callers set the colour there.
  tunnel.color = e.stageColor;
  for (std::string s : {Check(image, tunnel), Check(image, e.sphere), Check(image, e.score)}) {
    if (!s.empty()) failures.push_back(std::move(s));
  }
  return failures;
}

}  // namespace nt::test
