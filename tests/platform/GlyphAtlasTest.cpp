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

TEST(GlyphAtlasTest, AMissingFontLoadsNothing) {
  GlyphAtlas atlas;
  EXPECT_FALSE(atlas.Load("/nonexistent/font.ttf"));
  EXPECT_FALSE(atlas.loaded());
  EXPECT_FALSE(atlas.Get('A').visible);
}

}  // namespace
}  // namespace nt::platform
