#include "scenes/GameShaders.h"

#include "engine/ShaderRegistry.h"

namespace nt::game::shaders {

namespace {

using Kind = ShaderSource::Property::Kind;

// The tunnel's surface. The sweep runs along the world's z axis (the
// tunnel): everything nearer than the boundary already shows the new colour,
// so a sweep starts at the player and races down the tunnel. The revealed
// colour's alpha sets how brightly the pattern glows; the far tunnel melts
// into the camera's background, as a grey, instead of ending in a visible rim.
//
// A software rasteriser pays for every instruction of the fragment stage on
// every pixel, and the tunnel covers the screen: all that does not change
// across a triangle is worked out per vertex. Each side of the boundary is
// a base colour plus the pattern times an ink colour; with the boundary's
// glow, each is melted into the background per vertex (the melt changes
// slowly, over 32 units, and the mesh has a ring every 5). Interpolating
// more values costs llvmpipe less than working out fewer per pixel, even
// from uniforms alone. Per pixel there
// is the pattern, the side and the glow left to find; once a change of
// colour has finished (SETTLED, most of a run), only the pattern.
constexpr const char* kStageVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform vec4 uMainSt;
uniform vec3 uCamPos;
uniform vec4 uBackground;
uniform vec2 uHalfViewport;
uniform vec4 uColor;
uniform vec4 _SecondaryColor;
uniform float _SeparationPosition;
uniform float _Threshold;
out vec2 vUv;
out float vSharp;
#if SETTLED
out vec3 vBaseB, vInkB;
#else
#if DISSOLVE
out vec2 vRawUv;
#else
out float vZ;
#endif
out vec3 vBaseA, vInkA, vBaseB, vInkB, vRim;
#endif
const float kFadeStart = 18.0;
const float kFadeEnd = 50.0;
const float kPatternMean = 0.134;
// Pattern texels per unit of the tube (GameAssets' tunnel: U repeats every
// 16 units along it, V four times around a radius of 1).
const float kTexelsAlong = 1024.0 / 16.0;
const float kTexelsAround = 128.0 * 4.0 / 6.2831853;
// How many pattern texels one pixel spans here, as screen derivatives would
// find: the surface's two directions projected to pixels, inverted. It
// changes slowly between rings, so it need not be found per pixel. A
// surface facing down the axis (the far cap) takes its own x and y at the
// tube's density.
float Footprint(vec4 clip) {
  if (clip.w < 0.01) return 0.0;  // behind the camera: only its near, sharp side shows
  float r = length(aPos.xy);
  bool tube = abs(aNormal.z) < 0.5 && r > 1e-3;
  vec4 a = uMvp * (tube ? vec4(0.0, 0.0, 1.0, 0.0) : vec4(1.0, 0.0, 0.0, 0.0));
  vec4 b = uMvp * (tube ? vec4(-aPos.y / r, aPos.x / r, 0.0, 0.0) : vec4(0.0, 1.0, 0.0, 0.0));
  vec2 qa = (a.xy * clip.w - clip.xy * a.w) * uHalfViewport;
  vec2 qb = (b.xy * clip.w - clip.xy * b.w) * uHalfViewport;
  float scale = clip.w * clip.w / max(abs(qa.x * qb.y - qb.x * qa.y), 1e-20);
  float along = kTexelsAlong * abs(uMainSt.x) * (abs(qb.x) + abs(qb.y)) * scale;
  float around = kTexelsAround / (tube ? r : 1.0) * abs(uMainSt.y) * (abs(qa.x) + abs(qa.y)) * scale;
  return max(along, around);
}
// Near-black colours keep a grey pattern and edge, so a black stage still
// reads as a tunnel.
vec3 Ink(vec3 c) { return c + max(0.0, 0.3 - max(c.r, max(c.g, c.b))); }
void main() {
  vec3 world = (uModel * vec4(aPos, 1.0)).xyz;
  vec4 clip = uMvp * vec4(aPos, 1.0);
  vUv = aUv * uMainSt.xy + uMainSt.zw;
  float footprint = Footprint(clip);
  vSharp = 1.0 / max(footprint, 1.0);
  // Where a pixel spans many texels (the far tunnel) the pattern settles to
  // its mean, as a mipmap would: folded into each side's base and ink.
  float settle = clamp((footprint - 6.0) * 0.0625, 0.0, 1.0);
  float fade = 1.0 - smoothstep(kFadeStart, kFadeEnd, length(world - uCamPos));
  vec3 grey = vec3(max(uBackground.r, max(uBackground.g, uBackground.b)));
  vec3 inkB = Ink(_SecondaryColor.rgb) * (0.35 + 0.9 * _SecondaryColor.a) * fade;
  vBaseB = mix(grey, _SecondaryColor.rgb * 0.1, fade) + inkB * (kPatternMean * settle);
  vInkB = inkB * (1.0 - settle);
#if !SETTLED
#if DISSOLVE
  vRawUv = aUv;
  float rimOn = step(_Threshold, 0.995);
#else
  vZ = world.z;
  float rimOn = step(-14.9, _SeparationPosition) * step(_SeparationPosition, 14.9);
#endif
  vec3 inkA = Ink(uColor.rgb) * (0.35 + 0.9 * uColor.a) * fade;
  vBaseA = mix(grey, uColor.rgb * 0.1, fade) + inkA * (kPatternMean * settle);
  vInkA = inkA * (1.0 - settle);
  vRim = Ink(_SecondaryColor.rgb) * (0.9 * rimOn * fade);
#endif
  gl_Position = clip;
}
)";

constexpr const char* kStageFragment = R"(
precision highp float;
in vec2 vUv;
in float vSharp;
#if SETTLED
in vec3 vBaseB, vInkB;
#else
#if DISSOLVE
in vec2 vRawUv;
#else
in float vZ;
#endif
in vec3 vBaseA, vInkA, vBaseB, vInkB, vRim;
#endif
uniform sampler2D _DissolveTex;
uniform float _SeparationPosition;
uniform float _Threshold;
out vec4 fragColor;
// The grid pattern of GameAssets' GridTexture (eight 128-texel tiles along
// the tunnel), worked out here instead of fetched: llvmpipe pays more for a
// filtered texel than for this arithmetic. Line edges are smoothed over a
// pixel's footprint (vSharp is one over it, at least one texel).
float Pattern(vec2 uv) {
  vec2 c = abs(fract(uv * vec2(8.0, 1.0)) * 128.0 - 64.0);  // from the tile's centre lines
  float d = 64.0 - max(c.x, c.y);                          // to the nearest tile edge
  float dc = min(c.x, c.y);
  float core = clamp((1.5 - d) * vSharp + 0.5, 0.0, 1.0);
  // The halo: (1 + 0.0228 x)^-16 for exp(-0.35 x), within 0.008 of it and
  // without the exp.
  float g = 1.0 + max(d - 1.5, 0.0) * 0.0228;
  g *= g;
  g *= g;
  g *= g;
  float line = mix(0.55 / (g * g), 1.0, core);
  float centre = 0.35 * clamp((0.8 - dc) * vSharp + 0.5, 0.0, 1.0);
  return min(max(line, centre) + 0.04, 1.0);
}
void main() {
  float pattern = Pattern(vUv);
#if SETTLED
  fragColor = vec4(vBaseB + vInkB * pattern, 1.0);
#else
#if DISSOLVE
  float m = texture(_DissolveTex, vRawUv).r * 0.98 + 0.01;
  bool revealed = m <= _Threshold;
  float t = clamp((_Threshold - m) * 20.0, 0.0, 1.0);  // the glow reaches 0.05 into the revealed side
  float rim = revealed ? 1.0 - t * t * (3.0 - 2.0 * t) : 0.0;
#else
  float edge = _SeparationPosition - clamp(vZ, -14.9, 14.9);
  bool revealed = edge >= 0.0;
  float t = min(abs(edge) * 1.25, 1.0);  // the glow reaches 0.8 to each side
  float rim = 1.0 - t * t * (3.0 - 2.0 * t);
#endif
  vec3 rgb = revealed ? vBaseB + vInkB * pattern : vBaseA + vInkA * pattern;
  fragColor = vec4(rgb + vRim * rim, 1.0);
#endif
}
)";

// The title planes: the sweep runs across the plane (its U from 0 to 1 maps
// to -15..15). The circuit is grey: its red channel is all there is. As on
// the tunnel, the colours (constant over a plane) and the sweep's place come
// per vertex; per pixel there is the circuit's texel, the side and the glow.
constexpr const char* kTitleBackgroundVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform vec4 uMainSt;
uniform vec4 uColor;
uniform vec4 _SecondaryColor;
uniform float _SeparationPosition;
uniform float _Threshold;
out vec2 vUv;
out vec3 vDim;
#if !UNLIT
#if DISSOLVE
out vec2 vRawUv;
#else
out float vAcross;
#endif
out vec3 vLit, vLitBase, vRim;
#endif
void main() {
  vUv = aUv * uMainSt.xy + uMainSt.zw;
  vDim = uColor.rgb * 0.3;
#if !UNLIT
#if DISSOLVE
  vRawUv = aUv;
  float rimOn = step(_Threshold, 0.995);
#else
  vAcross = aUv.x * 30.0 - 15.0;
  float rimOn = step(-14.9, _SeparationPosition) * step(_SeparationPosition, 14.9);
#endif
  vLit = _SecondaryColor.rgb * (0.6 + 0.8 * _SecondaryColor.a);
  vLitBase = _SecondaryColor.rgb * 0.06;
  vRim = _SecondaryColor.rgb * rimOn;
#endif
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

constexpr const char* kTitleBackgroundFragment = R"(
precision highp float;
in vec2 vUv;
in vec3 vDim;
#if !UNLIT
#if DISSOLVE
in vec2 vRawUv;
#else
in float vAcross;
#endif
in vec3 vLit, vLitBase, vRim;
#endif
uniform sampler2D uMainTex;
uniform sampler2D _DissolveTex;
uniform float _SeparationPosition;
uniform float _Threshold;
out vec4 fragColor;
void main() {
  float tex = texture(uMainTex, vUv).r;
#if UNLIT
  fragColor = vec4(tex * vDim, 1.0);
#else
#if DISSOLVE
  float m = texture(_DissolveTex, vRawUv).r * 0.98 + 0.01;
  bool revealed = m <= _Threshold;
  float t = clamp((_Threshold - m) * 20.0, 0.0, 1.0);  // the glow reaches 0.05 into the revealed side
  float rim = revealed ? 1.0 - t * t * (3.0 - 2.0 * t) : 0.0;
#else
  float edge = _SeparationPosition - clamp(vAcross, -14.9, 14.9);
  bool revealed = edge >= 0.0;
  float t = min(abs(edge) * (1.0 / 0.6), 1.0);  // the glow reaches 0.6 to each side
  float rim = 1.0 - t * t * (3.0 - 2.0 * t);
#endif
  vec3 rgb = revealed ? tex * vLit + vLitBase : tex * vDim;
  fragColor = vec4(rgb + vRim * rim, 1.0);
#endif
}
)";

// Both read the same properties; the pattern switch picks the dissolve program.
enum class Plain { None, Settled, Unlit };

ShaderSource TwoColour(std::string_view name, const char* fragment, const char* vertex = "", Plain plain = Plain::None) {
  ShaderSource s;
  s.name = std::string(name);
  s.fragment = fragment;
  s.vertex = vertex;
  s.properties = {
      {"_SecondaryColor", Kind::Color, {0, 1, 1, 1}},
      {"_SeparationPattern", Kind::Float, {0, 0, 0, 0}},
      {"_SeparationPosition", Kind::Float, {0, 0, 0, 0}},
      {"_Threshold", Kind::Float, {0, 0, 0, 0}},
      {"_DissolveTex", Kind::Texture, {0, 0, 0, 0}},
  };
  s.variantDefine = "DISSOLVE";
  s.variantProperty = "_SeparationPattern";
  if (plain == Plain::Settled) {
    // Finished: a sweep at its far end (15) or a dissolve past its last
    // level (0.99) and its glow (0.995) shows the new colour everywhere.
    s.plainDefine = "SETTLED";
    s.plainWhen[0] = {"_SeparationPosition", 14.95f};
    s.plainWhen[1] = {"_Threshold", 0.996f};
  } else if (plain == Plain::Unlit) {
    // Not begun: a sweep before its near end (-15) or a dissolve below the
    // masks' lowest level (0.01) shows the first colour everywhere, without
    // a glow. The title waits like this until the start.
    s.plainDefine = "UNLIT";
    s.plainWhen[0] = {"_SeparationPosition", -14.95f, true};
    s.plainWhen[1] = {"_Threshold", 0.005f, true};
  }
  s.opaque = true;
  return s;
}

}  // namespace

void RegisterGameShaders(ShaderRegistry& registry) {
  registry.Register(TwoColour(kStage, kStageFragment, kStageVertex, Plain::Settled));
  registry.Register(TwoColour(kTitleBackground, kTitleBackgroundFragment, kTitleBackgroundVertex, Plain::Unlit));
}

}  // namespace nt::game::shaders
