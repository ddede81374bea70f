#pragma once
// The runs that draw: the windowed loop (real frame time, events, render,
// present, pacing) and the offscreen screenshot.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/RunOptions.h"
#include "platform/DesktopSettings.h"
#include "platform/FrontEnd.h"

namespace nt {
class Engine;
}

namespace nt::app {

// The window a run opens: the command line's size, display and full screen
// over what the last launch left in the desktop settings file.
platform::FrontEndOptions WindowOptions(const RunOptions& options, const platform::DesktopSettings& last);

// The front end a run asks for: offscreen with --screenshot, a window
// unless --headless. Null for a headless run; null with *noDisplay set when
// a window was asked for and there is no display (the caller says so and
// stops); null after the front end's one log line when no GL context can be
// had: the run then goes on headless.
// `last` is what the desktop settings file holds (the defaults headless).
std::unique_ptr<platform::FrontEnd> OpenFrontEnd(const RunOptions& options, const platform::DesktopSettings& last,
                                                 bool* noDisplay);

// Keeps the window's size, place and full-screen state for the next launch.
void SaveWindow(const platform::FrontEnd& frontEnd, const RunOptions& options);

// Plays frames in the window until it closes or options.frames have run
// (then remembers the window).
// Each frame: the real frame time since the last (clamped to kMaxFrameTime),
// events, beforeFrame(frame) (the input script), the engine's step, render,
// present, and the wait for the target frame rate.
void RunWindowed(Engine& engine, platform::FrontEnd& frontEnd, const RunOptions& options,
                 const std::function<void(int64_t frame)>& beforeFrame);

// Renders the engine's current frame and writes it to path as PNG. False,
// with the reason in *error, when it cannot.
bool WriteScreenshot(Engine& engine, platform::FrontEnd& frontEnd, const std::string& path, std::string* error);

// A stall (a dragged window, a breakpoint) must not fling the game forward.
inline constexpr float kMaxFrameTime = 0.1f;

}  // namespace nt::app
