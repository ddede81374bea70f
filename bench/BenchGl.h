#pragma once
// What the drawing benchmarks share: the offscreen GL front end they draw
// with (llvmpipe on two rasteriser threads, as the side-by-side measures)
// and the CPU clock of every thread of the process.

#include <memory>

#include "platform/FrontEnd.h"

namespace nt::bench {

// A new offscreen front end; null without an OpenGL ES 3 context.
std::unique_ptr<platform::FrontEnd> NewOffscreenFrontEnd();

// One front end for the whole benchmark process (one GL context).
platform::FrontEnd* SharedOffscreenFrontEnd();

// CPU milliseconds of every thread (llvmpipe rasterises on its own).
double ProcessCpuMs();

}  // namespace nt::bench
