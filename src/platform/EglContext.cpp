/*
 * Builds an OpenGL ES 3 context that needs no surface and leaves it current on the calling thread.
 * Create goes from display to extensions to config to context, and a failure after initialisation
 * terminates the display again. What is current is a per-thread matter in EGL, so MakeCurrent has
 * to be called on the thread that will render.
 */
#include "platform/EglContext.h"

#include <epoxy/egl.h>

namespace nt::platform {

std::unique_ptr<EglContext> EglContext::Create(std::string* why) {
  EGLDisplay display = EGL_NO_DISPLAY;
  // Asked without a display, this looks at the client extensions, which can be read before any
  // display exists.
  if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  // Reached both without the surfaceless platform and when that platform gave no display.
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    if (why) *why = "no EGL display";
    return nullptr;
  }
  // Without this extension, making a context current with EGL_NO_SURFACE fails. The bind makes
  // eglCreateContext below create an ES context.
  if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context") || !eglBindAPI(EGL_OPENGL_ES_API)) {
    if (why) *why = "EGL cannot make surfaceless ES contexts";
    eglTerminate(display);
    return nullptr;
  }
  const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLConfig config = nullptr;
  const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
  EGLint found = 0;
  eglChooseConfig(display, want, &config, 1, &found);
  // With no matching config the context is asked for without one; a driver that cannot do that
  // returns EGL_NO_CONTEXT, handled next.
  EGLContext context = eglCreateContext(display, found > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
  if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    if (why) *why = "no EGL OpenGL ES 3 context";
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<EglContext> c(new EglContext());
  c->display_ = display;
  c->context_ = context;
  return c;
}

bool EglContext::MakeCurrent() {
  if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) return true;
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

EglContext::~EglContext() {
  auto display = static_cast<EGLDisplay>(display_);
  auto context = static_cast<EGLContext>(context_);
  // EGL keeps a destroyed context alive while it is current, so it is released first. Another
  // context that is current on this thread is left alone.
  if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, context);
  // The display stays initialised: it is one per process, and other
  // contexts on it may still be alive.
}

}  // namespace nt::platform
