/*
 * Maps property names to small integer ids and keeps each material's values in a short list that
 * is searched linearly by id. Setters go through Slot, which reuses or appends an entry, while
 * getters go through Find and fall back to zero or null when nothing is set. The name table is
 * shared by the whole process and only grows, so an id is an index that stays valid.
 */
#include "engine/Material.h"

#include <string>
#include <vector>

namespace nt {

namespace {
struct PropertyRegistry {
  std::vector<std::string> names;
};
PropertyRegistry& Registry() {
  // Built on first use, so PropertyId works during static initialisation, as kColor and kMainTex
  // below need.
  static PropertyRegistry r;
  return r;
}
}  // namespace

int PropertyId(std::string_view name) {
  auto& names = Registry().names;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  // An unknown name is added even when a getter or HasProperty asks by name, so a lookup can grow
  // the table.
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

std::string_view PropertyName(int id) {
  auto& names = Registry().names;
  if (id < 0 || static_cast<size_t>(id) >= names.size()) return {};
  return names[static_cast<size_t>(id)];
}

const int Material::kColor = PropertyId("_Color");
const int Material::kMainTex = PropertyId("_MainTex");

Material::Material(std::string shader_, std::string name_) : shader(std::move(shader_)), name(std::move(name_)) {
  props_.reserve(8);
}

Material::Property* Material::Find(int id) {
  for (auto& p : props_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const Material::Property* Material::Find(int id) const {
  for (const auto& p : props_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

Material::Property& Material::Slot(int id, Property::Kind kind) {
  if (Property* p = Find(id)) {
    // Only the kind changes here: a value or texture set earlier under this id stays until its own
    // setter replaces it.
    p->kind = kind;
    return *p;
  }
  props_.push_back(Property{kind, id, {0, 0, 0, 0}, nullptr});
  return props_.back();
}

void Material::SetColor(int id, const Color& c) { Slot(id, Property::Kind::Color).value = c.ToVec4(); }
void Material::SetFloat(int id, float v) { Slot(id, Property::Kind::Float).value = {v, 0, 0, 0}; }
// Stored as a float, so integers are exact up to 16777216 in magnitude.
void Material::SetInt(int id, int v) { Slot(id, Property::Kind::Int).value = {static_cast<float>(v), 0, 0, 0}; }
void Material::SetVector(int id, const Vec4& v) { Slot(id, Property::Kind::Vector).value = v; }
void Material::SetTexture(int id, std::shared_ptr<Texture> t) { Slot(id, Property::Kind::Texture).texture = std::move(t); }

Color Material::GetColor(int id) const {
  const Property* p = Find(id);
  if (!p) return {0, 0, 0, 0};
  return {p->value.x, p->value.y, p->value.z, p->value.w};
}
float Material::GetFloat(int id) const {
  const Property* p = Find(id);
  return p ? p->value.x : 0.0f;
}
int Material::GetInt(int id) const {
  const Property* p = Find(id);
  return p ? static_cast<int>(p->value.x) : 0;
}
Vec4 Material::GetVector(int id) const {
  const Property* p = Find(id);
  return p ? p->value : Vec4(0);
}
std::shared_ptr<Texture> Material::GetTexture(int id) const {
  const Property* p = Find(id);
  return p ? p->texture : nullptr;
}
bool Material::HasProperty(int id) const { return Find(id) != nullptr; }

}  // namespace nt
