#pragma once
// The shaders every renderer provides, by name, with the properties each
// reads. Materials name one of these or a shader the game registered
// (ShaderRegistry); any other name draws as Unlit/Color.
//
//   Unlit/Color       "_Color"
//   Unlit/Texture     "_MainTex" (with the material's offset and scale), "_Color" tint
//   Additive/Tint     additive: "_MainTex" times "_TintColor", strongest
//                     where the surface faces the camera (a soft shell)
//   Particles/Additive  sprites, per-particle colour, "_MainTex"; additive
//                     unless the system's material says otherwise
//   Line/Additive     camera-facing strips, colour and width per end
//   UI/GlowText       text with "_GlowColor" and "_GlowOuter" (0..1 glow width)
// Colour components above 1 count as 1 when drawn.

#include <cstdint>
#include <string_view>

namespace nt::shaders {

inline constexpr std::string_view kUnlitColor = "Unlit/Color";
inline constexpr std::string_view kUnlitTexture = "Unlit/Texture";
inline constexpr std::string_view kAdditiveTint = "Additive/Tint";
inline constexpr std::string_view kParticlesAdditive = "Particles/Additive";
inline constexpr std::string_view kLineAdditive = "Line/Additive";
inline constexpr std::string_view kGlowText = "UI/GlowText";

enum class Builtin : uint8_t { UnlitColor, UnlitTexture, AdditiveTint, ParticlesAdditive, LineAdditive, GlowText };

// The built-in a shader name stands for; unknown names are Unlit/Color.
inline Builtin BuiltinFor(std::string_view name) {
  if (name == kUnlitTexture) return Builtin::UnlitTexture;
  if (name == kAdditiveTint) return Builtin::AdditiveTint;
  if (name == kParticlesAdditive) return Builtin::ParticlesAdditive;
  if (name == kLineAdditive) return Builtin::LineAdditive;
  if (name == kGlowText) return Builtin::GlowText;
  return Builtin::UnlitColor;
}

inline std::string_view BuiltinName(Builtin b) {
  switch (b) {
    case Builtin::UnlitTexture: return kUnlitTexture;
    case Builtin::AdditiveTint: return kAdditiveTint;
    case Builtin::ParticlesAdditive: return kParticlesAdditive;
    case Builtin::LineAdditive: return kLineAdditive;
    case Builtin::GlowText: return kGlowText;
    case Builtin::UnlitColor: break;
  }
  return kUnlitColor;
}

}  // namespace nt::shaders
