#pragma once
// The GLSL ES 3.00 programs of the renderer: its built-in shaders, compiled
// once per context, and the mesh programs of shaders a game registers
// (ShaderSource), built on the standard mesh vertex stage. Every program
// shares one vertex layout (GlVertex attributes) and one set of uniform
// names; a location is -1 where a program does not use the uniform, and
// setting it is then a no-op.

#include "platform/GlApi.h"

#include <string>

namespace nt::platform {

// Vertex attribute slots shared by every program.
enum GlAttrib : GLuint { kAttribPosition = 0, kAttribNormal = 1, kAttribUv = 2, kAttribColor = 3 };

// Texture units.
// Texture units: the main texture; a registered shader's texture properties
// take the units after it, in their order.
enum GlTextureUnit : GLint { kUnitMain = 0, kUnitFirstProperty = 1 };

struct GlProgram {
  GLuint id = 0;
  GLint uMvp = -1;       // mat4: object (or world, for streamed geometry) to clip
  GLint uModel = -1;     // mat4: object to world
  GLint uCamPos = -1;    // vec3: camera position, world
  GLint uMainSt = -1;    // vec4: main texture scale (xy) and offset (zw)
  GLint uColor = -1;     // vec4: "_Color" (or the tint of unlit shaders)
  GLint uColor2 = -1;    // vec4: "_TintColor" or "_GlowColor"
  GLint uParams = -1;    // vec4: shader-specific numbers (see the sources)
  GLint uBackground = -1; // vec4: the camera's background colour, clamped
  GLint uHalfViewport = -1; // vec2: half the viewport's size in pixels
  GLint uMainTex = -1;   // sampler2D
};

class GlShaders {
 public:
  // Compiles and links the programs most scenes draw with; false (with the
  // compiler's log in *error) if any fails. The others are linked by Ready
  // on their first use.
  bool Build(std::string* error);
  // When a built-in is linked: at start, or at first use (what only some
  // screens show: a textured shell, a scaled copy).
  enum When { kStart, kFirstUse };
  void Release();
  // One of the programs below, linked now if it was left for its first use
  // (and still 0 if that failed, which is logged once).
  const GlProgram& Ready(const GlProgram& p);
  static constexpr int kBuiltInCount = 7;  // the programs below

  // A registered shader's fragment text, after the version line and
  // `defines`, on its own vertex text (likewise headed) or, when that is
  // empty, on the standard mesh vertex stage.
  static bool MakeMeshProgram(GlProgram& p, const std::string& name, const std::string& fragment,
                              const std::string& vertex, const std::string& defines, std::string* error);
  // Programs linked so far in this process. Linking holds the driver's
  // shader compiler (on Mesa its built-in function library, about 5 MB);
  // the renderer lets it go once links have stopped coming.
  static unsigned Links();

  GlProgram unlitColor, unlitTexture, additiveTint, additiveTintPlain;
  GlProgram particlesDot, blit, uiText;

 private:
  static bool Link(GlProgram& p, const std::string& name, const char* vertex, const char* fragment,
                   const std::string& vertexHead, const std::string& fragmentHead, std::string* error);
  static bool Make(GlProgram& p, const char* name, const char* vertex, const char* fragment, std::string* error);

  bool tried_[kBuiltInCount] = {};  // per built-in, in declaration order: linked or failed
};

}  // namespace nt::platform
