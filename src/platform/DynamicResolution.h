#pragma once
// Fewer pixels while frames come late, more again once they keep up: the
// browser front end's answer to software WebGL and weak phones, where the
// cost of a frame is its pixels. scale() multiplies the canvas's pixel ratio
// (1: every device pixel, down to kMinScale each way).
//
// Frames are judged in windows of kWindow: a window with more than a quarter
// of its frames late (past 1.25 display periods) steps the scale down (two
// steps when nearly all are); a
// scale that proved too slow is not tried again for kRetrySeconds, so the
// picture does not pulse between two sizes; a run of good windows steps it
// up. Single long frames (a scene load, a hidden page) count for nothing.

namespace nt::platform {

class DynamicResolution {
 public:
  static constexpr float kMinScale = 0.4f;
  static constexpr float kStep = 0.85f;  // per step, each way (0.72 of the pixels)
  static constexpr int kWindow = 20;
  static constexpr int kGoodWindowsToRaise = 9;
  static constexpr float kRetrySeconds = 20;
  static constexpr float kLateFrame = 1.25f / 60.0f;
  static constexpr float kIgnoredFrame = 0.25f;

  // Feeds one frame's real duration; true when the scale changed.
  bool Frame(float seconds);
  float scale() const { return scale_; }
  // Starts a new window (after the page was hidden).
  void Reset();
  // A fixed scale, no adapting (the page's ?scale= option).
  void Fix(float scale);

 private:
  float scale_ = 1;
  float tooSlow_ = 2;  // the smallest scale found too slow; above any scale while unknown
  float goodScale_ = 0;  // the last scale with a smooth window
  float sinceTooSlow_ = 0;
  int frames_ = 0, late_ = 0;
  int goodWindows_ = 0;
  bool fixed_ = false;
};

}  // namespace nt::platform
