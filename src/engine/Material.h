#pragma once
// A material: a shader name and named properties (colours, floats, integers,
// textures, and the main texture's offset and scale). Renderers share a
// material unless one asks for its own copy. Properties are addressed by id
// (PropertyId("_Color")) on per-frame paths; the name overloads look the id up.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace nt {

class Texture;

// Stable id of a property name for the life of the process.
int PropertyId(std::string_view name);
std::string_view PropertyName(int id);

class Material {
 public:
  explicit Material(std::string shader, std::string name = {});

  std::string shader;
  std::string name;
  // Additive blending (glows, lasers) or ordinary alpha blending.
  bool additive = false;
  int renderQueue = 2000;  // draw order among materials; larger draws later
  // Only the faces turned towards the camera are drawn (a closed mesh's far
  // side is never shaded). Faces are wound counter-clockwise seen from the
  // side their normals point to.
  bool cullBackFaces = false;
  // Drawn whatever the depth buffer holds, writing its own depth: a backdrop
  // drawn first lays the depth for everything after it (see Camera::clearDepth).
  bool depthAlways = false;

  void SetColor(int id, const Color& c);
  void SetFloat(int id, float v);
  void SetInt(int id, int v);
  void SetTexture(int id, std::shared_ptr<Texture> t);
  void SetVector(int id, const Vec4& v);
  Color GetColor(int id) const;
  float GetFloat(int id) const;
  int GetInt(int id) const;
  std::shared_ptr<Texture> GetTexture(int id) const;
  Vec4 GetVector(int id) const;
  bool HasProperty(int id) const;

  void SetColor(std::string_view n, const Color& c) { SetColor(PropertyId(n), c); }
  void SetFloat(std::string_view n, float v) { SetFloat(PropertyId(n), v); }
  void SetInt(std::string_view n, int v) { SetInt(PropertyId(n), v); }
  void SetTexture(std::string_view n, std::shared_ptr<Texture> t) { SetTexture(PropertyId(n), std::move(t)); }
  Color GetColor(std::string_view n) const { return GetColor(PropertyId(n)); }
  float GetFloat(std::string_view n) const { return GetFloat(PropertyId(n)); }
  int GetInt(std::string_view n) const { return GetInt(PropertyId(n)); }
  std::shared_ptr<Texture> GetTexture(std::string_view n) const { return GetTexture(PropertyId(n)); }
  bool HasProperty(std::string_view n) const { return HasProperty(PropertyId(n)); }

  // "_Color" and "_MainTex" shortcuts.
  Color color() const { return GetColor(kColor); }
  void SetColor(const Color& c) { SetColor(kColor, c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }
  Vec2 mainTextureOffset() const { return offset_; }
  void SetMainTextureOffset(const Vec2& o) { offset_ = o; }
  Vec2 mainTextureScale() const { return scale_; }
  void SetMainTextureScale(const Vec2& s) { scale_ = s; }

  static const int kColor;
  static const int kMainTex;

  struct Property {
    enum class Kind : uint8_t { Color, Float, Int, Texture, Vector } kind;
    int id;
    Vec4 value{0, 0, 0, 0};  // colour, vector, float in x, int in x
    std::shared_ptr<Texture> texture;
  };
  const std::vector<Property>& properties() const { return props_; }

 private:
  Property* Find(int id);
  const Property* Find(int id) const;
  Property& Slot(int id, Property::Kind kind);

  std::vector<Property> props_;
  Vec2 offset_{0, 0};
  Vec2 scale_{1, 1};
};

}  // namespace nt
