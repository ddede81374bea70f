#pragma once
// The game's look, made in code once per process on first use: render
// targets, meshes, textures and the shared materials. Scene builders hand
// these to renderers; the shared materials outlive scenes, so components that
// change them put them back when they go (and tests can call
// ResetSharedMaterials()).
//
// Sizes, in local units (objects scale them):
//   tunnelMesh      tube around the z axis, radius 1, z from -20 to 40, seen
//                   from inside, closed at its far end (a disc at z 40); U runs along z, once every 16 units
//                   (3.75 times), V repeats 4 times around, so scrolled
//                   offsets wrap seamlessly at whole numbers
//   binaryTubeMesh  the same kind of tube, radius 0.96, z from 20 to 40 (the
//                   far part of the tunnel); U along z once every 5 units,
//                   V 6 times around
//   backgroundMesh  1 x 1 quad facing -z, UV 0..1: scale it up behind the
//                   tunnel's far end or as a title plane
//   normalGemMesh   a cut gem about 0.016 across, made for the gem pool's
//                   scale of 8 (about 0.13 units across in play)
//   bonusGemMesh    a taller, six-facet cut of the same size class
//   ringMesh        a thin ring around the z axis, radius 0.9, 64 segments
//                   (ringMeshMid 32, ringMeshFar 16: the same further away)
//   cubeMesh        unit cube; sphereMesh diameter 1 (glowSphereMesh the same,
//                   coarser, for soft shells); quadMesh 1 x 1 facing -z

#include <array>
#include <memory>
#include <string_view>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"
#include "scenes/GameShaders.h"

namespace nt {
class MeshRegistry;
}

namespace nt::game {

// The title's back plane (a unit quad scaled 2 x half width by height,
// centred at that height and depth) and the height of the floor under it.
inline constexpr float kTitleWallDepth = 14, kTitleWallHalfWidth = 22, kTitleWallCentreY = 3.2f,
                       kTitleWallHeight = 22, kTitleFloorY = -2.2f;

class GameAssets {
 public:
  // Built on the first call (a few milliseconds), then shared.
  static GameAssets& Get();

  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

  // The shared targets the title and in-game cameras draw into; the boot
  // scenes size them by the screen (888 x 500 until then). Point filtered:
  // hard pixels, and the cheapest scale-up.
  std::shared_ptr<RenderTexture> renderTextureInGame, renderTextureTitle;

  std::shared_ptr<Mesh> tunnelMesh, binaryTubeMesh, backgroundMesh, normalGemMesh, bonusGemMesh, ringMesh, ringMeshMid,
      ringMeshFar, cubeMesh, sphereMesh, glowSphereMesh, quadMesh;
  // The title's power button rim: a torus of radius 0.5 around the z axis,
  // 0.045 thick.
  std::shared_ptr<Mesh> buttonRimMesh;
  // The title's back plane: the unit quad without what lies below the floor
  // (always behind it), with the UVs the whole quad has where it stops.
  std::shared_ptr<Mesh> titleWallMesh;

  // Tiling surface patterns (grey on black; the shaders colour them).
  std::shared_ptr<Texture> gridTexture, circuitTexture, binaryTexture;
  // The title's back plane's circuit: the same pixels in one channel and
  // without mip levels. The plane faces the camera at about a texel a pixel
  // (no level below the first is ever chosen on a target of 366 lines or
  // more), and llvmpipe filters one channel without levels for less.
  std::shared_ptr<Texture> wallCircuitTexture;
  // Soft round dot for particles and a wide soft glow for shells and auras.
  std::shared_ptr<Texture> particleTexture, glowTexture;
  // Single glowing "0" and "1" sprites for particles (white, alpha from the
  // glyph and its glow; the particle colour tints them), 32 x 32, clamped.
  std::shared_ptr<Texture> zeroTexture, oneTexture;
  // UI sprites, white with coverage in alpha (the image colour tints them),
  // 128 x 128, clamped: a thin ring broken in three places (so its spin
  // shows) and a disc, both with soft edges.
  std::shared_ptr<Texture> ringSpriteTexture, discTexture;
  // Settings icons, 64 x 64, white with the shape in alpha (the image colour
  // tints them): sound on and off, vibration on and off, the settings gear
  // and the leaderboard podium.
  std::shared_ptr<Texture> volumeOnIcon, volumeOffIcon, vibrationOnIcon, vibrationOffIcon, gearIcon, leaderboardIcon;
  // Dissolve masks by pattern number: slots 1 to 7 are filled, 0, 8 and 9
  // stay empty. Grey levels decide which parts change colour first.
  std::array<std::shared_ptr<Texture>, 10> dissolveTextures;

  // Shared materials.
  std::shared_ptr<Material> stageMaterial;            // Stage, over the tunnel pattern
  std::shared_ptr<Material> titleBackgroundMaterial;  // TitleBackground, over the circuit
  std::shared_ptr<Material> titleBackgroundMaterial2; // the second title plane, its own tiling
  // The title's power button: body (Unlit/Color), rim (Unlit/Color) and the
  // glow behind it (Unlit/Texture over the glow, additive), in their unlit
  // colours; the title's start sequence lights them.
  std::shared_ptr<Material> powerButtonMaterial, powerButtonRimMaterial, powerButtonShadowMaterial;
  std::shared_ptr<Material> quadScrollMaterial;       // Unlit/Texture over the digits, additive
  std::shared_ptr<Material> playerShellMaterial;      // Additive/Tint over the glow
  std::shared_ptr<Material> glowTextMaterial;         // UI/GlowText

  // Registers every mesh above by its name, for the renderer to prepare.
  void RegisterMeshes(MeshRegistry& registry) const;

  // A fresh material of a shader with that shader's sensible defaults
  // (textures, tint, additive flag and render queue for the additive ones).
  std::shared_ptr<Material> NewMaterial(std::string_view shader) const;

  // Puts every shared material back to its first values.
  void ResetSharedMaterials();

  static constexpr int kInitialTargetWidth = 888;
  static constexpr int kInitialTargetHeight = 500;
  static constexpr Color kEmerald{0, 1, 1, 1};

 private:
  GameAssets();
  void BuildMeshes();
  void BuildTextures();
  void BuildMaterials();
};

}  // namespace nt::game
