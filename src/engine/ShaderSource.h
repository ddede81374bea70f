#pragma once
// A shader a game brings to the renderer: the name materials give, the text
// of its fragment stage and the material properties it reads.
//
// The text is GLSL ES 3.00 without the version line. It runs after the
// renderer's standard mesh vertex stage, which hands it
//   in vec2 vUv;      the main texture's UV, with the material's offset and scale
//   in vec2 vRawUv;   the mesh's own UV
//   in vec3 vWorld;   the world position
//   in vec3 vNormal;  the world normal
//   in vec4 vColor;   the vertex colour
//   uniform vec4 uColor;         "_Color", clamped to 0..1
//   uniform sampler2D uMainTex;  "_MainTex" (white when the material has none)
//   uniform vec3 uCamPos;        the camera's world position
//   uniform vec4 uBackground;    the camera's background colour, clamped
// and writes `out vec4 fragColor`, premultiplied. Each declared property is
// a uniform of the same name: vec4 for colours (clamped to 0..1) and
// vectors, float for floats, sampler2D for textures (white when missing); a
// property the material lacks reads its default.
//
// A shader may bring its own vertex stage (`vertex`, GLSL ES 3.00 without
// the version line), to work out per vertex what need not be worked out per
// pixel. It reads the attributes
//   layout(location = 0) in vec3 aPos;    layout(location = 1) in vec3 aNormal;
//   layout(location = 2) in vec2 aUv;     layout(location = 3) in vec4 aColor;
// and every uniform above plus uMvp (object to clip) and uModel (object to
// world), uMainSt (the main texture's scale, xy, and offset, zw),
// uHalfViewport (vec2: half the viewport's size in pixels, for what a
// pixel covers) and the properties; it writes gl_Position and whatever its
// fragment stage reads.
//
// With a variant switch the text is built twice, with `#define <define> 0`
// and `1`; a material whose switch property is 0.5 or more draws with the
// second (software rasterisers pay for both sides of a branch, even of one
// on a uniform: llvmpipe runs a texture fetch behind a test that is never
// true, which added 14 % to a frame of play's instructions).
//
// A shader may also have a plain form, for materials that need none of
// their variant's extras (a colour change that has finished): built with
// `#define <plainDefine> 1` (and the variant's define at 0), drawn while the
// property named for the material's variant is at least its value (or at
// most, for a form that stands for a change not yet begun).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace nt {

struct ShaderSource {
  struct Property {
    enum class Kind : uint8_t { Color, Float, Vector, Texture };
    std::string name;
    Kind kind = Kind::Float;
    Vec4 defaultValue{0, 0, 0, 0};  // colour, vector, float in x; unused for textures
    int id = -1;                    // PropertyId(name), set on registration
  };

  std::string name;
  std::string fragment;
  std::string vertex;  // empty: the standard mesh vertex stage
  std::vector<Property> properties;
  std::string variantDefine;    // empty: one program
  std::string variantProperty;  // the switch, a float or int property
  int variantPropertyId = -1;   // set on registration
  struct PlainWhen {
    std::string property;  // empty: this variant never draws plain
    float atLeast = 0;
    bool atMost = false;   // plain while the property is at most the value instead
    int propertyId = -1;   // set on registration
  };
  std::string plainDefine;  // empty: no plain form
  PlainWhen plainWhen[2];   // per variant
  // The program writes alpha 1 everywhere: drawn without blending (and
  // writing depth) unless the material is additive.
  bool opaque = false;
  // New for every registration in the process: backends key their compiled
  // programs by it.
  uint64_t serial = 0;
};

}  // namespace nt
