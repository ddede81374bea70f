/*
 * Paints small synthetic pictures in memory and runs the frame checks on them, so that both
 * passing and failing outcomes are known in advance. Blank makes an opaque picture of one colour
 * and Fill paints rectangles over it.
 */
#include <gtest/gtest.h>

#include "platform/FrameCheck.h"

namespace nt::test {
namespace {

platform::Image Blank(int w, int h, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0) {
  platform::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w * h * 4));
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r;
    img.rgba[i + 1] = g;
    img.rgba[i + 2] = b;
    img.rgba[i + 3] = 255;
  }
  return img;
}

// The right and bottom edges are exclusive, and nothing is clipped, so rectangles must lie within
// the picture.
void Fill(platform::Image& img, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      uint8_t* p = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  }
}

TEST(FrameCheckTest, ABlackFrameFailsEveryInGameExpectation) {
  EXPECT_EQ(CheckInGameFrame(Blank(320, 180)).size(), 3u);
}

TEST(FrameCheckTest, AFrameWithTunnelSphereAndDigitsPasses) {
  platform::Image img = Blank(320, 180, 0, 40, 40);
  Fill(img, 0, 0, 320, 30, 0, 200, 200);        // glowing tunnel wall
  // 30 x 20 gives 600 white pixels, above the 400 the sphere check needs.
  Fill(img, 145, 110, 175, 130, 255, 255, 255);  // the sphere's top
  Fill(img, 150, 60, 154, 75, 230, 230, 230);    // two digit strokes
  Fill(img, 160, 60, 164, 75, 230, 230, 230);
  for (const std::string& f : CheckInGameFrame(img)) ADD_FAILURE() << f;
}

TEST(FrameCheckTest, DimGlowsOfAColourCountAndOtherHuesDoNot) {
  const uint8_t dimCyan[3] = {0, 60, 60}, grey[3] = {60, 60, 60}, black[3] = {0, 0, 0};
  EXPECT_TRUE(ShowsColor(dimCyan, {0, 1, 1, 1}, 0.2f, 0.15f));
  EXPECT_FALSE(ShowsColor(grey, {0, 1, 1, 1}, 0.2f, 0.15f));
  // Black is refused even with a minimum brightness of 0.
  EXPECT_FALSE(ShowsColor(black, {0, 1, 1, 1}, 0.2f, 0.0f));
  // Components above 1 count as 1.
  const uint8_t red[3] = {255, 0, 0};
  EXPECT_TRUE(ShowsColor(red, {255, 0, 0, 255}, 0.1f, 0.5f));
}

TEST(FrameCheckTest, ABrightAreaTooLargeIsNotABlob) {
  platform::Image img = Blank(100, 100, 255, 255, 255);
  EXPECT_NE(Check(img, BlobCheck{"x", {0, 0, 1, 1}, 0.5f, 10, 0.5f}), "");
  // The same white picture passes here because only 20 of 100 columns are looked at, an extent of
  // 0.2.
  EXPECT_EQ(Check(img, BlobCheck{"x", {0.4f, 0.4f, 0.6f, 0.6f}, 0.5f, 10, 0.5f}), "");
}

TEST(FrameCheckTest, ASolidBarIsNotText) {
  platform::Image img = Blank(100, 50);
  Fill(img, 20, 20, 80, 30, 255, 255, 255);
  // The bar covers 600 of 5000 pixels, 12%, so coverage is fine; it fails because each row holds
  // one stroke.
  EXPECT_NE(Check(img, TextCheck{"x", {0, 0, 1, 1}}), "");
}

}  // namespace
}  // namespace nt::test
