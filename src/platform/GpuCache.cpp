/*
 * Uploads engine textures, meshes and render targets to GL on demand and hands back ids or
 * pointers to the records that hold them. A lookup finds or creates the entry, checks that it
 * still belongs to the same object, rebuilds it if its version is out of step, then brings the
 * sampling state up to date for textures and targets. Streamed geometry goes through its own
 * growing buffers and shares the vertex layout with the cached meshes. Nearly everything here
 * needs the GL context current, and lookups can change the texture, vertex array and framebuffer
 * bindings, so callers bind what they draw with afterwards.
 */
#include "platform/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"
#include "platform/GlShaders.h"

namespace nt::platform {

namespace {

// A texture without mip levels must get a plain filter: with a mipmap filter GL treats it as
// incomplete and does not sample its texels. So Trilinear on such a texture falls back to
// GL_LINEAR.
GLint MinFilter(FilterMode f, bool mipmapped) {
  if (f == FilterMode::Point) return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
  if (!mipmapped) return GL_LINEAR;
  // Bilinear picks the nearer mip level: cheaper than blending two, which
  // matters on software rasterisers.
  return f == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// Needs the vertex array and its vertex buffer bound first, since each pointer call records the
// buffer bound to GL_ARRAY_BUFFER at that moment. The twelve floats make a stride of 48 bytes,
// with the attributes at 0, 12, 24 and 32. A field added to GlVertex needs its attribute here and
// its value in UploadMesh.
void SetLayout() {
  glEnableVertexAttribArray(kAttribPosition);
  glEnableVertexAttribArray(kAttribNormal);
  glEnableVertexAttribArray(kAttribUv);
  glEnableVertexAttribArray(kAttribColor);
  const GLsizei stride = sizeof(GlVertex);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, x)));
  glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, nx)));
  glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, u)));
  glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, r)));
}

// Compares control blocks rather than addresses, which is what tells a reused address apart. A
// fresh entry's empty weak reference counts as expired, so new and recycled entries take the same
// path in the callers.
template <class T>
bool Alive(const std::weak_ptr<const void>& owner, const std::shared_ptr<T>& current) {
  // Same address and still the same object: the weak reference did not
  // expire and points at it.
  return !owner.expired() && !owner.owner_before(current) && !current.owner_before(owner);
}

}  // namespace

// --- streamed geometry ---------------------------------------------------------

void GlStream::Create() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is part of the vertex array's state, so it is made while the array is
  // bound; Upload then gets it back by binding the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  SetLayout();
  glBindVertexArray(0);
}

void GlStream::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  // The sizes go to zero with the buffers, so that the first Upload after another Create allocates
  // storage before writing into it.
  vboBytes_ = iboBytes_ = 0;
}

void GlStream::Upload(const GlVertex* vertices, size_t count, const uint32_t* indices, size_t indexCount) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = count * sizeof(GlVertex);
  // Grows to at least double, so slowly rising counts do not reallocate each time: with room for
  // 100 vertices (4800 bytes), 101 need 4848 and the buffer becomes 9600. Smaller uploads
  // overwrite the front and leave the capacity alone.
  if (bytes > vboBytes_) {
    vboBytes_ = std::max(bytes, vboBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
  if (indices && indexCount) {
    const size_t ib = indexCount * sizeof(uint32_t);
    if (ib > iboBytes_) {
      iboBytes_ = std::max(ib, iboBytes_ * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices);
  }
}

// --- cache ---------------------------------------------------------------------

GpuCache::GpuCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  textures_.reserve(64);
  meshes_.reserve(64);
}

// GL objects go in ReleaseAll, which needs the context; without it (the
// context died first) they went with the context.
GpuCache::~GpuCache() = default;

// Deletes the GL objects before clearing the maps, which hold the only record of their ids. White
// is zeroed too, and the constructor alone makes it, so white() gives 0 from here on.
void GpuCache::ReleaseAll() {
  for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
  for (auto& [k, e] : meshes_) FreeMesh(e.gl);
  for (auto& [k, e] : targets_) FreeTarget(e.gl);
  textures_.clear();
  meshes_.clear();
  targets_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

// Each GL object is freed before its entry is erased, and the loop goes on from the iterator erase
// returns, as the erased one is no longer valid. Pointers handed out earlier by Mesh or Target for
// a dead object dangle after this.
void GpuCache::Sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      FreeMesh(it->second.gl);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      FreeTarget(it->second.gl);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuCache::ApplySampling(const nt::Texture& t, GLuint id, int& filter, int& wrap, bool mipmapped) {
  const int f = static_cast<int>(t.filterMode), w = static_cast<int>(t.wrapMode);
  // Sampling parameters stay with the texture object, so they are set only when they differ from
  // the last ones applied. Returning here leaves the texture unbound; callers cannot count on this
  // method to bind it.
  if (f == filter && w == wrap) return;
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(t.filterMode, mipmapped));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
  const GLint mode = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
  filter = f;
  wrap = w;
}

void GpuCache::UploadTexture(const nt::Texture& t, TextureEntry& e) {
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  const int w = std::max(t.width(), 1), h = std::max(t.height(), 1);
  const bool red = t.pixelFormat() == PixelFormat::R8;
  // Bytes the upload will read: a 4 x 4 image needs 64 as RGBA and 16 as R8. With fewer, GL gets a
  // null pointer, which allocates the texture without reading past the end of the pixels.
  const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * (red ? 1 : 4);
  const uint8_t* data = t.pixels().size() >= need ? t.pixels().data() : nullptr;
  if (!data && !t.pixels().empty()) {
    GlobalLog().Warning("Texture {} has {} bytes for {}x{}; drawn blank", t.name, t.pixels().size(), w, h);
  }
  // GL assumes rows padded to 4 bytes by default, so a one-byte-a-texel image 5 wide would be read
  // 8 bytes a row. Ours are tightly packed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (red) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, data);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  }
  // Mip levels are made only from real pixels, and the result is kept because the minifying filter
  // depends on it.
  e.mipmapped = t.mipmaps && data;
  if (e.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  // GL has its own copy now; a texture that can make its pixels again lets
  // ours go (another context, or a reader, has them made again).
  t.ReleasePixels();
  // No filter or wrap mode matches -1, so the next ApplySampling sets the parameters again; the
  // mipmapped state may have changed with this upload.
  e.filter = e.wrap = -1;
  e.version = t.version();
  ++uploads_;
}

GLuint GpuCache::Texture(const std::shared_ptr<nt::Texture>& texture) {
  if (!texture) return 0;
  // Render targets are kept in their own map and never get a texture entry here. Going through
  // Target also builds or resizes them when they are sampled before being drawn to.
  if (auto rt = std::dynamic_pointer_cast<nt::RenderTexture>(texture)) {
    const GlTarget* target = Target(rt);
    return target ? target->color : 0;
  }
  TextureEntry& e = textures_[texture.get()];
  if (!Alive(e.owner, texture)) {
    e.owner = texture;
    // The entry keeps the GL texture of the dead object, and the upload refills it under the same
    // id.
    e.version = 0;
  }
  if (!e.id || e.version != texture->version()) UploadTexture(*texture, e);
  ApplySampling(*texture, e.id, e.filter, e.wrap, e.mipmapped);
  return e.id;
}

void GpuCache::FreeMesh(GlMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  // Zeroed ids are what make a later lookup see the mesh as not yet built.
  m = GlMesh{};
}

void GpuCache::UploadMesh(const nt::Mesh& m, MeshEntry& e) {
  if (!e.gl.vao) {
    glGenVertexArrays(1, &e.gl.vao);
    glGenBuffers(1, &e.gl.vbo);
    glGenBuffers(1, &e.gl.ibo);
    glBindVertexArray(e.gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gl.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.ibo);
    SetLayout();
  } else {
    glBindVertexArray(e.gl.vao);
    // Only the vertex buffer needs binding again: the vertex array remembers the index buffer and
    // the layout, but not the GL_ARRAY_BUFFER binding.
    glBindBuffer(GL_ARRAY_BUFFER, e.gl.vbo);
  }
  const size_t n = m.vertices.size();
  scratch_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = m.vertices[i];
    // Normals, UVs and colours may be shorter than the positions; the missing ones become a normal
    // along -z, UV 0,0 and white, so every vertex is complete.
    const Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3(0, 0, -1);
    const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0, 0);
    const Color c = i < m.colors.size() ? m.colors[i] : Color{1, 1, 1, 1};
    scratch_[i] = GlVertex{p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y,
                           std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                           std::clamp(c.a, 0.0f, 1.0f)};
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(GlVertex)), scratch_.data(), GL_STATIC_DRAW);
  // Indices past the vertices would read outside the buffer: drop those triangles.
  std::vector<uint32_t> safe;
  const std::vector<uint32_t>* indices = &m.indices;
  bool bad = false;
  // Checks all indices first, so that a good mesh uploads its own list without a copy. With 4
  // vertices, the indices 0 1 2 2 3 4 are bad because of the 4, and only 0 1 2 is kept.
  for (uint32_t i : m.indices) bad |= i >= n;
  if (bad) {
    GlobalLog().Warning("Mesh {} has indices past its {} vertices; those triangles are skipped", m.name, n);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n) {
        safe.insert(safe.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
      }
    }
    indices = &safe;
  }
  // Cuts a trailing partial triangle: 7 indices give 6.
  const size_t count = indices->size() / 3 * 3;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices->data(),
               GL_STATIC_DRAW);
  e.gl.indexCount = static_cast<GLsizei>(count);
  e.version = m.version();
  // Unbound only after the index upload, which goes to the buffer of the bound vertex array. It
  // also keeps later index buffer bindings from altering this mesh.
  glBindVertexArray(0);
  ++uploads_;
}

const GlMesh* GpuCache::Mesh(const std::shared_ptr<nt::Mesh>& mesh) {
  if (!mesh) return nullptr;
  MeshEntry& e = meshes_[mesh.get()];
  if (!Alive(e.owner, mesh)) {
    e.owner = mesh;
    e.version = 0;
  }
  if (!e.gl.vao || e.version != mesh->version()) UploadMesh(*mesh, e);
  // The pointer stays good while other meshes are added, since unordered_map does not move its
  // elements; a later upload changes the record in place.
  return &e.gl;
}

void GpuCache::FreeTarget(GlTarget& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = GlTarget{};
}

void GpuCache::BuildTarget(const nt::RenderTexture& t, TargetEntry& e) {
  FreeTarget(e.gl);
  // Rounds to the nearest pixel and keeps at least one: 1001 at scale 0.5 gives 501, and 1 at 0.25
  // gives 1 rather than 0.
  const int w = std::max(static_cast<int>(std::lround(static_cast<float>(t.width()) * targetScale_)), 1);
  const int h = std::max(static_cast<int>(std::lround(static_cast<float>(t.height()) * targetScale_)), 1);
  glGenTextures(1, &e.gl.color);
  glBindTexture(GL_TEXTURE_2D, e.gl.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &e.gl.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, e.gl.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.gl.color, 0);
  if (t.depthBits > 0) {
    glGenRenderbuffers(1, &e.gl.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, e.gl.depth);
    // Float depth in the same four bytes as 24 bits: llvmpipe stores and
    // compares it as it comes, without converting every pixel's depth
    // (1.6 % of a frame of play), and it is at least as precise.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.gl.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    GlobalLog().Error("Render target {} ({}x{}) is incomplete", t.name, w, h);
  }
  // A rebuild ends with framebuffer 0 bound, so a caller must bind its own framebuffer after
  // asking for a target, not before.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  e.gl.width = w;
  e.gl.height = h;
  e.version = t.version();
  // The new colour texture still has GL's default minifying filter, which expects mip levels it
  // lacks; -1 makes Target set a plain one before handing it out.
  e.filter = -1;
  e.scale = targetScale_;
}

void GpuCache::SetTargetScale(float scale) { targetScale_ = std::clamp(scale, 0.25f, 1.0f); }

const GlTarget* GpuCache::Target(const std::shared_ptr<nt::RenderTexture>& target) {
  if (!target) return nullptr;
  TargetEntry& e = targets_[target.get()];
  if (!Alive(e.owner, target)) {
    e.owner = target;
    e.version = 0;
  }
  // The scale is compared exactly, which works because BuildTarget stores the very value it used.
  if (!e.gl.fbo || e.version != target->version() || e.scale != targetScale_) BuildTarget(*target, e);
  const int f = static_cast<int>(target->filterMode);
  if (f != e.filter) {
    glBindTexture(GL_TEXTURE_2D, e.gl.color);
    const GLint mode = target->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
    e.filter = f;
  }
  return &e.gl;
}

}  // namespace nt::platform
