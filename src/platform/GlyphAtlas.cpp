#include "platform/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace nt::platform {

namespace {

constexpr float kFar = 1e10f;

// Exact squared distances along one line (Felzenszwalb and Huttenlocher):
// d[i] = min over j of (i - j)^2 + f[j]. v, z are scratch of n and n + 1.
void Distance1D(const float* f, float* d, int n, int* v, float* z) {
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    float sq = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) /
               static_cast<float>(2 * q - 2 * v[k]);
    while (sq <= z[k]) {
      --k;
      sq = ((f[q] + static_cast<float>(q * q)) - (f[v[k]] + static_cast<float>(v[k] * v[k]))) /
           static_cast<float>(2 * q - 2 * v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = sq;
    z[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    const float dq = static_cast<float>(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

// Squared distance from every pixel to the nearest seed (grid values 0 at
// seeds, kFar elsewhere), in place.
void Distance2D(std::vector<float>& grid, int w, int h, std::vector<float>& line, std::vector<float>& out,
                std::vector<int>& v, std::vector<float>& z) {
  const int n = std::max(w, h);
  line.resize(static_cast<size_t>(n));
  out.resize(static_cast<size_t>(n));
  v.resize(static_cast<size_t>(n));
  z.resize(static_cast<size_t>(n) + 1);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) line[static_cast<size_t>(y)] = grid[static_cast<size_t>(y * w + x)];
    Distance1D(line.data(), out.data(), h, v.data(), z.data());
    for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y * w + x)] = out[static_cast<size_t>(y)];
  }
  for (int y = 0; y < h; ++y) {
    float* row = &grid[static_cast<size_t>(y * w)];
    Distance1D(row, out.data(), w, v.data(), z.data());
    std::copy(out.begin(), out.begin() + w, row);
  }
}

// Draws the distance field of the glyph FreeType has just rendered into an
// atlas of width x height texels, its quad's top left at (penX, penY) counted
// from the top.
void DrawField(const FT_Bitmap& bm, int penX, int penY, int width, int height, std::vector<uint8_t>& pixels,
               FieldScratch& s) {
  constexpr int kSpread = GlyphAtlas::kSpread;
  const int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
  const int w = bw + 2 * kSpread, h = bh + 2 * kSpread;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  s.coverage.assign(n, 0.0f);
  for (int y = 0; y < bh; ++y) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < bw; ++x) {
      s.coverage[static_cast<size_t>((y + kSpread) * w + x + kSpread)] = src[x] / 255.0f;
    }
  }
  // Distances to the nearest inside and outside pixel centres; pixels the
  // outline crosses take their distance from their coverage instead.
  s.inside.resize(n);
  s.outside.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const bool in = s.coverage[i] >= 0.5f;
    s.inside[i] = in ? 0.0f : kFar;
    s.outside[i] = in ? kFar : 0.0f;
  }
  Distance2D(s.inside, w, h, s.line, s.out, s.v, s.z);
  Distance2D(s.outside, w, h, s.line, s.out, s.v, s.z);
  for (int y = 0; y < h; ++y) {
    // FreeType's rows run downwards; the texture's upwards from the bottom.
    const int ty = height - 1 - (penY + y);
    uint8_t* dst = pixels.data() + static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(penX);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      const float c = s.coverage[i];
      float outsideBy;  // distance outside the outline, pixels (negative inside)
      if (c > 0.0f && c < 1.0f) outsideBy = 0.5f - c;
      else if (c >= 0.5f) outsideBy = -(std::sqrt(s.outside[i]) - 0.5f);
      else outsideBy = std::sqrt(s.inside[i]) - 0.5f;
      const float value = std::clamp(0.5f - outsideBy / static_cast<float>(kSpread) * 0.5f, 0.0f, 1.0f);
      const auto b = static_cast<uint8_t>(std::lround(value * 255.0f));
      dst[x] = b;
    }
  }
}

// The atlas's texels drawn again from its layout, with a FreeType of its own
// (the atlas's may be closed).
std::vector<uint8_t> Redraw(const GlyphAtlas::Layout& layout, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, layout.path.c_str(), 0, &face) != 0) {
    GlobalLog().Error("Cannot load the font {} again; its text is not drawn", layout.path);
    if (lib) FT_Done_FreeType(lib);
    return pixels;
  }
  FT_Set_Pixel_Sizes(face, 0, GlyphAtlas::kBaseSize);
  FieldScratch scratch;
  for (const GlyphAtlas::Placed& p : layout.placed) {
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, p.codepoint), FT_LOAD_DEFAULT) != 0) continue;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    DrawField(face->glyph->bitmap, p.x, p.y, width, height, pixels, scratch);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return pixels;
}

}  // namespace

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

GlyphAtlas::~GlyphAtlas() { Close(); }

bool GlyphAtlas::Open() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    if (!openFailed_) GlobalLog().Error("FreeType could not start; text is not drawn");
    openFailed_ = true;
    return false;
  }
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path_.c_str(), 0, &face) != 0) {
    if (!openFailed_) GlobalLog().Error("Cannot load the font {}; text is not drawn", path_);
    openFailed_ = true;
    Close();
    return false;
  }
  face_ = face;
  FT_Set_Pixel_Sizes(face, 0, kBaseSize);
  return true;
}

void GlyphAtlas::Close() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
  face_ = library_ = nullptr;
}

bool GlyphAtlas::Load(const std::string& fontPath) {
  Close();
  path_ = fontPath;
  if (!Open()) return false;
  auto face = static_cast<FT_Face>(face_);
  ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  descender_ = static_cast<float>(face->size->metrics.descender) / 64.0f;
  lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;

  // One byte a texel: the text shader reads the field from red.
  texture_ = std::make_shared<Texture>("GlyphAtlas", kWidth, kHeight);
  texture_->SetPixels(std::vector<uint8_t>(static_cast<size_t>(kWidth) * static_cast<size_t>(kHeight), 0),
                      PixelFormat::R8);
  layout_ = std::make_shared<Layout>();
  layout_->path = path_;
  texture_->filterMode = FilterMode::Bilinear;
  texture_->wrapMode = WrapMode::Clamp;
  texture_->mipmaps = false;
  for (uint32_t c = 32; c < 127; ++c) Render(c, ascii_[c]);
  loaded_ = true;
  // The game's own text is ASCII: the font file's mapping and FreeType's
  // state (0.5 MB resident) go until a character outside it is asked for.
  Close();
  return true;
}

bool GlyphAtlas::Render(uint32_t codepoint, Glyph& out) {
  out = Glyph{};
  if (!face_ && (!loaded_ || !Open())) return false;
  auto face = static_cast<FT_Face>(face_);
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (index == 0 && codepoint != ' ') return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  out.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
  if (face->glyph->outline.n_points == 0) return true;  // a space: advance only
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return true;
  const FT_Bitmap& bm = face->glyph->bitmap;
  const int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
  if (bw <= 0 || bh <= 0) return true;
  // The distance field reaches kSpread pixels beyond the outline.
  const int w = bw + 2 * kSpread, h = bh + 2 * kSpread;
  if (penX_ + w + 1 > kWidth) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > kHeight) {
    if (!full_) GlobalLog().Warning("The glyph atlas is full; further characters are not drawn");
    full_ = true;
    return false;
  }
  DrawField(bm, penX_, penY_, kWidth, kHeight, texture_->EditPixels(), scratch_);
  // GL keeps its own copy of the atlas: ours goes once uploaded, and is drawn
  // again from the layout when a new glyph or another context needs it.
  layout_->placed.push_back({codepoint, penX_, penY_});
  texture_->SetPixelMaker([layout = layout_] { return Redraw(*layout, kWidth, kHeight); });
  const float sw = static_cast<float>(kWidth), sh = static_cast<float>(kHeight);
  out.left = static_cast<float>(face->glyph->bitmap_left - kSpread);
  out.top = static_cast<float>(face->glyph->bitmap_top + kSpread);
  out.width = static_cast<float>(w);
  out.height = static_cast<float>(h);
  out.u0 = static_cast<float>(penX_) / sw;
  out.u1 = static_cast<float>(penX_ + w) / sw;
  out.v1 = static_cast<float>(kHeight - penY_) / sh;
  out.v0 = static_cast<float>(kHeight - penY_ - h) / sh;
  out.visible = true;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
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


}  // namespace nt::platform
