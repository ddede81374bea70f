#pragma once
// Draws the UI canvases of a scene at the screen's resolution: every active
// canvas by sorting order, and in each its elements in hierarchy order
// (parents before children, siblings in order). Images are plain or sprite
// rectangles with their fill, turned about their centre as their transform
// turns about z; texts use the signed-distance glyph atlas of
// DejaVu Sans (bold where asked), with the soft outline of a UI/GlowText
// material in "_GlowColor" reaching as far as "_GlowOuter" says. Buttons
// tint the graphics of their own object while held or not interactable.

#include <memory>
#include <vector>

#include "platform/GlyphAtlas.h"
#include "platform/GpuCache.h"

namespace nt {
class Canvas;
class GameObject;
class Image;
class Scene;
class Text;
struct Color;
}  // namespace nt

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
  int Render(Scene& scene, GlShaders& shaders, GpuCache& cache, GlStream& stream, int width, int height);

 private:
  void DrawTree(GameObject& object, const Canvas& canvas, float scale);
  void DrawImage(const Image& image, const Color& tint, float scale);
  void DrawText(const Text& text, const Color& tint, float scale);

  GlyphAtlas regular_, bold_;
  std::vector<Canvas*> canvases_;
  std::vector<GlVertex> vertices_;
  std::vector<uint32_t> indices_;
  GlShaders* shaders_ = nullptr;
  GpuCache* cache_ = nullptr;
  GlStream* stream_ = nullptr;
  float projection_[16] = {};
  int drawn_ = 0;
};

}  // namespace nt::platform
