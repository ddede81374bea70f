#pragma once
// The headless render backend: draws nothing, keeps what the last frame
// asked for, as copies that outlive the frame (and its scene): the cameras
// with their targets and clears, every draw with its object, mesh, material,
// shader and the material's property values at that frame, the lines,
// particle batches, blits and UI elements, and what reached the screen.
// Tests read it to see what is on screen without GL. Records are reused
// from frame to frame, so recording allocates nothing once a scene's
// frames have been seen.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/RenderBackend.h"
#include "engine/RenderFrame.h"

namespace nt::platform {

class RecordingRenderer : public RenderBackend {
 public:
  struct PropertyRecord {
    std::string name;
    Material::Property::Kind kind = Material::Property::Kind::Float;
    Vec4 value{0};         // colour, vector, float in x, int in x
    std::string texture;   // a texture's name ("" for none)
  };
  struct CameraRecord {
    std::string object;
    std::string target;  // "" for the screen
    int viewportWidth = 0, viewportHeight = 0;
    bool clearColor = false;
    Vec4 background{0};
    uint32_t cullingMask = 0;
    float depth = 0;
    bool hasContent = false;
    Mat4 viewProjection{1};
    RenderFrame::Range draws, lines, particles, blits;  // into the lists below
  };
  struct DrawRecord {
    int camera = 0;  // index into cameras()
    std::string object, mesh, material, shader;
    // The material's properties at that frame, in the material's order.
    std::span<const PropertyRecord> properties() const { return {properties_.data(), propertyCount}; }
    std::vector<PropertyRecord> properties_;  // reused; the first propertyCount are this frame's
    size_t propertyCount = 0;
    Vec2 textureOffset{0}, textureScale{1};
    Mat4 model{1};
    Vec3 position{0};  // the model's origin, world space
    Vec4 color{1};
    RenderFrame::Blend blend = RenderFrame::Blend::Off;
    bool depthWrite = true;
    int queue = 2000;
    int variant = 0;
    const PropertyRecord* Property(std::string_view name) const;
  };
  struct LineRecord {
    int camera = 0;
    std::string object;
    Vec3 a{0}, b{0};
    Vec4 colorA{1}, colorB{1};
  };
  struct ParticleRecord {
    int camera = 0;
    std::string object, material;
    int particles = 0;
  };
  struct BlitRecord {
    int camera = 0;
    std::string source, dest;  // dest "" for the screen
  };
  struct UiRecord {
    RenderFrame::UiElement::Kind kind = RenderFrame::UiElement::Kind::Image;
    std::string object, text;
    Vec4 color{1};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };

  void Render(const RenderFrame& frame) override;

  // Frames rendered so far, and the engine frame count of the last one.
  int64_t framesRendered() const { return framesRendered_; }
  int64_t lastFrameCount() const { return lastFrameCount_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  std::span<const CameraRecord> cameras() const { return {cameras_.data(), cameraCount_}; }
  std::span<const DrawRecord> draws() const { return {draws_.data(), drawCount_}; }
  std::span<const LineRecord> lines() const { return {lines_.data(), lineCount_}; }
  std::span<const ParticleRecord> particleSystems() const { return {particles_.data(), particleCount_}; }
  std::span<const BlitRecord> blits() const { return {blits_.data(), blitCount_}; }
  std::span<const UiRecord> ui() const { return {ui_.data(), uiCount_}; }
  // A camera or a blit drew to the screen; else `fallback` names the target
  // stretched over it ("" for a black screen).
  bool screenReached() const { return screenReached_; }
  const std::string& fallback() const { return fallback_; }

  // The first draw of an object of that name, or null.
  const DrawRecord* FindDraw(std::string_view object) const;
  // The first UI text showing exactly that text, or null.
  const UiRecord* FindText(std::string_view text) const;
  // Draws whose material has that name.
  int CountDrawsWithMaterial(std::string_view material) const;

 private:
  int64_t framesRendered_ = 0, lastFrameCount_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool screenReached_ = false;
  std::string fallback_;
  std::vector<CameraRecord> cameras_;
  std::vector<DrawRecord> draws_;
  std::vector<LineRecord> lines_;
  std::vector<ParticleRecord> particles_;
  std::vector<BlitRecord> blits_;
  std::vector<UiRecord> ui_;
  size_t cameraCount_ = 0, drawCount_ = 0, lineCount_ = 0, particleCount_ = 0, blitCount_ = 0, uiCount_ = 0;
};

}  // namespace nt::platform
