#pragma once
// The game's own shaders, registered with the engine at start (next to the
// renderer's built-ins, which this namespace also names):
//
//   Stage            the two-colour tunnel surface: "_Color" (being left),
//                    "_SecondaryColor" (being revealed; its alpha is the
//                    breathing glow), "_SeparationPattern" (0 sweep, 1
//                    dissolve), "_SeparationPosition" (-15..15, the sweep's
//                    boundary along the tunnel), "_Threshold" (0..1, the
//                    dissolve's progress), "_DissolveTex" (its mask),
//                    "_MainTex" (the surface pattern), offset scrolling; the
//                    far tunnel fades into the dark
//   TitleBackground  the title planes: as Stage over the scrolling
//                    "_MainTex", dim in "_Color" until the light-up reveals
//                    it in "_SecondaryColor", the sweep running across the plane

#include <string_view>

#include "engine/Shaders.h"

namespace nt {
class ShaderRegistry;
}

namespace nt::game::shaders {

using namespace nt::shaders;  // the built-ins, under the same names

inline constexpr std::string_view kStage = "Stage";
inline constexpr std::string_view kTitleBackground = "TitleBackground";

// Registers Stage and TitleBackground.
void RegisterGameShaders(ShaderRegistry& registry);

}  // namespace nt::game::shaders
