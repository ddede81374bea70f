#include "platform/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace nt::platform {

uint32_t NextCodepoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b0 = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<size_t>(extra) >= text.size()) {  // cut short
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

GlyphAtlas::GlyphAtlas() = default;

GlyphAtlas::~GlyphAtlas() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool GlyphAtlas::Load(const std::string& fontPath) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    GlobalLog().Error("FreeType could not start; text is not drawn");
    return false;
  }
  library_ = lib;
  FT_Int spread = kSpread;
  FT_Property_Set(lib, "sdf", "spread", &spread);
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
    GlobalLog().Error("Cannot load the font {}; text is not drawn", fontPath);
    return false;
  }
  face_ = face;
  FT_Set_Pixel_Sizes(face, 0, kBaseSize);
  ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  descender_ = static_cast<float>(face->size->metrics.descender) / 64.0f;
  lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;

  pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 4, 0);
  texture_ = std::make_shared<Texture>("GlyphAtlas", size_, size_);
  texture_->filterMode = FilterMode::Bilinear;
  texture_->wrapMode = WrapMode::Clamp;
  texture_->mipmaps = false;
  for (uint32_t c = 32; c < 127; ++c) Render(c, ascii_[c]);
  dirty_ = true;
  Flush();
  return true;
}

bool GlyphAtlas::Render(uint32_t codepoint, Glyph& out) {
  out = Glyph{};
  auto face = static_cast<FT_Face>(face_);
  if (!face) return false;
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (index == 0 && codepoint != ' ') return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  out.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
  if (face->glyph->outline.n_points == 0) return true;  // a space: advance only
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) return true;
  const FT_Bitmap& bm = face->glyph->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w <= 0 || h <= 0) return true;
  if (penX_ + w + 1 > size_) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > size_) {
    if (!full_) GlobalLog().Warning("The glyph atlas is full; further characters are not drawn");
    full_ = true;
    return false;
  }
  // FreeType's rows run downwards; the texture's upwards from the bottom.
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    const int ty = size_ - 1 - (penY_ + y);
    uint8_t* dst = pixels_.data() + (static_cast<size_t>(ty) * static_cast<size_t>(size_) + static_cast<size_t>(penX_)) * 4;
    for (int x = 0; x < w; ++x) {
      dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = dst[x * 4 + 3] = src[x];
    }
  }
  const float s = static_cast<float>(size_);
  out.left = static_cast<float>(face->glyph->bitmap_left);
  out.top = static_cast<float>(face->glyph->bitmap_top);
  out.width = static_cast<float>(w);
  out.height = static_cast<float>(h);
  out.u0 = static_cast<float>(penX_) / s;
  out.u1 = static_cast<float>(penX_ + w) / s;
  out.v1 = static_cast<float>(size_ - penY_) / s;
  out.v0 = static_cast<float>(size_ - penY_ - h) / s;
  out.visible = true;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  dirty_ = true;
  return true;
}

const Glyph& GlyphAtlas::Get(uint32_t codepoint) {
  if (codepoint < 128) return ascii_[codepoint];
  auto it = others_.find(codepoint);
  if (it != others_.end()) return it->second;
  Glyph g;
  if (!Render(codepoint, g) && codepoint != 0xFFFD) {
    // Characters the font lacks show as the replacement mark, if it has one.
    g = Get(0xFFFD);
  }
  return others_.emplace(codepoint, g).first->second;
}

void GlyphAtlas::Flush() {
  if (!dirty_ || !texture_) return;
  texture_->SetPixels(pixels_);
  dirty_ = false;
}

}  // namespace nt::platform
