#include "platform/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/UiRenderer.h"

namespace nt::platform {
namespace {

// The atlas lets the font go once ASCII is made: a character outside it must
// still be made later (the font opened again), into the same texture.
TEST(GlyphAtlasTest, ACharacterOutsideAsciiIsMadeAfterTheFontWasLetGo) {
  if (!std::filesystem::exists(UiRenderer::kFontPath)) GTEST_SKIP() << "no DejaVu Sans on this machine";
  GlyphAtlas atlas;
  ASSERT_TRUE(atlas.Load(UiRenderer::kFontPath));
  EXPECT_TRUE(atlas.loaded());
  const Glyph a = atlas.Get('A');
  EXPECT_TRUE(a.visible);
  EXPECT_GT(a.advance, 0);
  const uint32_t version = atlas.texture()->version();
  const Glyph e = atlas.Get(0x00E9);  // é
  EXPECT_TRUE(e.visible);
  EXPECT_GT(e.advance, 0);
  EXPECT_GT(e.height, a.height * 0.5f);
  EXPECT_NE(atlas.texture()->version(), version) << "drawn into the atlas";
  EXPECT_NE(e.u0, a.u0);
  // Asked again, it is the glyph already made.
  EXPECT_EQ(atlas.Get(0x00E9).u0, e.u0);
  EXPECT_EQ(atlas.texture()->version(), version + 1);
}

// The renderer lets the atlas's texels go once GL has them: drawn again from
// the layout they are the same, and a glyph added then lands among all the
// earlier ones, exactly as in an atlas that was never let go.
TEST(GlyphAtlasTest, TexelsLetGoAreDrawnAgainTheSameAndKeepGrowing) {
  if (!std::filesystem::exists(UiRenderer::kFontPath)) GTEST_SKIP() << "no DejaVu Sans on this machine";
  GlyphAtlas kept, let;
  ASSERT_TRUE(kept.Load(UiRenderer::kFontPath));
  ASSERT_TRUE(let.Load(UiRenderer::kFontPath));
  const Texture& t = *let.texture();
  const uint32_t version = t.version();
  t.ReleasePixels();
  EXPECT_FALSE(t.holdsPixels());
  EXPECT_EQ(t.pixels(), kept.texture()->pixels());
  EXPECT_EQ(t.version(), version) << "drawing again is no change to upload";
  t.ReleasePixels();
  for (uint32_t c : {0x00E9u, 0x00DFu}) {  // é, ß
    EXPECT_TRUE(kept.Get(c).visible);
    EXPECT_TRUE(let.Get(c).visible);
    EXPECT_EQ(let.Get(c).u0, kept.Get(c).u0);
  }
  EXPECT_EQ(t.pixels(), kept.texture()->pixels());
  t.ReleasePixels();
  EXPECT_FALSE(t.holdsPixels()) << "still drawable again after growing";
  EXPECT_EQ(t.pixels(), kept.texture()->pixels());
}

TEST(GlyphAtlasTest, AMissingFontLoadsNothing) {
  GlyphAtlas atlas;
  EXPECT_FALSE(atlas.Load("/nonexistent/font.ttf"));
  EXPECT_FALSE(atlas.loaded());
  EXPECT_FALSE(atlas.Get('A').visible);
}

}  // namespace
}  // namespace nt::platform
