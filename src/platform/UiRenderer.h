#pragma once
// Draws a frame's UI elements, in their order, at the screen's resolution.
// Images are plain or sprite rectangles with their fill, turned about their
// centre as the element says; texts use the signed-distance glyph atlas of
// DejaVu Sans (bold where asked), with the soft outline of their glow colour
// reaching as far as the element says.

#include <memory>
#include <vector>

#include "engine/RenderFrame.h"
#include "platform/GlyphAtlas.h"
#include "platform/GpuCache.h"

namespace nt::platform {

class GlShaders;

class UiRenderer {
 public:
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Loads the fonts (texts are skipped, with a log line, if they are missing).
  void Init();
  void Release() {}

  // Returns how many elements were drawn. Expects the screen bound, depth
  // off and premultiplied blending on.
  int Render(const RenderFrame& frame, GlShaders& shaders, GpuCache& cache, GlStream& stream, int width, int height);

 private:
  void DrawImage(const RenderFrame::UiElement& image);
  void DrawText(const RenderFrame::UiElement& text);

  GlyphAtlas regular_, bold_;
  std::vector<GlVertex> vertices_;
  std::vector<uint32_t> indices_;
  GlShaders* shaders_ = nullptr;
  GpuCache* cache_ = nullptr;
  GlStream* stream_ = nullptr;
  float projection_[16] = {};
  int drawn_ = 0;
};

}  // namespace nt::platform
