#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/MeshFactory.h"
#include "engine/Shaders.h"
#include "scenes/GameAssets.h"

namespace nt::game {
namespace {

// Every triangle indexes real vertices, has area, and faces the way its
// vertex normals say.
void ExpectWellFormed(const Mesh& m) {
  SCOPED_TRACE(m.name);
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  ASSERT_EQ(m.uvs.size(), m.vertices.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_GT(m.indices.size(), 0u);
  int wrong = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    ASSERT_LT(std::max({a, b, c}), m.vertices.size());
    Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    EXPECT_GT(glm::length(face), 0.0f);
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(GameAssetsTest, MeshesAreWellFormed) {
  auto& a = GameAssets::Get();
  for (const auto& m : {a.tunnelMesh, a.backgroundMesh, a.normalGemMesh, a.bonusGemMesh, a.ringMesh, a.cubeMesh,
                        a.sphereMesh, a.quadMesh}) {
    ASSERT_TRUE(m);
    ExpectWellFormed(*m);
  }
  auto octahedron = mesh::Octahedron(0.5f);
  ExpectWellFormed(*octahedron);
}

TEST(GameAssetsTest, TunnelSurroundsTheAxisAndFacesInwards) {
  const Mesh& t = *GameAssets::Get().tunnelMesh;
  float zMin = 1e9f, zMax = -1e9f;
  for (size_t i = 0; i < t.vertices.size(); ++i) {
    const Vec3& p = t.vertices[i];
    if (i + 1 == t.vertices.size()) {
      // The disc closing the far end: its centre, facing back along the axis.
      EXPECT_EQ(Vec2(p.x, p.y), Vec2(0, 0));
      EXPECT_LT(t.normals[i].z, 0.0f);
      EXPECT_EQ(p.z, zMax);
      continue;
    }
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 1e-4f);
    // Inward: the normal points back at the axis.
    EXPECT_LT(glm::dot(Vec2(t.normals[i].x, t.normals[i].y), Vec2(p.x, p.y)), 0.0f);
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
  }
  // From behind the player (z -14) to past the spawn depth (15).
  EXPECT_LE(zMin, -17.0f);
  EXPECT_GE(zMax, 15.0f);
}

TEST(GameAssetsTest, QuadFacesACameraLookingAlongZ) {
  auto quad = mesh::Quad(2, 1);
  const Mesh& q = *quad;
  for (const Vec3& n : q.normals) EXPECT_EQ(n, Vec3(0, 0, -1));
  float xMax = 0, yMax = 0;
  for (const Vec3& p : q.vertices) {
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  EXPECT_FLOAT_EQ(xMax, 1.0f);
  EXPECT_FLOAT_EQ(yMax, 0.5f);
}

TEST(GameAssetsTest, GemsAreSizedForThePoolScale) {
  auto& a = GameAssets::Get();
  for (const auto& m : {a.normalGemMesh, a.bonusGemMesh}) {
    float extent = 0;
    for (const Vec3& p : m->vertices) extent = std::max(extent, glm::length(p));
    // At the pool's scale of 8 a gem is a small fraction of the tunnel.
    EXPECT_GT(extent * 8, 0.03f) << m->name;
    EXPECT_LT(extent * 8, 0.2f) << m->name;
  }
}

TEST(GameAssetsTest, TexturesHaveTheirPixels) {
  auto& a = GameAssets::Get();
  for (const auto& t : {a.gridTexture, a.circuitTexture, a.binaryTexture, a.particleTexture, a.glowTexture}) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixels().size(), static_cast<size_t>(t->width() * t->height() * 4)) << t->name;
    // A pattern: both dark and bright texels.
    uint8_t lo = 255, hi = 0;
    for (size_t i = 0; i < t->pixels().size(); i += 4) {
      lo = std::min(lo, t->pixels()[i]);
      hi = std::max(hi, t->pixels()[i]);
    }
    EXPECT_LT(lo, 40) << t->name;
    EXPECT_GT(hi, 200) << t->name;
  }
}

// The front end lets a texture's pixels go once GL has them: whatever needs
// them later (another context, a test) gets the very same pixels made again,
// and the texture does not count as changed.
TEST(GameAssetsTest, EveryTextureMakesItsPixelsAgainTheSame) {
  auto& a = GameAssets::Get();
  std::vector<std::shared_ptr<Texture>> all = {
      a.gridTexture,   a.circuitTexture,  a.wallCircuitTexture, a.binaryTexture,     a.particleTexture,
      a.glowTexture,   a.zeroTexture,     a.oneTexture,         a.ringSpriteTexture, a.discTexture,
      a.volumeOnIcon,  a.volumeOffIcon,   a.vibrationOnIcon,    a.vibrationOffIcon,  a.gearIcon,
      a.leaderboardIcon};
  for (int p = 1; p <= 7; ++p) all.push_back(a.dissolveTextures[static_cast<size_t>(p)]);
  for (const auto& t : all) {
    ASSERT_TRUE(t);
    SCOPED_TRACE(t->name);
    const std::vector<uint8_t> first = t->pixels();
    const uint32_t version = t->version();
    t->ReleasePixels();
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_EQ(t->pixels(), first);
    EXPECT_EQ(t->version(), version);
  }
}

// The back plane draws its own copy of the circuit: the floor beside it
// must show the very same pattern.
TEST(GameAssetsTest, TheWallsCircuitIsTheFloorsWithoutLevels) {
  auto& a = GameAssets::Get();
  const Texture& wall = *a.wallCircuitTexture;
  const Texture& circuit = *a.circuitTexture;
  EXPECT_EQ(a.titleBackgroundMaterial->mainTexture(), a.wallCircuitTexture);
  EXPECT_EQ(a.titleBackgroundMaterial2->mainTexture(), a.circuitTexture);
  EXPECT_FALSE(wall.mipmaps);
  EXPECT_TRUE(circuit.mipmaps) << "the floor is seen at a slant";
  EXPECT_EQ(wall.pixelFormat(), circuit.pixelFormat());
  EXPECT_EQ(wall.pixels(), circuit.pixels());
}

TEST(GameAssetsTest, DissolveMasksFillSlotsOneToSevenAndSpanTheRange) {
  auto& a = GameAssets::Get();
  EXPECT_FALSE(a.dissolveTextures[0]);
  EXPECT_FALSE(a.dissolveTextures[8]);
  EXPECT_FALSE(a.dissolveTextures[9]);
  for (int p = 1; p <= 7; ++p) {
    const auto& t = a.dissolveTextures[static_cast<size_t>(p)];
    ASSERT_TRUE(t) << p;
    // Evenly spread grey levels: a threshold of 0.5 switches about half.
    const auto& px = t->pixels();
    size_t below = 0, n = px.size() / 4;
    for (size_t i = 0; i < px.size(); i += 4) below += px[i] < 128;
    EXPECT_NEAR(static_cast<double>(below) / static_cast<double>(n), 0.5, 0.05) << p;
  }
  // Different masks, not one pattern seven times.
  EXPECT_NE(a.dissolveTextures[1]->pixels(), a.dissolveTextures[2]->pixels());
}

TEST(GameAssetsTest, SharedMaterialsCarryTheirShadersAndReset) {
  auto& a = GameAssets::Get();
  EXPECT_EQ(a.stageMaterial->shader, game::shaders::kStage);
  EXPECT_EQ(a.titleBackgroundMaterial->shader, game::shaders::kTitleBackground);
  EXPECT_EQ(a.quadScrollMaterial->shader, shaders::kUnlitTexture);
  EXPECT_EQ(a.playerShellMaterial->shader, shaders::kAdditiveTint);
  EXPECT_EQ(a.glowTextMaterial->shader, shaders::kGlowText);
  EXPECT_TRUE(a.playerShellMaterial->additive);
  EXPECT_TRUE(a.playerShellMaterial->HasProperty("_TintColor"));
  EXPECT_EQ(a.stageMaterial->GetColor("_SecondaryColor"), GameAssets::kEmerald);

  auto held = a.stageMaterial;
  held->SetColor("_SecondaryColor", Color{1, 0.5f, 0, 1});
  held->SetMainTextureOffset({0.3f, 0.4f});
  a.ResetSharedMaterials();
  EXPECT_EQ(held, a.stageMaterial);  // the same object, put back
  EXPECT_EQ(held->GetColor("_SecondaryColor"), GameAssets::kEmerald);
  EXPECT_EQ(held->mainTextureOffset(), Vec2(0, 0));
}

TEST(GameAssetsTest, NewMaterialsAreFreshAndAdditiveWhereTheShaderIs) {
  auto& a = GameAssets::Get();
  auto m1 = a.NewMaterial(shaders::kParticlesAdditive);
  auto m2 = a.NewMaterial(shaders::kParticlesAdditive);
  EXPECT_NE(m1, m2);
  EXPECT_TRUE(m1->additive);
  EXPECT_TRUE(a.NewMaterial(shaders::kLineAdditive)->additive);
  EXPECT_FALSE(a.NewMaterial(shaders::kUnlitColor)->additive);
  EXPECT_EQ(a.NewMaterial(game::shaders::kStage)->GetTexture("_DissolveTex"), a.dissolveTextures[1]);
}

TEST(GameAssetsTest, SharedTargetsStartAt888x500PointFiltered) {
  auto& a = GameAssets::Get();
  for (const auto& rt : {a.renderTextureInGame, a.renderTextureTitle}) {
    EXPECT_EQ(rt->width(), 888);
    EXPECT_EQ(rt->height(), 500);
    EXPECT_EQ(rt->filterMode, FilterMode::Point);
  }
  EXPECT_NE(a.renderTextureInGame, a.renderTextureTitle);
}

}  // namespace
}  // namespace nt::game
