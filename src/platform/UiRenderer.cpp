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
  ordered_.reserve(3072);
  runs_.reserve(64);
  pieces_.reserve(128);
  covers_.reserve(16);
}

namespace {

bool Plain(const RenderFrame::UiElement& e) {
  return e.kind == RenderFrame::UiElement::Kind::Image && !(e.sprite && *e.sprite) && !e.radial;
}

}  // namespace

bool UiRenderer::LargestCover(float width, float height, float rect[4]) const {
  float most = 0;
  for (const Cover& c : covers_) {
    const float x0 = std::max(c.x0, 0.0f), y0 = std::max(c.y0, 0.0f);
    const float x1 = std::min(c.x1, width), y1 = std::min(c.y1, height);
    const float area = (x1 - x0) * (y1 - y0);
    if (x1 > x0 && y1 > y0 && area > most) {
      most = area;
      rect[0] = x0, rect[1] = y0, rect[2] = x1, rect[3] = y1;
    }
  }
  return most > 0;
}

void UiRenderer::FindCovers(const RenderFrame& frame) {
  covers_.clear();
  for (size_t i = 0; i < frame.ui.size(); ++i) {
    const RenderFrame::UiElement& e = frame.ui[i];
    if (Plain(e) && e.turn == 0 && e.color.w >= 1 && e.x1 > e.x0 && e.y1 > e.y0) {
      covers_.push_back({i, e.x0, e.y0, e.x1, e.y1});
    }
  }
}

bool UiRenderer::Hidden(size_t element, float x0, float y0, float x1, float y1) const {
  for (const Cover& c : covers_) {
    if (c.element > element && c.x0 <= x0 && c.y0 <= y0 && c.x1 >= x1 && c.y1 >= y1) return true;
  }
  return false;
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
  pieces_.clear();
  elementIndex_ = elementVertex_ = 0;
  layer_ = Layer{};
  for (size_t i = 0; i < frame.ui.size(); ++i) {
    const RenderFrame::UiElement& e = frame.ui[i];
    if (e.kind == RenderFrame::UiElement::Kind::Image) {
      DrawImage(i, e);
    } else {
      DrawText(i, e);
    }
  }
  Close();
  DrawRuns();
  return drawn_;
}

void UiRenderer::Use(const Batch& batch) {
  Close();
  batch_ = batch;
}

void UiRenderer::Close() {
  const size_t first = elementIndex_, count = indices_.size() - first;
  const size_t firstVertex = elementVertex_;
  elementIndex_ = indices_.size();
  elementVertex_ = vertices_.size();
  if (count == 0) return;
  float x0 = vertices_[firstVertex].x, y0 = vertices_[firstVertex].y, x1 = x0, y1 = y0;
  for (size_t v = firstVertex + 1; v < vertices_.size(); ++v) {
    x0 = std::min(x0, vertices_[v].x);
    x1 = std::max(x1, vertices_[v].x);
    y0 = std::min(y0, vertices_[v].y);
    y1 = std::max(y1, vertices_[v].y);
  }
  // Back through the runs to the latest one like this element, as long as
  // nothing in between touches it; touching edges count, to be safe.
  int join = -1;
  for (int r = static_cast<int>(runs_.size()) - 1; r >= 0; --r) {
    const Run& run = runs_[static_cast<size_t>(r)];
    if (run.batch == batch_) {
      join = r;
      break;
    }
    if (run.x0 <= x1 && x0 <= run.x1 && run.y0 <= y1 && y0 <= run.y1) break;
  }
  const int piece = static_cast<int>(pieces_.size());
  pieces_.push_back({first, count, -1});
  if (join < 0) {
    runs_.push_back({batch_, x0, y0, x1, y1, piece, piece});
    return;
  }
  Run& run = runs_[static_cast<size_t>(join)];
  pieces_[static_cast<size_t>(run.tail)].next = piece;
  run.tail = piece;
  run.x0 = std::min(run.x0, x0), run.y0 = std::min(run.y0, y0);
  run.x1 = std::max(run.x1, x1), run.y1 = std::max(run.y1, y1);
}

void UiRenderer::DrawRuns() {
  if (runs_.empty()) return;
  ordered_.clear();
  for (Run& run : runs_) {
    run.first = ordered_.size();
    for (int p = run.head; p >= 0; p = pieces_[static_cast<size_t>(p)].next) {
      const Piece& piece = pieces_[static_cast<size_t>(p)];
      ordered_.insert(ordered_.end(), indices_.begin() + static_cast<std::ptrdiff_t>(piece.first),
                      indices_.begin() + static_cast<std::ptrdiff_t>(piece.first + piece.count));
    }
    run.count = ordered_.size() - run.first;
  }
  // Refilling the stream between draws that read it would make the driver
  // copy it aside each time.
  stream_->Upload(vertices_.data(), vertices_.size(), ordered_.data(), ordered_.size());
  GLuint current = 0;
  Vec4 glow{-1, -1, -1, -1};  // the text program's glow as last set in this pass
  bool blending = true;
  for (const Run& run : runs_) {
    const Batch& b = run.batch;
    if (b.opaque == blending) {
      blending = !b.opaque;
      if (blending) glEnable(GL_BLEND);
      else glDisable(GL_BLEND);
    }
    // Plain rectangles and images draw with the unlit programs at a white
    // tint: the same pixels as programs of their own, and each program
    // costs the driver about 1 MB.
    const GlProgram& p = shaders_->Ready(b.text      ? shaders_->uiText
                                         : b.texture ? shaders_->unlitTexture
                                                     : shaders_->unlitColor);
    if (p.id != current) {
      glUseProgram(p.id);
      glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, projection_);
      if (!b.text) {
        glUniform4f(p.uColor, 1, 1, 1, 1);
        glUniform4f(p.uMainSt, 1, 1, 0, 0);
        glUniform4f(p.uParams, 0, 0, 0, 0);
      }
      current = p.id;
    }
    if (b.text && b.glow.w > 0) glUniform4f(p.uParams, b.params.x, b.params.y, b.params.z, b.params.w);
    if (b.text) {
      const Vec4 want = b.glow.w > 0 ? b.glow : Vec4(0);
      if (want != glow) glUniform4f(p.uColor2, want.x, want.y, want.z, want.w);
      glow = want;
    }
    if (b.texture) {
      glActiveTexture(GL_TEXTURE0 + kUnitMain);
      glBindTexture(GL_TEXTURE_2D, b.atlas ? cache_->Texture(*b.atlas) : b.texture);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.first * sizeof(uint32_t)));
  }
  if (!blending) glEnable(GL_BLEND);  // as the renderer left it
}

void UiRenderer::DrawImage(size_t element, const RenderFrame::UiElement& image) {
  const Vec4& c = image.color;
  if (Plain(image) && image.turn == 0) {
    const float x0 = std::min(image.x0, image.x1), x1 = std::max(image.x0, image.x1);
    const float y0 = std::min(image.y0, image.y1), y1 = std::max(image.y0, image.y1);
    if (Hidden(element, x0, y0, x1, y1)) return;
    // Blending a fully opaque colour gives the colour itself: without it
    // the driver writes the pixels instead of reading and mixing them.
    Batch b;
    b.opaque = c.w >= 1;
    Use(b);
    // The part under the cover that hides most of it is left out: what is
    // left is up to four bands around it.
    const Cover* best = nullptr;
    float most = 0;
    for (const Cover& k : covers_) {
      if (k.element <= element) continue;
      const float w = std::min(x1, k.x1) - std::max(x0, k.x0), h = std::min(y1, k.y1) - std::max(y0, k.y0);
      if (w > 0 && h > 0 && w * h > most) {
        most = w * h;
        best = &k;
      }
    }
    const Layer layer{vertices_.size(), 0, x0, y0, x1, y1, best, c};
    if (!b.opaque && Fold(layer)) {
      ++drawn_;
      return;
    }
    if (!best) {
      PutRect(x0, y0, x1, y1, 1, 1, c);
    } else {
      const float cx0 = std::max(x0, best->x0), cx1 = std::min(x1, best->x1);
      const float cy0 = std::max(y0, best->y0), cy1 = std::min(y1, best->y1);
      if (cy0 > y0) PutRect(x0, y0, x1, cy0, 1, 1, c);
      if (y1 > cy1) PutRect(x0, cy1, x1, y1, 1, 1, c);
      if (cx0 > x0) PutRect(x0, cy0, cx0, cy1, 1, 1, c);
      if (x1 > cx1) PutRect(cx1, cy0, x1, cy1, 1, 1, c);
    }
    if (!b.opaque) {
      layer_ = layer;
      layer_.endVertex = vertices_.size();
    }
    ++drawn_;
    return;
  }
  // An element turned about the screen's axis (a spinning ring) turns about
  // its own centre.
  const float cs = std::cos(image.turn), sn = std::sin(image.turn);
  const float cx = (image.x0 + image.x1) * 0.5f, cy = (image.y0 + image.y1) * 0.5f;
  const float hx = std::abs(image.x1 - image.x0) * 0.5f, hy = std::abs(image.y1 - image.y0) * 0.5f;
  const float ex = hx * std::abs(cs) + hy * std::abs(sn), ey = hx * std::abs(sn) + hy * std::abs(cs);
  if (Hidden(element, cx - ex, cy - ey, cx + ex, cy + ey)) return;
  const GLuint tex = image.sprite && *image.sprite ? cache_->Texture(*image.sprite) : 0;
  Batch b;
  b.texture = tex ? tex : cache_->white();
  Use(b);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  // (a, b) runs over the rectangle from (x0, y0) to (x1, y1).
  auto put = [&](float a, float bb) {
    const float dx = image.x0 + (image.x1 - image.x0) * a - cx, dy = image.y0 + (image.y1 - image.y0) * bb - cy;
    vertices_.push_back(GlVertex{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, 0, 0, 0, 0, a * image.u1,
                                 bb * image.v1, c.x, c.y, c.z, c.w});
  };
  if (!image.radial) {
    put(0, 0);
    put(1, 0);
    put(1, 1);
    put(0, 1);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    PutRadial(image.fill, put);
  }
  ++drawn_;
}

template <typename Put>
void UiRenderer::PutRadial(float fill, const Put& put) {
  // A radial fill is the part of the rectangle swept clockwise from the top
  // of its centre: a fan through the corners it has passed, cut where it
  // has got to, instead of a program that finds every pixel's angle.
  const uint32_t centre = static_cast<uint32_t>(vertices_.size());
  put(0.5f, 0.5f);
  // Where the sweep meets the rectangle's edge, a turn t (0..1) round.
  auto edge = [&](float t) {
    const float a = (t - 0.5f) * 6.2831853f;
    const float dx = -std::sin(a), dy = -std::cos(a);
    const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
    put(0.5f + dx * k, 0.5f + dy * k);
  };
  // The corners in the order the sweep reaches them.
  constexpr float kCorners[4][3] = {{0.125f, 1, 1}, {0.375f, 1, 0}, {0.625f, 0, 0}, {0.875f, 0, 1}};
  edge(0);
  for (const auto& k : kCorners) {
    if (k[0] < fill) put(k[1], k[2]);
  }
  edge(fill);
  const uint32_t last = static_cast<uint32_t>(vertices_.size()) - 1;
  for (uint32_t v = centre + 1; v < last; ++v) indices_.insert(indices_.end(), {centre, v, v + 1});
}

bool UiRenderer::Fold(const Layer& above) {
  // Two plain layers over the same rectangle, cut round the same cover, with
  // nothing drawn between them are one layer: the lower one's vertices take
  // the colour of both (premultiplied: a over b).
  Layer& below = layer_;
  const bool same = below.cut == above.cut && below.x0 == above.x0 && below.y0 == above.y0 &&
                    below.x1 == above.x1 && below.y1 == above.y1;
  if (below.endVertex == 0 || below.endVertex != vertices_.size() || !same) return false;
  const Vec4& a = above.color;
  const Vec4& b = below.color;
  const Color both = Over({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w});
  if (both.a <= 0) return false;
  for (size_t v = below.firstVertex; v < below.endVertex; ++v) {
    vertices_[v].r = both.r, vertices_[v].g = both.g, vertices_[v].b = both.b, vertices_[v].a = both.a;
  }
  below.color = both.ToVec4();
  return true;
}

void UiRenderer::PutRect(float x0, float y0, float x1, float y1, float u1, float v1, const Vec4& c) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back(GlVertex{x0, y0, 0, 0, 0, 0, 0, 0, c.x, c.y, c.z, c.w});
  vertices_.push_back(GlVertex{x1, y0, 0, 0, 0, 0, u1, 0, c.x, c.y, c.z, c.w});
  vertices_.push_back(GlVertex{x1, y1, 0, 0, 0, 0, u1, v1, c.x, c.y, c.z, c.w});
  vertices_.push_back(GlVertex{x0, y1, 0, 0, 0, 0, 0, v1, c.x, c.y, c.z, c.w});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiRenderer::DrawText(size_t element, const RenderFrame::UiElement& text) {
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
  const size_t before = indices_.size(), firstVertex = vertices_.size();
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
  if (indices_.size() == before) return;
  float x0 = vertices_[firstVertex].x, y0 = vertices_[firstVertex].y, x1 = x0, y1 = y0;
  for (size_t v = firstVertex; v < vertices_.size(); ++v) {
    x0 = std::min(x0, vertices_[v].x);
    x1 = std::max(x1, vertices_[v].x);
    y0 = std::min(y0, vertices_[v].y);
    y1 = std::max(y1, vertices_[v].y);
  }
  if (Hidden(element, x0, y0, x1, y1)) {
    vertices_.resize(firstVertex);
    indices_.resize(before);
    return;
  }
  ++drawn_;
}

}  // namespace nt::platform
