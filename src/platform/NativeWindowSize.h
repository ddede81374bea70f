#pragma once
// The size of a window's drawable as the window system has it, which SDL's
// own record of the window may not match: asked for full screen on an X
// display without a window manager, SDL records the display's size at once
// while the window keeps its own (nobody resizes it), and SDL's offscreen
// driver keeps the surface it was made with.

struct SDL_Window;

namespace nt::platform {

// X11: the window's geometry. EGL: the current draw surface's size (call
// with the window's context current). False when neither can tell; the
// caller then keeps SDL's record.
bool NativeDrawableSize(SDL_Window* window, int* width, int* height);

}  // namespace nt::platform
