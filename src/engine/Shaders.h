#pragma once
// The shaders the front end provides, by name, with the properties each
// reads. Materials name one of these; an unknown name draws as Unlit/Color.
//
//   Unlit/Color       "_Color"
//   Unlit/Texture     "_MainTex" (with the material's offset and scale), "_Color" tint
//   Stage             two-colour stage surface: "_Color" (being left),
//                     "_SecondaryColor" (being revealed; its alpha is the
//                     breathing glow), "_SeparationPattern" (0 sweep, 1
//                     dissolve), "_SeparationPosition" (-15..15, sweep
//                     boundary along the surface), "_Threshold" (0..1,
//                     dissolve amount), "_DissolveTex" (mask), "_MainTex"
//                     (the surface pattern: grid, circuit, digits), offset
//                     scrolling
//   TitleBackground   the title planes: as Stage, over the scrolling
//                     "_MainTex", revealing "_SecondaryColor"
//   Additive/Tint     additive: "_MainTex" times "_TintColor"
//   Particles/Additive  sprites, per-particle colour, "_MainTex"; additive
//                     unless the system's material says otherwise
//   Line/Additive     camera-facing strips, colour and width per end
//   UI/GlowText       text with "_GlowColor" and "_GlowOuter" (0..1 glow width)
// Colour components above 1 count as 1 when drawn.

#include <string_view>

namespace nt::shaders {

inline constexpr std::string_view kUnlitColor = "Unlit/Color";
inline constexpr std::string_view kUnlitTexture = "Unlit/Texture";
inline constexpr std::string_view kStage = "Stage";
inline constexpr std::string_view kTitleBackground = "TitleBackground";
inline constexpr std::string_view kAdditiveTint = "Additive/Tint";
inline constexpr std::string_view kParticlesAdditive = "Particles/Additive";
inline constexpr std::string_view kLineAdditive = "Line/Additive";
inline constexpr std::string_view kGlowText = "UI/GlowText";

}  // namespace nt::shaders
