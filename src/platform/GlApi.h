#pragma once
// The OpenGL ES 3.0 entry points the renderer draws with: libepoxy's loader on
// the desktop; in the browser, Emscripten's GLES 3 headers, which it maps onto
// WebGL 2.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
