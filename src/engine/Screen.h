#pragma once
// The screen (window) the game shows on, and the display-mode requests the
// game makes. Headless, requests are recorded and the size follows them; the
// window backend applies them as the window size.

#include <cstddef>
#include <vector>

namespace nt {

struct DisplayModeRequest {
  int width = 0;
  int height = 0;
  bool fullScreen = false;
  int refreshRate = 0;
};

class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  bool fullScreen() const { return fullScreen_; }
  // Set by the backend when the window (or the headless size) changes.
  void SetSize(int width, int height);
  void SetFullScreen(bool f) { fullScreen_ = f; }

  // The share of the display's pixels, each way, that the backend draws (1
  // in a window; the browser's dynamic resolution lowers it): width() and
  // height() are the pixels drawn, displayWidth() and displayHeight() the
  // display's. Render targets are sized for the display, because the
  // renderer scales them by the same share; sized from the pixels drawn, a
  // target made while the share is low would be scaled down twice.
  float drawScale() const { return drawScale_; }
  void SetDrawScale(float s) { drawScale_ = s > 0.01f && s < 1.0f ? s : 1.0f; }
  int displayWidth() const;
  int displayHeight() const;

  // The game's request; the backend decides what it can honour.
  void RequestDisplayMode(const DisplayModeRequest& r);
  const std::vector<DisplayModeRequest>& requests() const { return requests_; }
  // Requests not yet seen by the backend are taken from here.
  bool TakePendingRequest(DisplayModeRequest* out);

 private:
  int width_ = 1920;
  int height_ = 1080;
  bool fullScreen_ = false;
  float drawScale_ = 1;
  std::vector<DisplayModeRequest> requests_;
  size_t taken_ = 0;
};

}  // namespace nt
