#pragma once
// A perspective camera. It draws the objects whose layer is in its culling
// mask into its target texture (or the screen when it has none), clearing to
// its background colour first. Command buffers attached at a stage run after
// that stage; the only command is a blit.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace nt {

class RenderTexture;
class Engine;

enum class CameraEvent { AfterEverything };

// Blits a texture (or the camera's own target when source is null) to a
// texture (or the screen when dest is null).
class CommandBuffer {
 public:
  struct Blit {
    std::shared_ptr<RenderTexture> source;
    std::shared_ptr<RenderTexture> dest;
  };
  std::string name;
  void AddBlit(std::shared_ptr<RenderTexture> source, std::shared_ptr<RenderTexture> dest) {
    blits_.push_back({std::move(source), std::move(dest)});
  }
  void Clear() { blits_.clear(); }
  const std::vector<Blit>& blits() const { return blits_; }

 private:
  std::vector<Blit> blits_;
};

class Camera : public Component {
 public:
  static constexpr std::string_view kTypeName = "Camera";
  std::string_view typeName() const override { return kTypeName; }

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 1000;
  Color backgroundColor{0, 0, 0, 1};
  bool clearColor = true;  // false: keeps what earlier cameras drew (depth only)
  // false: depth is not cleared either; the camera's first draw lays it (a
  // backdrop whose material draws with depthAlways, covering the picture).
  bool clearDepth = true;
  uint32_t cullingMask = 0xffffffffu;  // bit n = layer n
  float depth = 0;                     // lower draws first
  std::shared_ptr<RenderTexture> targetTexture;

  void AddCommandBuffer(CameraEvent when, std::shared_ptr<CommandBuffer> buffer);
  // Detaches one buffer (nothing happens if it is not attached).
  void RemoveCommandBuffer(CameraEvent when, const std::shared_ptr<CommandBuffer>& buffer);
  void RemoveAllCommandBuffers() { buffers_.clear(); }
  const std::vector<std::shared_ptr<CommandBuffer>>& commandBuffers() const { return buffers_; }

  // Pixel size of what this camera draws into (the target, else the screen).
  Vec2 pixelSize() const;
  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  // Screen pixels (origin bottom left) with z = distance from the camera
  // along its forward axis, to world space and back.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;

 private:
  std::vector<std::shared_ptr<CommandBuffer>> buffers_;
};

}  // namespace nt
