#pragma once
// What one frame asks a renderer to draw, described by the engine from the
// loaded scene (RenderFrameBuilder) and consumed by a RenderBackend:
//
//   cameras    by depth (equal depths in creation order); each clears its
//              target (a render texture, or the screen) when it draws, then
//              draws its ranges of the lists below, then its blits
//   draws      meshes with material, shader, transform, blend state; within
//              a camera ordinary materials first, then additive ones, each
//              by render queue, then in creation order
//   lines      camera-facing strips between two world points (additive)
//   particles  one batch per particle system: world-space copies of its live
//              particles (and their trails), drawn after the lines
//   blits      copies of a target to a target or to the screen
//   ui         the canvases' images and texts in draw order, in screen
//              pixels (origin bottom left), drawn last over the whole screen
//
// If no camera reached the screen, `fallback` is the target to stretch over
// it (null: the screen is cleared to black).
//
// Pointers refer to the scene's objects and stay valid until the scene
// changes: a backend that keeps anything past the call copies it. Every list
// is reused from frame to frame: describing a frame allocates nothing once
// the lists have reached their working sizes.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Shaders.h"

namespace nt {

class Camera;
class GameObject;
class Material;
class Mesh;
class MeshRegistry;
class RenderTexture;
class ShaderRegistry;
class Texture;
struct ShaderSource;

class RenderFrame {
 public:
  enum class Blend : uint8_t { Off, Alpha, Additive };

  struct Range {
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t end() const { return first + count; }
  };

  struct Draw {
    const GameObject* object = nullptr;
    const std::shared_ptr<Mesh>* mesh = nullptr;  // never empty
    const Material* material = nullptr;           // null: plain white
    const ShaderSource* shader = nullptr;          // a registered shader, else the built-in below
    shaders::Builtin builtin = shaders::Builtin::UnlitColor;
    int variant = 0;  // 1: the registered shader's second program, 2: its plain form
    Mat4 model{1};
    Vec4 color{1, 1, 1, 1};  // "_Color", clamped (white when missing)
    Blend blend = Blend::Off;
    bool depthWrite = true;  // depth is tested by every draw
    bool cullBackFaces = false;  // the material's
    bool depthAlways = false;    // the material's: the depth test always passes
    int queue = 2000;
  };

  struct Line {
    const GameObject* object = nullptr;
    const Material* material = nullptr;
    Vec3 a{0}, b{0};                   // world space
    Vec4 colorA{1}, colorB{1};         // clamped, times the material's "_Color"
    float widthA = 0, widthB = 0;
  };

  struct Particles {
    const GameObject* object = nullptr;
    const Material* material = nullptr;  // its "_MainTex" is the sprite (none: a soft dot)
    Vec4 tint{1};                        // the material's "_Color", clamped
    float keep = 0;                      // 0 adds the light, 1 blends ordinarily
    bool stretched = false;              // streaks along the motion, else billboards
    float lengthScale = 0;               // seconds of motion a streak reaches back
    float moveScale = 1;                 // the velocity's speed modifier
    bool trails = false;
    float trailLifetime = 0;
    float trailWidthScale = 0;
    Range particles;                     // into RenderFrame::particles
    Range trailRanges;                   // into RenderFrame::trails, one per particle (trails on)
  };

  struct Blit {
    const std::shared_ptr<RenderTexture>* source = nullptr;
    const std::shared_ptr<RenderTexture>* dest = nullptr;  // null: the screen
    bool bilinear = false;
  };

  struct CameraPass {
    const Camera* camera = nullptr;
    const GameObject* object = nullptr;
    const std::shared_ptr<RenderTexture>* target = nullptr;  // null: the screen
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;  // pixels of the target
    bool clearColor = true;      // false: keeps what earlier cameras drew (depth is cleared)
    bool clearDepth = true;      // false: neither is cleared (its first draw lays the depth)
    Vec4 background{0, 0, 0, 1};  // clamped; drawn opaque
    uint32_t cullingMask = 0;
    float depth = 0;
    // Something in its culling mask is drawn: it clears and draws only then
    // (or when it clears its colour).
    bool hasContent = false;
    Mat4 viewProjection{1};
    Vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    Range draws, lines, particles, blits;
  };

  struct UiElement {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels
    Vec4 color{1};                          // clamped, times the button tint
    // Images.
    const std::shared_ptr<Texture>* sprite = nullptr;  // null or empty: a plain rectangle
    float u1 = 1, v1 = 1;                              // the UV of the top right corner (fills cut it)
    bool radial = false;                               // a radial fill, clockwise from the bottom
    float fill = 1;
    float turn = 0;  // radians about the screen's axis, about the element's centre (a spinning ring)
    // Texts.
    std::string_view text;
    float pixelSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    Vec4 glow{0};          // UI/GlowText's glow colour (alpha: strength), else none
    float glowReach = 0;   // 0..1
  };

  int screenWidth = 0, screenHeight = 0;
  std::vector<CameraPass> cameras;
  std::vector<Draw> draws;
  std::vector<Line> lines;
  std::vector<Particles> particleSystems;
  std::vector<Particle> particles;
  std::vector<Range> trails;  // per particle of a system with trails: its points
  std::vector<TrailPoint> trailPoints;
  std::vector<Blit> blits;
  std::vector<UiElement> ui;
  const std::shared_ptr<RenderTexture>* fallback = nullptr;
  bool screenReached = false;  // a camera or a blit drew to the screen
  const ShaderRegistry* shaders = nullptr;
  // The registered shaders the scene's mesh renderers name, active or not,
  // and a number that changes when that set does: a backend builds their
  // programs as the scene starts and may let the others' go (a scene that
  // is gone). Null (a frame made by hand): every registered shader.
  const std::vector<const ShaderSource*>* sceneShaders = nullptr;
  uint64_t sceneShadersVersion = 0;
  const MeshRegistry* meshes = nullptr;
  int64_t frameCount = 0;

  void Clear();
};

}  // namespace nt
