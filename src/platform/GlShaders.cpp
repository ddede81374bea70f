#include "platform/GlShaders.h"

#include <iterator>
#include <vector>

#include "engine/Log.h"

namespace nt::platform {

namespace {

// Every fragment program writes premultiplied colour: blending is then
// (1, 1 - src alpha) for ordinary materials and (1, 1) for additive ones.

constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform vec4 uMainSt;
out vec2 vUv;
out vec2 vRawUv;
out vec4 vColor;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uModel) * aNormal;
  vUv = aUv * uMainSt.xy + uMainSt.zw;
  vRawUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// The unlit built-ins: "_Color" times the vertex colour, premultiplied per
// vertex; per pixel only the texture is left. Streamed particles with a
// texture draw with the textured one too (uParams.x 1): their colour is
// premultiplied by its own alpha and their alpha scaled by the normal's x,
// 0 for a system that adds its light. The interface's rectangles and
// images draw with them too, at a white tint. A program of their own would
// cost the driver about 1 MB.
constexpr const char* kUnlitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform vec4 uMainSt;
uniform vec4 uColor;
uniform vec4 uParams;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 c = uColor * aColor;
  vColor = uParams.x > 0.5 ? vec4(aColor.rgb * aColor.a, aColor.a * aNormal.x) : vec4(c.rgb * c.a, c.a);
  vUv = aUv * uMainSt.xy + uMainSt.zw;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

constexpr const char* kUnlitColorFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

constexpr const char* kUnlitTextureFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uMainTex, vUv);
  fragColor = vec4(t.rgb * t.a, t.a) * vColor;
}
)";

// Additive glow shell: texture times "_TintColor" (doubled, as glow tints
// are), strongest where the surface faces the camera so a sphere shell reads
// as a soft halo. How much a point faces the camera changes smoothly over a
// shell: worked out per vertex.
constexpr const char* kAdditiveTintVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform vec4 uMainSt;
uniform vec3 uCamPos;
uniform vec4 uColor2;
out vec2 vUv;
out vec3 vLight;
void main() {
  vec3 world = (uModel * vec4(aPos, 1.0)).xyz;
  float facing = abs(dot(normalize(mat3(uModel) * aNormal), normalize(uCamPos - world)));
  vLight = aColor.rgb * aColor.a * uColor2.rgb * uColor2.a * 2.0 * facing * facing;
  vUv = aUv * uMainSt.xy + uMainSt.zw;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

constexpr const char* kAdditiveTintFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec3 vLight;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  vec4 tex = texture(uMainTex, vUv);
  fragColor = vec4(min(tex.rgb * tex.a * vLight, vec3(1.0)), 0.0);
}
)";

// The same without a texture (most shells have none): no texel to fetch.
constexpr const char* kAdditiveTintPlainFragment = R"(#version 300 es
precision highp float;
in vec3 vLight;
out vec4 fragColor;
void main() {
  fragColor = vec4(min(vLight, vec3(1.0)), 0.0);
}
)";

// Streamed geometry: the UI's texts (window pixels through an orthographic
// uMvp).
constexpr const char* kStreamVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Particles, their trails and lines: as the stream, plus how much of its
// alpha a vertex keeps (aNormal.x): drawn with premultiplied blending, 0
// adds the light and 1 blends ordinarily, so both kinds of system share one
// program.
// The colour is premultiplied and its kept alpha applied per vertex; per
// pixel only the sprite's coverage is left. The UV arrives centred on the
// dot (-1..1 across it): a straight map, so the same per vertex as per pixel.
constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vFromCentre;
out vec4 vColor;
void main() {
  vFromCentre = aUv * 2.0 - 1.0;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a * aNormal.x);
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Particles without a texture of their own: the renderer's soft dot,
// (1 - r^2)^2 in alpha over white, worked out from the UV instead of fetched.
constexpr const char* kParticleDotFragment = R"(#version 300 es
precision highp float;
in vec2 vFromCentre;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float f = max(1.0 - dot(vFromCentre, vFromCentre), 0.0);
  fragColor = vColor * (f * f);
}
)";

// A rectangle covering the target (a strip of four vertices, no buffer).
constexpr const char* kBlitVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Exactly a copy of the texture's colour with alpha 1: llvmpipe recognises
// the pattern and copies with its fast two-dimensional path.
constexpr const char* kBlitFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uMainTex, vUv).rgb, 1.0);
}
)";


// Signed-distance text: 0.5 is the outline. uColor2 is the glow colour
// (its alpha the strength); uParams.x the glow's reach (0..1 of the field's
// spread). A text without a glow draws with the same program at no
// strength, which adds nothing: a program of its own would cost the driver
// about 1 MB for a few thousand pixels a frame.
constexpr const char* kUiTextFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor2;
uniform vec4 uParams;
out vec4 fragColor;
void main() {
  float d = texture(uMainTex, vUv).r;
  float w = max(fwidth(d) * 0.7, 0.002);
  float fill = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
  float reach = max(uParams.x, 0.02) * 0.5;
  float g = smoothstep(0.5 - reach, 0.5, d);
  float glow = g * g * clamp(uColor2.a, 0.0, 1.0);
  vec3 rgb = vColor.rgb * fill + uColor2.rgb * glow * (1.0 - fill);
  fragColor = vec4(rgb, fill + glow * (1.0 - fill));
}
)";

// `head` goes before the source: empty for the built-ins (which carry their
// version line), the version line and defines for a game's shaders.
GLuint CompileStage(GLenum kind, const char* source, const std::string& head, const std::string& name,
                    std::string* error) {
  GLuint s = glCreateShader(kind);
  const char* parts[2] = {head.c_str(), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = name + (kind == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

unsigned links = 0;

}  // namespace

unsigned GlShaders::Links() { return links; }

bool GlShaders::Link(GlProgram& p, const std::string& name, const char* vertex, const char* fragment,
                     const std::string& vertexHead, const std::string& fragmentHead, std::string* error) {
  ++links;
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, vertexHead, name, error);
  if (!vs) return false;
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, fragmentHead, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // An attached shader is only flagged for deletion: detached, the driver
  // frees its source and compiled form now instead of with the program.
  glDetachShader(id, vs);
  glDetachShader(id, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(id, len, nullptr, log.data());
    if (error) *error = name + " (link): " + log.data();
    glDeleteProgram(id);
    return false;
  }
  p.id = id;
  p.uMvp = glGetUniformLocation(id, "uMvp");
  p.uModel = glGetUniformLocation(id, "uModel");
  p.uCamPos = glGetUniformLocation(id, "uCamPos");
  p.uBackground = glGetUniformLocation(id, "uBackground");
  p.uHalfViewport = glGetUniformLocation(id, "uHalfViewport");
  p.uMainSt = glGetUniformLocation(id, "uMainSt");
  p.uColor = glGetUniformLocation(id, "uColor");
  p.uColor2 = glGetUniformLocation(id, "uColor2");
  p.uParams = glGetUniformLocation(id, "uParams");
  p.uMainTex = glGetUniformLocation(id, "uMainTex");
  glUseProgram(id);
  if (p.uMainTex >= 0) glUniform1i(p.uMainTex, kUnitMain);
  glUseProgram(0);
  return true;
}

bool GlShaders::Make(GlProgram& p, const char* name, const char* vertex, const char* fragment, std::string* error) {
  return Link(p, name, vertex, fragment, std::string(), std::string(), error);
}

bool GlShaders::MakeMeshProgram(GlProgram& p, const std::string& name, const std::string& fragment,
                                const std::string& vertex, const std::string& defines, std::string* error) {
  const std::string head = "#version 300 es\n" + defines;
  if (vertex.empty()) return Link(p, name, kMeshVertex, fragment.c_str(), std::string(), head, error);
  return Link(p, name, vertex.c_str(), fragment.c_str(), head, head, error);
}

namespace {

struct BuiltIn {
  GlProgram GlShaders::*program;
  const char* name;
  const char* vertex;
  const char* fragment;
  // When it is linked. A linked program holds the driver's compiled forms
  // (0.4 to 1 MB on llvmpipe).
  GlShaders::When when;
};

constexpr BuiltIn kBuiltIns[] = {
    {&GlShaders::unlitColor, "Unlit/Color", kUnlitVertex, kUnlitColorFragment, GlShaders::kStart},
    {&GlShaders::unlitTexture, "Unlit/Texture", kUnlitVertex, kUnlitTextureFragment, GlShaders::kStart},
    {&GlShaders::additiveTint, "Additive/Tint", kAdditiveTintVertex, kAdditiveTintFragment, GlShaders::kFirstUse},
    {&GlShaders::additiveTintPlain, "Additive/Tint (plain)", kAdditiveTintVertex, kAdditiveTintPlainFragment, GlShaders::kStart},
    {&GlShaders::particlesDot, "Particles (dot)", kParticleVertex, kParticleDotFragment, GlShaders::kStart},
    {&GlShaders::blit, "Blit", kBlitVertex, kBlitFragment, GlShaders::kFirstUse},
    {&GlShaders::uiText, "UI/GlowText", kStreamVertex, kUiTextFragment, GlShaders::kStart},
};

}  // namespace

static_assert(std::size(kBuiltIns) == GlShaders::kBuiltInCount, "one flag per built-in");

bool GlShaders::Build(std::string* error) {
  for (size_t i = 0; i < std::size(kBuiltIns); ++i) {
    const BuiltIn& b = kBuiltIns[i];
    tried_[i] = b.when == kStart;
    if (b.when == kStart && !Make(this->*b.program, b.name, b.vertex, b.fragment, error)) return false;
  }
  return true;
}

const GlProgram& GlShaders::Ready(const GlProgram& p) {
  if (p.id) return p;
  for (size_t i = 0; i < std::size(kBuiltIns); ++i) {
    const BuiltIn& b = kBuiltIns[i];
    GlProgram& mine = this->*b.program;
    if (&mine != &p) continue;
    if (tried_[i]) break;
    tried_[i] = true;
    std::string error;
    // The sources are fixed: only a broken driver refuses them. It is said
    // once and the program stays 0, drawing nothing.
    if (!Make(mine, b.name, b.vertex, b.fragment, &error)) GlobalLog().Error("Built-in program {}", error);
    break;
  }
  return p;
}

void GlShaders::Release() {
  for (const BuiltIn& b : kBuiltIns) {
    GlProgram& p = this->*b.program;
    if (p.id) glDeleteProgram(p.id);
    p = GlProgram{};
  }
  for (bool& t : tried_) t = false;
}

}  // namespace nt::platform
