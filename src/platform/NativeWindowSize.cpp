/*
 * Asks X11 for the geometry of a window SDL runs on X11, and EGL for the current draw surface
 * otherwise. The X11 answer is final: when it fails, EGL is not tried.
 */
#include "platform/NativeWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <epoxy/egl.h>

namespace nt::platform {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL loads libX11 itself; the call is looked up there, so a build without
// X11 at run time (Wayland only) needs nothing more.
bool X11Size(const SDL_SysWMinfo& info, int* width, int* height) {
  using GetGeometry = int (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  static GetGeometry getGeometry = [] {
    // RTLD_NOLOAD finds libX11 only if the process already has it. The static runs this once, so a
    // null result is kept as well.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return x11 ? reinterpret_cast<GetGeometry>(dlsym(x11, "XGetGeometry")) : nullptr;
  }();
  if (!getGeometry || !info.info.x11.display || !info.info.x11.window) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return w > 0 && h > 0;
}
#endif

bool EglSize(int* width, int* height) {
  // The epoxy test comes first because the EGL calls after it cannot be resolved without an EGL
  // library.
  if (!epoxy_has_egl() || eglGetCurrentContext() == EGL_NO_CONTEXT) return false;
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (surface == EGL_NO_SURFACE) return false;
  EGLint w = 0, h = 0;
  if (!eglQuerySurface(display, surface, EGL_WIDTH, &w) || !eglQuerySurface(display, surface, EGL_HEIGHT, &h)) {
    return false;
  }
  *width = w;
  *height = h;
  // Both outputs are written before this test, so they count only when it returns true.
  return w > 0 && h > 0;
}

}  // namespace

bool NativeDrawableSize(SDL_Window* window, int* width, int* height) {
  if (!window) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version to learn which struct layout the caller was built with, and fails the
  // query if it is unset.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return X11Size(info, width, height);
#endif
  return EglSize(width, height);
}

}  // namespace nt::platform
