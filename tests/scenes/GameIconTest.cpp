#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "scenes/GameIcon.h"

namespace nt::game {
namespace {

struct Px {
  int r, g, b, a;
};

Px At(const std::vector<uint8_t>& img, int size, int col, int row) {
  const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(col)) * 4;
  return {img[i], img[i + 1], img[i + 2], img[i + 3]};
}

// The pixel at a point given in half widths from the centre, y up.
Px AtPoint(const std::vector<uint8_t>& img, int size, float x, float y) {
  const int col = static_cast<int>((x + 1) / 2 * size);
  const int row = static_cast<int>((1 - y) / 2 * size);
  return At(img, size, col, row);
}

TEST(GameIconTest, SizesOutsideTheRangeGiveNothing) {
  for (int size : {-1, 0, GameIcon::kMinSize - 1, GameIcon::kMaxSize + 1}) {
    EXPECT_TRUE(GameIcon::Render(size).empty()) << size;
  }
  for (int size : {GameIcon::kMinSize, 48, 256}) {
    EXPECT_EQ(GameIcon::Render(size).size(), static_cast<size_t>(size * size * 4)) << size;
  }
}

TEST(GameIconTest, RoundTileWithATransparentOutside) {
  const int n = 128;
  const auto img = GameIcon::Render(n);
  for (auto [col, row] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}}) {
    EXPECT_EQ(At(img, n, col, row).a, 0) << col << "," << row;
  }
  EXPECT_EQ(AtPoint(img, n, 0, 0).a, 255);
  EXPECT_EQ(AtPoint(img, n, 0.9f, 0).a, 255);
  // The outline is round: the same coverage at the mirrored and turned points.
  int mismatched = 0;
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      const int a = At(img, n, col, row).a;
      if (std::abs(a - At(img, n, n - 1 - col, row).a) > 1 || std::abs(a - At(img, n, row, col).a) > 1) ++mismatched;
    }
  }
  EXPECT_EQ(mismatched, 0);
}

TEST(GameIconTest, CyanSphereLitFromTheUpperLeftInsideABrightRing) {
  const int n = 256;
  const auto img = GameIcon::Render(n);
  const Px centre = AtPoint(img, n, 0, 0);
  EXPECT_GT(centre.b, 170);
  EXPECT_GT(centre.g, 170);
  EXPECT_LT(centre.r, centre.b);

  // The highlight sits in the top-left quarter of the sphere as the PNG
  // shows it (rows from the top): a flipped image would put it bottom left.
  const Px upperLeft = AtPoint(img, n, -0.12f, 0.14f), lowerLeft = AtPoint(img, n, -0.12f, -0.14f),
           upperRight = AtPoint(img, n, 0.12f, 0.14f);
  EXPECT_GT(upperLeft.r, lowerLeft.r + 60);
  EXPECT_GT(upperLeft.r, upperRight.r + 60);

  // The neon ring outshines the dark gap between it and the sphere.
  for (auto [x, y] : {std::pair{0.66f, 0.0f}, {-0.66f, 0.0f}, {0.0f, 0.66f}, {0.0f, -0.66f}}) {
    const Px ring = AtPoint(img, n, x, y), gap = AtPoint(img, n, x * 0.7f, y * 0.7f);
    EXPECT_GT(ring.g, 230) << x << "," << y;
    EXPECT_GT(ring.g, gap.g + 100) << x << "," << y;
  }
}

// Lengths are in icon widths, not pixels: a small icon is the large one shrunk.
TEST(GameIconTest, SmallSizesAreTheLargePictureScaledDown) {
  const int small = 32, factor = 4, large = small * factor;
  const auto a = GameIcon::Render(small), b = GameIcon::Render(large);
  double diff = 0;
  for (int row = 0; row < small; ++row) {
    for (int col = 0; col < small; ++col) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy) {
          for (int dx = 0; dx < factor; ++dx) {
            sum += b[((static_cast<size_t>(row * factor + dy) * large + static_cast<size_t>(col * factor + dx)) * 4) +
                     static_cast<size_t>(c)];
          }
        }
        diff += std::abs(sum / double(factor * factor) - a[(static_cast<size_t>(row) * small + col) * 4 + c]);
      }
    }
  }
  EXPECT_LT(diff / (small * small * 4), 6.0);
}

}  // namespace
}  // namespace nt::game
