/*
 * Puts wrappers around a set of libepoxy entry points and keeps a shadow copy of the GL state that
 * passes through them. State-setting wrappers compare the new value with the shadow and gather
 * differences as bits in g_pending; draws, clears and blits move those bits into a record and
 * start afresh. The shadow, the pending bits and the records are plain globals, so the GL calls
 * and the listing are expected on one thread. The order of use is Install once, then Begin, the
 * frame, End and Print.
 */
#include "GlTrace.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "../MallocCounter.h"

namespace nt::bench {

namespace {

// A flag's bit position is also its index in kChangeNames, and Print walks exactly 14 bits. A new
// flag needs a name at the same position and a larger bound in that loop.
enum Change : uint32_t {
  kProgram = 1u << 0,
  kTexture = 1u << 1,
  kBlendOn = 1u << 2,
  kBlendFunc = 1u << 3,
  kDepthTest = 1u << 4,
  kDepthMask = 1u << 5,
  kDepthFunc = 1u << 6,
  kCull = 1u << 7,
  kFramebuffer = 1u << 8,
  kViewport = 1u << 9,
  kVertexArray = 1u << 10,
  kBuffer = 1u << 11,
  kScissor = 1u << 12,
  kOther = 1u << 13,
};
constexpr const char* kChangeNames[] = {"program", "texture", "blend-on", "blend-func", "depth-test", "depth-mask",
                                        "depth-func", "cull",    "framebuffer", "viewport", "vertex-array",
                                        "buffer-data", "scissor", "other"};

// One recorded draw, clear or blit. The kind pointer is kept as it is, so it has to be a string
// literal or something that lives as long; changes holds what was gathered since the record
// before.
struct Call {
  const char* kind;
  uint32_t changes;
  uint32_t program;
  uint32_t texture0;
  int32_t count;
  uint64_t mallocs;
};

// A fixed array lets recording run without allocating, which would otherwise add to the count
// being measured. Calls past the 512th are not stored.
constexpr int kCalls = 512;
Call g_calls[kCalls];
int g_count = 0;
bool g_on = false;
uint32_t g_pending = 0;

// What the driver holds, as far as the frame's calls say.
struct Shadow {
  // The odd starting values (~0u, 2, -1) are ones a caller would not normally set, so the first
  // set of such a field counts as a change. Textures start at 0, so binding 0 on an untouched unit
  // does not.
  GLuint program = ~0u;
  GLenum unit = GL_TEXTURE0;
  GLuint textures[16] = {};
  GLboolean blend = 2, depthTest = 2, cull = 2, scissor = 2, depthMask = 2;
  GLenum src = 0, dst = 0, srcA = 0, dstA = 0, depthFunc = 0, cullFace = 0;
  GLuint framebuffer = ~0u, vertexArray = ~0u;
  GLint viewport[4] = {-1, -1, -1, -1};
} g_state;

PFNGLUSEPROGRAMPROC realUseProgram;
PFNGLACTIVETEXTUREPROC realActiveTexture;
PFNGLBINDTEXTUREPROC realBindTexture;
PFNGLENABLEPROC realEnable;
PFNGLDISABLEPROC realDisable;
PFNGLBLENDFUNCPROC realBlendFunc;
PFNGLBLENDFUNCSEPARATEPROC realBlendFuncSeparate;
PFNGLDEPTHMASKPROC realDepthMask;
PFNGLDEPTHFUNCPROC realDepthFunc;
PFNGLCULLFACEPROC realCullFace;
PFNGLBINDFRAMEBUFFERPROC realBindFramebuffer;
PFNGLVIEWPORTPROC realViewport;
PFNGLBINDVERTEXARRAYPROC realBindVertexArray;
PFNGLBUFFERSUBDATAPROC realBufferSubData;
PFNGLBUFFERDATAPROC realBufferData;
PFNGLDRAWELEMENTSPROC realDrawElements;
PFNGLDRAWARRAYSPROC realDrawArrays;
PFNGLBLITFRAMEBUFFERPROC realBlitFramebuffer;
PFNGLCLEARPROC realClear;

// Flags a change against the last value set, not against the value at the last draw: with program
// 3 held, setting 5 and then 3 again before a draw still leaves the program bit on.
template <typename T>
void Set(T& held, T value, uint32_t change) {
  if (held != value) g_pending |= change;
  held = value;
}

// The pending bits are cleared only when a record is stored. Clears and blits use them up too, so
// a change made before a clear is listed with the clear and not with the draw that follows.
void Note(const char* kind, int32_t count, uint64_t mallocs) {
  if (!g_on || g_count >= kCalls) return;
  g_calls[g_count++] = Call{kind, g_pending, g_state.program, g_state.textures[0], count, mallocs};
  g_pending = 0;
}

void SetCap(GLenum cap, GLboolean on) {
  switch (cap) {
    case GL_BLEND: Set(g_state.blend, on, kBlendOn); break;
    case GL_DEPTH_TEST: Set(g_state.depthTest, on, kDepthTest); break;
    case GL_CULL_FACE: Set(g_state.cull, on, kCull); break;
    case GL_SCISSOR_TEST: Set(g_state.scissor, on, kScissor); break;
    // Other capabilities have no shadow, so enabling or disabling one counts as a change even if
    // it was already so.
    default: g_pending |= kOther; break;
  }
}

void GLAPIENTRY UseProgram(GLuint p) { Set(g_state.program, p, kProgram); realUseProgram(p); }
// Choosing a unit only selects the slot BindTexture compares with; it is not a change in itself.
void GLAPIENTRY ActiveTexture(GLenum u) { g_state.unit = u; realActiveTexture(u); }
void GLAPIENTRY BindTexture(GLenum target, GLuint t) {
  // The subtraction is unsigned: GL_TEXTURE3 gives 3, while a value below GL_TEXTURE0 wraps to a
  // huge number and fails the bound check below.
  const GLenum unit = g_state.unit - GL_TEXTURE0;
  if (unit < 16) Set(g_state.textures[unit], t, kTexture);
  realBindTexture(target, t);
}
void GLAPIENTRY Enable(GLenum cap) { SetCap(cap, GL_TRUE); realEnable(cap); }
void GLAPIENTRY Disable(GLenum cap) { SetCap(cap, GL_FALSE); realDisable(cap); }
void GLAPIENTRY BlendFunc(GLenum s, GLenum d) {
  Set(g_state.src, s, kBlendFunc), Set(g_state.dst, d, kBlendFunc);
  // glBlendFunc sets the alpha factors as well, so they are shadowed here; a later
  // BlendFuncSeparate with equal factors then counts as no change.
  Set(g_state.srcA, s, kBlendFunc), Set(g_state.dstA, d, kBlendFunc);
  realBlendFunc(s, d);
}
void GLAPIENTRY BlendFuncSeparate(GLenum s, GLenum d, GLenum sa, GLenum da) {
  Set(g_state.src, s, kBlendFunc), Set(g_state.dst, d, kBlendFunc);
  Set(g_state.srcA, sa, kBlendFunc), Set(g_state.dstA, da, kBlendFunc);
  realBlendFuncSeparate(s, d, sa, da);
}
void GLAPIENTRY DepthMask(GLboolean on) { Set(g_state.depthMask, on, kDepthMask); realDepthMask(on); }
void GLAPIENTRY DepthFunc(GLenum f) { Set(g_state.depthFunc, f, kDepthFunc); realDepthFunc(f); }
void GLAPIENTRY CullFace(GLenum f) { Set(g_state.cullFace, f, kCull); realCullFace(f); }
void GLAPIENTRY BindFramebuffer(GLenum target, GLuint f) {
  Set(g_state.framebuffer, f, kFramebuffer);
  realBindFramebuffer(target, f);
}
void GLAPIENTRY Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  const GLint v[4] = {x, y, w, h};
  for (int i = 0; i < 4; ++i) Set(g_state.viewport[i], v[i], kViewport);
  realViewport(x, y, w, h);
}
void GLAPIENTRY BindVertexArray(GLuint a) { Set(g_state.vertexArray, a, kVertexArray); realBindVertexArray(a); }
void GLAPIENTRY BufferSubData(GLenum t, GLintptr o, GLsizeiptr s, const void* d) {
  // The uploaded bytes are not compared, so an upload counts as a change even when the data is the
  // same.
  g_pending |= kBuffer;
  realBufferSubData(t, o, s, d);
}
void GLAPIENTRY BufferData(GLenum t, GLsizeiptr s, const void* d, GLenum u) {
  g_pending |= kBuffer;
  realBufferData(t, s, d, u);
}
void GLAPIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  // The counter is read right before and right after the real call, so the difference leaves out
  // the wrapper's own work.
  const uint64_t m0 = MallocCount();
  realDrawElements(mode, count, type, indices);
  Note("elements", count, MallocCount() - m0);
}
void GLAPIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
  const uint64_t m0 = MallocCount();
  realDrawArrays(mode, first, count);
  Note("arrays", count, MallocCount() - m0);
}
void GLAPIENTRY BlitFramebuffer(GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m,
                                GLenum filter) {
  const uint64_t m0 = MallocCount();
  realBlitFramebuffer(a, b, c, d, e, f, g, h, m, filter);
  Note("blit", 0, MallocCount() - m0);
}
void GLAPIENTRY Clear(GLbitfield mask) {
  const uint64_t m0 = MallocCount();
  realClear(mask);
  Note("clear", 0, MallocCount() - m0);
}

template <typename T>
void Wrap(T& pointer, T& real, T wrapper) {
  real = pointer;
  pointer = wrapper;
}

}  // namespace

// Call this once only: a second call would save the wrappers as the real functions, and each would
// then call itself without end.
void GlTrace::Install() {
  Wrap(epoxy_glUseProgram, realUseProgram, &UseProgram);
  Wrap(epoxy_glActiveTexture, realActiveTexture, &ActiveTexture);
  Wrap(epoxy_glBindTexture, realBindTexture, &BindTexture);
  Wrap(epoxy_glEnable, realEnable, &Enable);
  Wrap(epoxy_glDisable, realDisable, &Disable);
  Wrap(epoxy_glBlendFunc, realBlendFunc, &BlendFunc);
  Wrap(epoxy_glBlendFuncSeparate, realBlendFuncSeparate, &BlendFuncSeparate);
  Wrap(epoxy_glDepthMask, realDepthMask, &DepthMask);
  Wrap(epoxy_glDepthFunc, realDepthFunc, &DepthFunc);
  Wrap(epoxy_glCullFace, realCullFace, &CullFace);
  Wrap(epoxy_glBindFramebuffer, realBindFramebuffer, &BindFramebuffer);
  Wrap(epoxy_glViewport, realViewport, &Viewport);
  Wrap(epoxy_glBindVertexArray, realBindVertexArray, &BindVertexArray);
  Wrap(epoxy_glBufferSubData, realBufferSubData, &BufferSubData);
  Wrap(epoxy_glBufferData, realBufferData, &BufferData);
  Wrap(epoxy_glDrawElements, realDrawElements, &DrawElements);
  Wrap(epoxy_glDrawArrays, realDrawArrays, &DrawArrays);
  Wrap(epoxy_glBlitFramebuffer, realBlitFramebuffer, &BlitFramebuffer);
  Wrap(epoxy_glClear, realClear, &Clear);
}

// Drops old records and pending bits but keeps the shadow, so the first record shows changes
// against the state already held, not a full set of first-time changes.
void GlTrace::Begin() {
  g_count = 0;
  g_pending = 0;
  g_on = true;
}

void GlTrace::End() { g_on = false; }

void GlTrace::Print(std::FILE* out) {
  uint64_t total = 0;
  for (int i = 0; i < g_count; ++i) {
    const Call& c = g_calls[i];
    total += c.mallocs;
    std::fprintf(out, "gl %3d %-8s %6d program %3u texture0 %3u mallocs %2llu  ", i, c.kind, c.count, c.program,
                 c.texture0, static_cast<unsigned long long>(c.mallocs));
    // Turns the bits back into names: changes of 5 has bits 0 and 2 set and prints "program
    // blend-on".
    for (int b = 0; b < 14; ++b) {
      if (c.changes & (1u << b)) std::fprintf(out, " %s", kChangeNames[b]);
    }
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "gl calls %d, mallocs inside them %llu\n", g_count, static_cast<unsigned long long>(total));
}

}  // namespace nt::bench
