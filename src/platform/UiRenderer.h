#pragma once
// Draws a frame's UI elements, in their order, at the screen's resolution.
// Images are plain or sprite rectangles with their fill, turned about their
// centre as the element says; texts use the signed-distance glyph atlas of
// DejaVu Sans (bold where asked), with the soft outline of their glow colour
// reaching as far as the element says. The whole interface goes to the
// driver as one upload, and elements with the same program, texture and
// settings as one draw: an element joins the latest earlier one like it
// when nothing drawn between them touches its rectangle, so the pixels
// come out as in the frame's order. What an opaque plain rectangle drawn
// later covers is left out: an element wholly under one, and the covered
// part of a plain rectangle (a curtain under a dialog's window).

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

  // Finds the frame's opaque plain rectangles, before anything of the
  // frame is drawn.
  void FindCovers(const RenderFrame& frame);
  // The largest of them within the screen, in pixels from the bottom left
  // (x0, y0, x1, y1): nothing drawn before the interface shows there. False
  // if there is none.
  bool LargestCover(float width, float height, float rect[4]) const;

  // Returns how many elements were drawn. Expects FindCovers on the same
  // frame, the screen bound, depth off and premultiplied blending on.
  int Render(const RenderFrame& frame, GlShaders& shaders, GpuCache& cache, GlStream& stream, int width, int height);
  // The draws the last Render made.
  int draws() const { return static_cast<int>(runs_.size()); }

 private:
  // What the elements of one draw share.
  struct Batch {
    bool text = false;
    bool opaque = false;  // plain and fully opaque: drawn without blending
    unsigned texture = 0;
    Vec4 params{0};  // texts: glow reach
    Vec4 glow{0};    // texts
    // A glyph atlas, which may grow while its texts are laid out: its GL
    // copy is brought up to date when the batch is drawn.
    const std::shared_ptr<Texture>* atlas = nullptr;
    bool operator==(const Batch& o) const {
      return text == o.text && opaque == o.opaque && texture == o.texture && params == o.params && glow == o.glow;
    }
  };

  // An opaque plain rectangle, not turned, and its element's place in the frame.
  struct Cover {
    size_t element = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // Whether a cover drawn after `element` holds the whole rectangle.
  bool Hidden(size_t element, float x0, float y0, float x1, float y1) const;

  void DrawImage(size_t element, const RenderFrame::UiElement& image);
  void DrawText(size_t element, const RenderFrame::UiElement& text);
  void PutRect(float x0, float y0, float x1, float y1, float u1, float v1, const Vec4& c);
  // A radial fill's fan; put(a, b) adds the vertex at (a, b) of the rectangle.
  template <typename Put>
  void PutRadial(float fill, const Put& put);
  // Starts an element drawn with `batch`.
  void Use(const Batch& batch);
  // Gives the pending element's indices to a run.
  void Close();
  // One upload for the whole interface, then a draw per run.
  void DrawRuns();

  // One element's stretch of the emitted indices, in its run's chain.
  struct Piece {
    size_t first = 0, count = 0;
    int next = -1;
  };
  // The elements drawn with one batch, and the rectangle they touch.
  struct Run {
    Batch batch;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int head = -1, tail = -1;
    size_t first = 0, count = 0;  // in ordered_, once laid out
  };

  // The last plain translucent rectangle emitted, while nothing has been
  // emitted after it: a like one straight over it folds into it.
  struct Layer {
    size_t firstVertex = 0, endVertex = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const void* cut = nullptr;  // the cover it is drawn round
    Vec4 color{0};
  };
  bool Fold(const Layer& above);

  GlyphAtlas regular_, bold_;
  Layer layer_;
  Batch batch_;
  size_t elementIndex_ = 0, elementVertex_ = 0;
  std::vector<Run> runs_;
  std::vector<Piece> pieces_;
  std::vector<uint32_t> ordered_;
  std::vector<Cover> covers_;
  std::vector<GlVertex> vertices_;
  std::vector<uint32_t> indices_;
  GlShaders* shaders_ = nullptr;
  GpuCache* cache_ = nullptr;
  GlStream* stream_ = nullptr;
  float projection_[16] = {};
  int drawn_ = 0;
};

}  // namespace nt::platform
