#include "platform/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Shaders.h"
#include "engine/Transform.h"
#include "platform/GlShaders.h"

namespace nt::platform {

namespace {

const int kGlowColor = PropertyId("_GlowColor");
const int kGlowOuter = PropertyId("_GlowOuter");

float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

Color Mul(const Color& a, const Color& b) {
  return {Unit(a.r) * Unit(b.r), Unit(a.g) * Unit(b.g), Unit(a.b) * Unit(b.b), Unit(a.a) * Unit(b.a)};
}

struct PixelRect {
  float x0, y0, x1, y1;
};

PixelRect ToPixels(const Rect& r, float scale) {
  return {r.min.x * scale, r.min.y * scale, (r.min.x + r.size.x) * scale, (r.min.y + r.size.y) * scale};
}

}  // namespace

void UiRenderer::Init() {
  regular_.Load(kFontPath);
  bold_.Load(kBoldFontPath);
  canvases_.reserve(16);
  vertices_.reserve(2048);
  indices_.reserve(3072);
}

int UiRenderer::Render(Scene& scene, GlShaders& shaders, GpuCache& cache, GlStream& stream, int width, int height) {
  shaders_ = &shaders;
  cache_ = &cache;
  stream_ = &stream;
  drawn_ = 0;
  // Window pixels, origin bottom left, to clip space.
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  const float ortho[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  std::copy(std::begin(ortho), std::end(ortho), projection_);

  canvases_.clear();
  scene.FindComponents<Canvas>(canvases_);
  // Stable by sorting order, without std::stable_sort's scratch allocation.
  for (size_t i = 1; i < canvases_.size(); ++i) {
    for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j) {
      std::swap(canvases_[j], canvases_[j - 1]);
    }
  }
  for (Canvas* c : canvases_) {
    if (!c->enabled()) continue;
    DrawTree(c->gameObject(), *c, c->scaleFactor());
  }
  regular_.Flush();
  bold_.Flush();
  return drawn_;
}

void UiRenderer::DrawTree(GameObject& object, const Canvas& canvas, float scale) {
  if (!object.activeSelf()) return;
  // A canvas nested in another draws in its own turn.
  if (&object != &canvas.gameObject() && object.GetComponent<Canvas>()) return;

  Color tint{1, 1, 1, 1};
  if (const Button* b = object.GetComponent<Button>(); b && b->enabled()) {
    tint = !b->interactable ? b->disabledTint : b->held() ? b->pressedTint : b->normalTint;
  }
  if (const Image* img = object.GetComponent<Image>(); img && img->enabled()) DrawImage(*img, tint, scale);
  if (const Text* txt = object.GetComponent<Text>(); txt && txt->enabled()) DrawText(*txt, tint, scale);
  for (Transform* child : object.transform().children()) DrawTree(child->gameObject(), canvas, scale);
}

void UiRenderer::DrawImage(const Image& image, const Color& tint, float scale) {
  const RectTransform* rt = image.gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Color c = Mul(image.color, tint);
  if (c.a <= 0) return;
  PixelRect r = ToPixels(rt->canvasRect(), scale);
  float u1 = 1, v1 = 1;
  bool radial = false;
  float amount = 1;
  if (image.filled) {
    amount = Unit(image.fillAmount);
    if (amount <= 0) return;
    switch (image.fillMethod) {
      case FillMethod::Horizontal:
        r.x1 = r.x0 + (r.x1 - r.x0) * amount;
        u1 = amount;
        break;
      case FillMethod::Vertical:
        r.y1 = r.y0 + (r.y1 - r.y0) * amount;
        v1 = amount;
        break;
      case FillMethod::Radial360:
        radial = amount < 1;
        break;
    }
  }
  if (r.x1 <= r.x0 || r.y1 <= r.y0) return;
  vertices_.clear();
  // An element turned about the screen's axis (a spinning ring) turns about
  // its own centre.
  const float turn = glm::radians(QuatToEuler(image.transform().rotation()).z);
  const float cs = std::cos(turn), sn = std::sin(turn);
  const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
  auto put = [&](float x, float y, float u, float v) {
    const float dx = x - cx, dy = y - cy;
    vertices_.push_back(GlVertex{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, 0, 0, 0, 0, u, v, c.r, c.g, c.b, c.a});
  };
  put(r.x0, r.y0, 0, 0);
  put(r.x1, r.y0, u1, 0);
  put(r.x1, r.y1, u1, v1);
  put(r.x0, r.y1, 0, v1);
  static const uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};

  const GlProgram& p = shaders_->uiImage;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, projection_);
  glUniform4f(p.uParams, radial ? 1.0f : 0.0f, amount, 0, 0);
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  const GLuint tex = image.sprite ? cache_->Texture(image.sprite) : 0;
  glBindTexture(GL_TEXTURE_2D, tex ? tex : cache_->white());
  stream_->Upload(vertices_.data(), vertices_.size(), kQuad, 6);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  ++drawn_;
}

void UiRenderer::DrawText(const Text& text, const Color& tint, float scale) {
  if (text.text().empty()) return;
  const RectTransform* rt = text.gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  GlyphAtlas& font = text.bold && bold_.loaded() ? bold_ : regular_;
  if (!font.loaded()) return;
  const Color c = Mul(text.color, tint);

  Color glow{0, 0, 0, 0};
  float reach = 0;
  if (const Material* m = text.material.get(); m && m->shader == shaders::kGlowText) {
    glow = m->GetColor(kGlowColor);
    glow = {Unit(glow.r), Unit(glow.g), Unit(glow.b), Unit(glow.a) * c.a};
    reach = Unit(m->HasProperty(kGlowOuter) ? m->GetFloat(kGlowOuter) : 0.5f);
  }
  if (c.a <= 0 && glow.a <= 0) return;

  const PixelRect r = ToPixels(rt->canvasRect(), scale);
  const float px = std::max(static_cast<float>(text.fontSize), 0.0f) * scale;
  if (px < 0.5f) return;
  const float s = px / static_cast<float>(GlyphAtlas::kBaseSize);
  const std::string_view str = text.text();

  // Line widths first, for the alignment.
  int lines = 1;
  for (char ch : str) lines += ch == '\n';
  const float lineHeight = font.lineHeight() * s;
  const float ascent = font.ascender() * s, descent = font.descender() * s;
  const float block = (static_cast<float>(lines) - 1) * lineHeight + ascent - descent;
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top;
  if (row == 0) top = r.y1;
  else if (row == 1) top = (r.y0 + r.y1) * 0.5f + block * 0.5f;
  else top = r.y0 + block;
  float baseline = top - ascent;

  vertices_.clear();
  indices_.clear();
  size_t i = 0;
  while (i <= str.size()) {
    // Measure the line.
    size_t end = str.find('\n', i);
    if (end == std::string_view::npos) end = str.size();
    const std::string_view line = str.substr(i, end - i);
    float width = 0;
    for (size_t k = 0; k < line.size();) width += font.Get(NextCodepoint(line, k)).advance * s;
    float pen = column == 0 ? r.x0 : column == 1 ? (r.x0 + r.x1 - width) * 0.5f : r.x1 - width;
    for (size_t k = 0; k < line.size();) {
      const Glyph& g = font.Get(NextCodepoint(line, k));
      if (g.visible) {
        const float x0 = pen + g.left * s, y1 = baseline + g.top * s;
        const float x1 = x0 + g.width * s, y0 = y1 - g.height * s;
        const uint32_t base = static_cast<uint32_t>(vertices_.size());
        vertices_.push_back(GlVertex{x0, y0, 0, 0, 0, 0, g.u0, g.v0, c.r, c.g, c.b, c.a});
        vertices_.push_back(GlVertex{x1, y0, 0, 0, 0, 0, g.u1, g.v0, c.r, c.g, c.b, c.a});
        vertices_.push_back(GlVertex{x1, y1, 0, 0, 0, 0, g.u1, g.v1, c.r, c.g, c.b, c.a});
        vertices_.push_back(GlVertex{x0, y1, 0, 0, 0, 0, g.u0, g.v1, c.r, c.g, c.b, c.a});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      pen += g.advance * s;
    }
    baseline -= lineHeight;
    i = end + 1;
  }
  if (indices_.empty()) return;
  font.Flush();

  const GlProgram& p = shaders_->uiText;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, projection_);
  glUniform4f(p.uColor2, glow.r, glow.g, glow.b, glow.a);
  glUniform4f(p.uParams, reach, 0, 0, 0);
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  glBindTexture(GL_TEXTURE_2D, cache_->Texture(font.texture()));
  stream_->Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  ++drawn_;
}

}  // namespace nt::platform
