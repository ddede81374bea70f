#pragma once
// Signed-distance glyphs of one font face in a texture atlas: FreeType
// renders each glyph's coverage at a base size and an exact distance
// transform turns it into a field. Printable ASCII is made at load; other characters
// are added the first time they are asked for (a character the font lacks
// draws as nothing). The atlas is an engine texture of one byte a texel
// (R8) whose version changes when glyphs are added, so the renderer
// re-uploads it then. Once uploaded our copy goes (GL keeps its own); it is
// drawn again from the glyphs' layout when a glyph is added or another
// context asks for it.
//
// Distances: 0.5 (128) is the outline, 1 is `spread` pixels inside it at the
// base size, 0 as far outside.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Texture.h"

namespace nt::platform {

// Scratch of the distance transform, kept between glyphs.
struct FieldScratch {
  std::vector<float> coverage, inside, outside, line, out, z;
  std::vector<int> v;
};

struct Glyph {
  // All in base-size pixels; the quad includes the distance field's margin.
  float advance = 0;
  float left = 0, top = 0;        // quad's offset from the pen (top is up)
  float width = 0, height = 0;    // quad size
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas UVs (v0 bottom)
  bool visible = false;
};

class GlyphAtlas {
 public:
  static constexpr int kBaseSize = 48;  // pixels per em in the atlas
  static constexpr int kSpread = 12;    // distance field reach, base pixels

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Loads the font and makes the ASCII glyphs; false (with a log line) when
  // the file cannot be read. The font is let go then and opened again for
  // the first character outside ASCII.
  bool Load(const std::string& fontPath);
  bool loaded() const { return loaded_; }

  // The glyph of a code point (made now if new).
  const Glyph& Get(uint32_t codepoint);
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  // negative
  float lineHeight() const { return lineHeight_; }

  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // Where each glyph's field was drawn, in order: enough to draw the atlas
  // again once its texels were let go (the renderer's GL copy is the one
  // kept).
  struct Placed {
    uint32_t codepoint;
    int x, y;  // the quad's top left, texels from the atlas's top
  };
  struct Layout {
    std::string path;
    std::vector<Placed> placed;
  };

 private:
  bool Render(uint32_t codepoint, Glyph& out);
  // The font at path_, at the base size; Close lets it go.
  bool Open();
  void Close();

  std::string path_;
  bool loaded_ = false;
  bool openFailed_ = false;  // said once
  void* library_ = nullptr;  // FT_Library, open only while glyphs are made
  void* face_ = nullptr;     // FT_Face
  std::shared_ptr<Texture> texture_;
  // Printable ASCII fills about a third of it; the rest takes the
  // characters added later.
  static constexpr int kWidth = 1024, kHeight = 512;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool full_ = false;
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
  Glyph ascii_[128];
  std::unordered_map<uint32_t, Glyph> others_;
  std::shared_ptr<Layout> layout_;
  // Scratch of the distance transform, kept between glyphs.
  FieldScratch scratch_;
};

// Decodes one UTF-8 code point starting at text[i] and advances i; broken
// sequences give U+FFFD and skip one byte.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace nt::platform
