#include "platform/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Texture.h"
#include "platform/GlShaders.h"

namespace nt::platform {

void UiRenderer::Init() {
  regular_.Load(kFontPath);
  bold_.Load(kBoldFontPath);
  vertices_.reserve(2048);
  indices_.reserve(3072);
  runs_.reserve(64);
}

int UiRenderer::Render(const RenderFrame& frame, GlShaders& shaders, GpuCache& cache, GlStream& stream, int width,
                       int height) {
  shaders_ = &shaders;
  cache_ = &cache;
  stream_ = &stream;
  drawn_ = 0;
  // Window pixels, origin bottom left, to clip space.
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  const float ortho[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  std::copy(std::begin(ortho), std::end(ortho), projection_);
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  runStart_ = 0;
  for (const RenderFrame::UiElement& e : frame.ui) {
    if (e.kind == RenderFrame::UiElement::Kind::Image) {
      DrawImage(e);
    } else {
      DrawText(e);
    }
  }
  Close();
  DrawRuns();
  return drawn_;
}

void UiRenderer::Use(const Batch& batch) {
  if (indices_.size() > runStart_ && batch == batch_) return;
  Close();
  batch_ = batch;
}

void UiRenderer::Close() {
  if (indices_.size() > runStart_) runs_.push_back({batch_, runStart_, indices_.size() - runStart_});
  runStart_ = indices_.size();
}

void UiRenderer::DrawRuns() {
  if (runs_.empty()) return;
  // Refilling the stream between draws that read it would make the driver
  // copy it aside each time.
  stream_->Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  GLuint current = 0;
  for (const Run& run : runs_) {
    const Batch& b = run.batch;
    // A glow of no strength, or a fill that is not radial, draws with the
    // program that leaves it out.
    const bool extra = b.text ? b.glow.w > 0 : b.params.x > 0.5f;
    const GlProgram& p = shaders_->Ready(b.text ? (extra ? shaders_->uiText : shaders_->uiTextPlain)
                                                : (extra ? shaders_->uiImageRadial : shaders_->uiImage));
    if (p.id != current) {
      glUseProgram(p.id);
      glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, projection_);
      current = p.id;
    }
    if (extra) glUniform4f(p.uParams, b.params.x, b.params.y, b.params.z, b.params.w);
    if (extra && b.text) glUniform4f(p.uColor2, b.glow.x, b.glow.y, b.glow.z, b.glow.w);
    glActiveTexture(GL_TEXTURE0 + kUnitMain);
    glBindTexture(GL_TEXTURE_2D, b.atlas ? cache_->Texture(*b.atlas) : b.texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.first * sizeof(uint32_t)));
  }
}

void UiRenderer::DrawImage(const RenderFrame::UiElement& image) {
  const GLuint tex = image.sprite && *image.sprite ? cache_->Texture(*image.sprite) : 0;
  Batch b;
  b.texture = tex ? tex : cache_->white();
  b.params = {image.radial ? 1.0f : 0.0f, image.radial ? image.fill : 0.0f, 0, 0};
  Use(b);
  const Vec4& c = image.color;
  // An element turned about the screen's axis (a spinning ring) turns about
  // its own centre.
  const float cs = std::cos(image.turn), sn = std::sin(image.turn);
  const float cx = (image.x0 + image.x1) * 0.5f, cy = (image.y0 + image.y1) * 0.5f;
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  auto put = [&](float x, float y, float u, float v) {
    const float dx = x - cx, dy = y - cy;
    vertices_.push_back(GlVertex{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, 0, 0, 0, 0, u, v, c.x, c.y, c.z, c.w});
  };
  put(image.x0, image.y0, 0, 0);
  put(image.x1, image.y0, image.u1, 0);
  put(image.x1, image.y1, image.u1, image.v1);
  put(image.x0, image.y1, 0, image.v1);
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  ++drawn_;
}

void UiRenderer::DrawText(const RenderFrame::UiElement& text) {
  GlyphAtlas& font = text.bold && bold_.loaded() ? bold_ : regular_;
  if (!font.loaded()) return;
  const Vec4& c = text.color;
  const Vec4& glow = text.glow;
  const float px = text.pixelSize;
  const float s = px / static_cast<float>(GlyphAtlas::kBaseSize);
  const std::string_view str = text.text;

  // Line widths first, for the alignment.
  int lines = 1;
  for (char ch : str) lines += ch == '\n';
  const float lineHeight = font.lineHeight() * s;
  const float ascent = font.ascender() * s, descent = font.descender() * s;
  const float block = (static_cast<float>(lines) - 1) * lineHeight + ascent - descent;
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top;
  if (row == 0) top = text.y1;
  else if (row == 1) top = (text.y0 + text.y1) * 0.5f + block * 0.5f;
  else top = text.y0 + block;
  float baseline = top - ascent;

  Batch b;
  b.text = true;
  b.texture = cache_->Texture(font.texture());
  b.atlas = &font.texture();
  b.params = {text.glowReach, 0, 0, 0};
  b.glow = glow;
  Use(b);
  const size_t before = indices_.size();
  size_t i = 0;
  while (i <= str.size()) {
    // Measure the line.
    size_t end = str.find('\n', i);
    if (end == std::string_view::npos) end = str.size();
    const std::string_view line = str.substr(i, end - i);
    float width = 0;
    for (size_t k = 0; k < line.size();) width += font.Get(NextCodepoint(line, k)).advance * s;
    float pen = column == 0 ? text.x0 : column == 1 ? (text.x0 + text.x1 - width) * 0.5f : text.x1 - width;
    for (size_t k = 0; k < line.size();) {
      const Glyph& g = font.Get(NextCodepoint(line, k));
      if (g.visible) {
        const float x0 = pen + g.left * s, y1 = baseline + g.top * s;
        const float x1 = x0 + g.width * s, y0 = y1 - g.height * s;
        const uint32_t base = static_cast<uint32_t>(vertices_.size());
        vertices_.push_back(GlVertex{x0, y0, 0, 0, 0, 0, g.u0, g.v0, c.x, c.y, c.z, c.w});
        vertices_.push_back(GlVertex{x1, y0, 0, 0, 0, 0, g.u1, g.v0, c.x, c.y, c.z, c.w});
        vertices_.push_back(GlVertex{x1, y1, 0, 0, 0, 0, g.u1, g.v1, c.x, c.y, c.z, c.w});
        vertices_.push_back(GlVertex{x0, y1, 0, 0, 0, 0, g.u0, g.v1, c.x, c.y, c.z, c.w});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      pen += g.advance * s;
    }
    baseline -= lineHeight;
    i = end + 1;
  }
  if (indices_.size() > before) ++drawn_;
}

}  // namespace nt::platform
