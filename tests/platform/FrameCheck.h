#pragma once
// Checks on a rendered picture that hold with tolerances rather than pixel
// for pixel: "this region shows this colour", "there is a bright blob here",
// "there is a line of text here". Each check returns an empty string when it
// holds, else a sentence saying what was found instead, so a failing test
// reads like a description of the picture.
//
// Regions are fractions of the picture, (0, 0) top left to (1, 1) bottom
// right.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/PngWriter.h"

namespace nt::test {

struct Region {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

struct RegionStats {
  int pixels = 0;
  Vec3 mean{0, 0, 0};        // 0..1 per channel
  float maxBrightness = 0;   // largest channel value seen
};
RegionStats Measure(const platform::Image& image, const Region& region);

// A pixel "shows" a colour when it is at least minBrightness bright (its
// largest channel) and its hue is within hueTolerance of the colour's: the
// pixel's colour scaled to full brightness is that close (per channel) to
// the colour scaled likewise. Dark glows of the colour thus count.
bool ShowsColor(const uint8_t* rgb, const Color& color, float hueTolerance, float minBrightness);

struct ColorCheck {
  std::string what;  // "the tunnel in the stage colour"
  Region region;
  Color color;
  float hueTolerance = 0.25f;
  float minBrightness = 0.15f;
  float minFraction = 0.05f;  // of the region's pixels
  float maxFraction = 1.0f;
};
std::string Check(const platform::Image& image, const ColorCheck& check);
// The fraction of the region's pixels that show the colour.
float FractionShowing(const platform::Image& image, const ColorCheck& check);

// A compact bright object: enough pixels above the brightness, whose
// bounding box is not wider or taller than maxExtent (fraction of the
// picture's width / height). White-hot by default: every channel must be
// that bright, so coloured glows around it do not count.
struct BlobCheck {
  std::string what;
  Region region;
  float minBrightness = 0.6f;
  int minPixels = 50;
  float maxExtent = 0.5f;
  bool white = true;
};
std::string Check(const platform::Image& image, const BlobCheck& check);

// A row of text: near-white (or the given colour's) pixels covering between
// minFraction and maxFraction of the region, spread wider than tall, with
// at least minStrokes separate strokes along a row through them (glyphs).
struct TextCheck {
  std::string what;
  Region region;
  Color color{1, 1, 1, 1};
  float hueTolerance = 0.2f;
  float minBrightness = 0.7f;
  float minFraction = 0.005f;
  float maxFraction = 0.5f;
  int minStrokes = 2;
};
std::string Check(const platform::Image& image, const TextCheck& check);

// What a frame of a run in the tunnel must show (the lead's InGameTest
// frame): the tunnel walls in the stage colour around the picture's edges,
// the player's sphere as a bright blob near the centre, and the centre
// score's digits. The defaults fit the in-game camera looking down the
// tunnel; scenes with another framing pass their own regions.
struct InGameFrameExpectations {
  Color stageColor{0, 1, 1, 1};
  ColorCheck tunnel{"the tunnel walls in the stage colour", {0.0f, 0.0f, 1.0f, 1.0f}, {0, 1, 1, 1}, 0.3f, 0.12f, 0.03f, 1.0f};
  // The sphere's upper half (the result buttons may cover its lower half).
  BlobCheck sphere{"the player's sphere", {0.4f, 0.55f, 0.6f, 0.74f}, 0.8f, 400, 0.3f};
  // The score sits at the tunnel's vanishing point, white at 0.6 alpha.
  TextCheck score{"the centre score digits", {0.42f, 0.22f, 0.58f, 0.46f}, {1, 1, 1, 1}, 0.2f, 0.5f, 0.01f, 0.6f, 2};
};
// Every failed expectation, described; empty when the frame is right.
std::vector<std::string> CheckInGameFrame(const platform::Image& image, const InGameFrameExpectations& e = {});

}  // namespace nt::test
