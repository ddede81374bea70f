#include "platform/GlShaders.h"

#include <string_view>
#include <vector>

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

constexpr const char* kUnlitColorFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 c = uColor * vColor;
  fragColor = vec4(c.rgb * c.a, c.a);
}
)";

constexpr const char* kUnlitTextureFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUv) * uColor * vColor;
  fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// The two-colour stage surface, in two programs: one for the sweep, one
// for the dissolve (software rasterisers pay for both sides of a branch).
// uParams: y sweep position (-15..15), z dissolve threshold (0..1).
// The sweep runs along the world's z axis (the tunnel): everything nearer
// than the boundary already shows the new colour, so a sweep starts at the
// player and races down the tunnel. The revealed colour's alpha sets how
// brightly the pattern glows; the far tunnel fades into the camera's
// background (uFade.z, a grey).
constexpr const char* kStageFragment = R"(
precision highp float;
in vec2 vUv;
in vec2 vRawUv;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform sampler2D uDissolveTex;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uParams;
uniform vec4 uFade;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
  float pattern = texture(uMainTex, vUv).r;
#if DISSOLVE
  float m = texture(uDissolveTex, vRawUv).r * 0.98 + 0.01;
  float reveal = step(m, uParams.z);
  float rim = reveal * (1.0 - smoothstep(0.0, 0.05, uParams.z - m)) * step(uParams.z, 0.995);
#else
  float edge = uParams.y - clamp(vWorld.z, -14.9, 14.9);
  float reveal = step(0.0, edge);
  float rim = (1.0 - smoothstep(0.0, 0.8, abs(edge))) * step(-14.9, uParams.y) * step(uParams.y, 14.9);
#endif
  vec4 c = mix(uColor, uColor2, reveal);
  // Near-black colours keep a grey pattern and edge, so a black stage still
  // reads as a tunnel.
  vec3 ink = c.rgb + max(0.0, 0.3 - max(c.r, max(c.g, c.b)));
  vec3 edge2 = uColor2.rgb + max(0.0, 0.3 - max(uColor2.r, max(uColor2.g, uColor2.b)));
  vec3 rgb = c.rgb * 0.1 + ink * (pattern * (0.35 + 0.9 * c.a)) + edge2 * rim * 0.9;
  float d = length(vWorld - uCamPos);
  float fade = uFade.y > uFade.x ? 1.0 - smoothstep(uFade.x, uFade.y, d) : 1.0;
  fragColor = vec4(mix(vec3(uFade.z), rgb, fade), 1.0);
}
)";

// The title planes: the scrolling pattern, dim in "_Color" until the
// light-up reveals it in "_SecondaryColor". The sweep runs across the plane
// (its U from 0 to 1 maps to -15..15). Two programs, as for the stage.
constexpr const char* kTitleBackgroundFragment = R"(
precision highp float;
in vec2 vUv;
in vec2 vRawUv;
uniform sampler2D uMainTex;
uniform sampler2D uDissolveTex;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uParams;
out vec4 fragColor;
void main() {
  vec3 tex = texture(uMainTex, vUv).rgb;
#if DISSOLVE
  float m = texture(uDissolveTex, vRawUv).r * 0.98 + 0.01;
  float reveal = step(m, uParams.z);
  float rim = reveal * (1.0 - smoothstep(0.0, 0.05, uParams.z - m)) * step(uParams.z, 0.995);
#else
  float edge = uParams.y - clamp(vRawUv.x * 30.0 - 15.0, -14.9, 14.9);
  float reveal = step(0.0, edge);
  float rim = (1.0 - smoothstep(0.0, 0.6, abs(edge))) * step(-14.9, uParams.y) * step(uParams.y, 14.9);
#endif
  vec3 dim = tex * uColor.rgb * 0.3;
  vec3 lit = tex * uColor2.rgb * (0.6 + 0.8 * uColor2.a) + uColor2.rgb * 0.06;
  vec3 rgb = mix(dim, lit, reveal) + uColor2.rgb * rim;
  fragColor = vec4(rgb, 1.0);
}
)";

// Additive glow shell: texture times "_TintColor" (doubled, as glow tints
// are), strongest where the surface faces the camera so a sphere shell reads
// as a soft halo.
constexpr const char* kAdditiveTintFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor2;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
  vec4 tex = texture(uMainTex, vUv) * vColor;
  float facing = abs(dot(normalize(vNormal), normalize(uCamPos - vWorld)));
  float soft = facing * facing;
  vec3 rgb = tex.rgb * tex.a * uColor2.rgb * uColor2.a * 2.0 * soft;
  fragColor = vec4(min(rgb, vec3(1.0)), 0.0);
}
)";

// Streamed geometry: lines (positions already in the world) and the UI
// (window pixels through an orthographic uMvp).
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

// Particles and their trails: as the stream, plus how much of its alpha a
// vertex keeps (aNormal.x): drawn with premultiplied blending, 0 adds the
// light and 1 blends ordinarily, so both kinds of system share one draw.
constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out float vKeep;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKeep = aNormal.x;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vKeep;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUv) * vColor;
  fragColor = vec4(c.rgb * c.a, c.a * vKeep);
}
)";

// A line strip: V runs across it (0 one edge, 1 the other); a bright core
// with soft edges.
constexpr const char* kLineFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float across = 1.0 - abs(vUv.y * 2.0 - 1.0);
  float glow = across * across * (3.0 - 2.0 * across);
  fragColor = vec4(vColor.rgb * vColor.a * glow, 0.0);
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

constexpr const char* kBlitFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uMainTex, vUv).rgb, 1.0);
}
)";

// uParams: x 1 for a radial fill, y its amount (0..1), clockwise from the
// bottom.
constexpr const char* kUiImageFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uParams;
out vec4 fragColor;
void main() {
  if (uParams.x > 0.5) {
    vec2 d = vUv - vec2(0.5);
    float turn = atan(-d.x, -d.y) / 6.2831853 + 0.5;
    if (turn > uParams.y) discard;
  }
  vec4 c = texture(uMainTex, vUv) * vColor;
  fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// Signed-distance text: 0.5 is the outline. uColor2 is the glow colour
// (its alpha the strength); uParams.x the glow's reach (0..1 of the field's
// spread).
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

GLuint CompileStage(GLenum kind, const char* source, const char* name, std::string* error) {
  GLuint s = glCreateShader(kind);
  // Sources that start without a version line get it here, with a DISSOLVE
  // switch derived from the program's name.
  const std::string head = std::string("#version 300 es\n#define DISSOLVE ") +
                           (std::string_view(name).find("dissolve") != std::string_view::npos ? "1" : "0") + "\n";
  const bool versioned = std::string_view(source).rfind("#version", 0) == 0;
  const char* parts[2] = {head.c_str(), source};
  if (versioned) {
    glShaderSource(s, 1, &source, nullptr);
  } else {
    glShaderSource(s, 2, parts, nullptr);
  }
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(name) + (kind == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool GlShaders::Make(GlProgram& p, const char* name, const char* vertex, const char* fragment, std::string* error) {
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, name, error);
  if (!vs) return false;
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(id, len, nullptr, log.data());
    if (error) *error = std::string(name) + " (link): " + log.data();
    glDeleteProgram(id);
    return false;
  }
  p.id = id;
  p.uMvp = glGetUniformLocation(id, "uMvp");
  p.uModel = glGetUniformLocation(id, "uModel");
  p.uCamPos = glGetUniformLocation(id, "uCamPos");
  p.uMainSt = glGetUniformLocation(id, "uMainSt");
  p.uColor = glGetUniformLocation(id, "uColor");
  p.uColor2 = glGetUniformLocation(id, "uColor2");
  p.uParams = glGetUniformLocation(id, "uParams");
  p.uFade = glGetUniformLocation(id, "uFade");
  p.uMainTex = glGetUniformLocation(id, "uMainTex");
  p.uDissolveTex = glGetUniformLocation(id, "uDissolveTex");
  glUseProgram(id);
  if (p.uMainTex >= 0) glUniform1i(p.uMainTex, kUnitMain);
  if (p.uDissolveTex >= 0) glUniform1i(p.uDissolveTex, kUnitDissolve);
  glUseProgram(0);
  return true;
}

bool GlShaders::Build(std::string* error) {
  return Make(unlitColor, "Unlit/Color", kMeshVertex, kUnlitColorFragment, error) &&
         Make(unlitTexture, "Unlit/Texture", kMeshVertex, kUnlitTextureFragment, error) &&
         Make(stageSweep, "Stage (sweep)", kMeshVertex, kStageFragment, error) &&
         Make(stageDissolve, "Stage (dissolve)", kMeshVertex, kStageFragment, error) &&
         Make(titleSweep, "TitleBackground (sweep)", kMeshVertex, kTitleBackgroundFragment, error) &&
         Make(titleDissolve, "TitleBackground (dissolve)", kMeshVertex, kTitleBackgroundFragment, error) &&
         Make(additiveTint, "Additive/Tint", kMeshVertex, kAdditiveTintFragment, error) &&
         Make(particles, "Particles", kParticleVertex, kParticleFragment, error) &&
         Make(line, "Line/Additive", kStreamVertex, kLineFragment, error) &&
         Make(blit, "Blit", kBlitVertex, kBlitFragment, error) &&
         Make(uiImage, "UI/Image", kStreamVertex, kUiImageFragment, error) &&
         Make(uiText, "UI/GlowText", kStreamVertex, kUiTextFragment, error);
}

void GlShaders::Release() {
  for (GlProgram* p : {&unlitColor, &unlitTexture, &stageSweep, &stageDissolve, &titleSweep, &titleDissolve, &additiveTint, &particles, &line, &blit,
                       &uiImage, &uiText}) {
    if (p->id) glDeleteProgram(p->id);
    *p = GlProgram{};
  }
}

}  // namespace nt::platform
