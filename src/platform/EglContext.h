#pragma once
// A surfaceless EGL context for OpenGL ES 3 (Mesa's surfaceless platform, or
// the default display): rendering without any window system, into
// framebuffers only. The offscreen front end's fallback when SDL's offscreen
// driver cannot give a context.

#include <memory>
#include <string>

namespace nt::platform {

class EglContext {
 public:
  // Null (with *why) when EGL or an ES 3 context is not available.
  static std::unique_ptr<EglContext> Create(std::string* why);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  bool MakeCurrent();
  EglContext& operator=(const EglContext&) = delete;

 private:
  EglContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace nt::platform
