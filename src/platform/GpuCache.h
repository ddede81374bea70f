#pragma once
// GL copies of the engine's textures, meshes and render targets, made on
// first use and remade when the engine object's version changes. Entries
// are keyed by the object's address and remember a weak reference to it, so
// an object that died (and whose address was reused) is never confused with
// a new one; Sweep() frees the GL objects of the dead.

#include "platform/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace nt {
class Mesh;
class RenderTexture;
class Texture;
}  // namespace nt

namespace nt::platform {

// Interleaved vertex of every GL buffer: position, normal, UV, colour.
struct GlVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
  float r, g, b, a;
};

struct GlMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GlTarget {
  GLuint fbo = 0;
  GLuint color = 0;  // texture
  GLuint depth = 0;  // renderbuffer, 0 without depth
  int width = 0, height = 0;
};

// Geometry rebuilt every frame (particles, lines, UI): one buffer grown to
// the largest size asked and reused.
class GlStream {
 public:
  void Create();
  void Release();
  // Uploads the vertices (and optional indices) and binds the vertex array.
  void Upload(const GlVertex* vertices, size_t count, const uint32_t* indices = nullptr, size_t indexCount = 0);

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vboBytes_ = 0, iboBytes_ = 0;
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // A texture ready to bind (uploaded or refreshed as needed), or 0 for null.
  // Render targets give their colour texture.
  GLuint Texture(const std::shared_ptr<nt::Texture>& texture);
  const GlMesh* Mesh(const std::shared_ptr<nt::Mesh>& mesh);
  const GlTarget* Target(const std::shared_ptr<nt::RenderTexture>& target);

  // Render targets are made at this share of their size each way (0.25..1),
  // and remade when it changes: a front end short of pixels (software GL in
  // a browser) draws the 3D image smaller; the blit to the screen scales it.
  void SetTargetScale(float scale);
  float targetScale() const { return targetScale_; }

  // 1 x 1 white, for materials without a texture.
  GLuint white() const { return white_; }

  // Frees the GL objects of engine objects that no longer exist.
  void Sweep();
  // Frees every GL object; needs the context current (the destructor does
  // not touch GL).
  void ReleaseAll();

  size_t textureCount() const { return textures_.size(); }
  size_t meshCount() const { return meshes_.size(); }
  size_t targetCount() const { return targets_.size(); }
  // How many uploads (textures and meshes) have happened, for tests.
  int uploads() const { return uploads_; }

 private:
  struct TextureEntry {
    std::weak_ptr<const void> owner;
    GLuint id = 0;
    uint32_t version = 0;
    int filter = -1, wrap = -1;
    bool mipmapped = false;
  };
  struct MeshEntry {
    std::weak_ptr<const void> owner;
    GlMesh gl;
    uint32_t version = 0;
  };
  struct TargetEntry {
    std::weak_ptr<const void> owner;
    GlTarget gl;
    uint32_t version = 0;
    int filter = -1;
    float scale = 1;
  };

  void UploadTexture(const nt::Texture& t, TextureEntry& e);
  void ApplySampling(const nt::Texture& t, GLuint id, int& filter, int& wrap, bool mipmapped);
  void UploadMesh(const nt::Mesh& m, MeshEntry& e);
  void BuildTarget(const nt::RenderTexture& t, TargetEntry& e);
  static void FreeTarget(GlTarget& t);
  static void FreeMesh(GlMesh& m);

  std::unordered_map<const void*, TextureEntry> textures_;
  std::unordered_map<const void*, MeshEntry> meshes_;
  std::unordered_map<const void*, TargetEntry> targets_;
  std::vector<GlVertex> scratch_;
  GLuint white_ = 0;
  int uploads_ = 0;
  float targetScale_ = 1;
};

}  // namespace nt::platform
