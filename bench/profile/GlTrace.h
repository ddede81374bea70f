#pragma once
// Follows one frame's calls into the GL driver: for each draw, the pieces of
// state that really changed since the draw before (a call that sets what is
// already set is not a change) and the mallocs the driver made inside it.
// On llvmpipe every draw allocates once and a change of what the fragment
// stage sees (program, a texture on any unit, blending) once more, so the
// listing shows which of the frame's allocations our state changes cause.
//
// It swaps libepoxy's dispatch pointers for its own, so install it only
// after a frame has been drawn: epoxy resolves each pointer at its first
// call and would overwrite a wrapper installed before that.

#include <cstdio>

namespace nt::bench {

class GlTrace {
 public:
  static void Install();
  static void Begin();  // start a frame's listing
  static void End();    // stop listing
  static void Print(std::FILE* out);
};

}  // namespace nt::bench
