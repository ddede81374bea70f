/*
 * Stores shaders by name, resolving their property names to ids once, at registration.
 */
#include "engine/ShaderRegistry.h"

#include <atomic>

#include "engine/Material.h"

namespace nt {

namespace {
std::atomic<uint64_t> g_serial{0};
}

const ShaderSource& ShaderRegistry::Register(ShaderSource source) {
  for (ShaderSource::Property& p : source.properties) p.id = PropertyId(p.name);
  // -1 marks a shader without a variant switch.
  source.variantPropertyId = source.variantDefine.empty() ? -1 : PropertyId(source.variantProperty);
  for (ShaderSource::PlainWhen& w : source.plainWhen) {
    w.propertyId = source.plainDefine.empty() || w.property.empty() ? -1 : PropertyId(w.property);
  }
  // Replacing a shader also takes a new serial, so programs keyed by the old one no longer match.
  source.serial = ++g_serial;
  ++version_;
  for (auto& s : sources_) {
    if (s->name == source.name) {
      *s = std::move(source);
      return *s;
    }
  }
  // Each source has its own allocation, so growing the vector moves only pointers.
  sources_.push_back(std::make_unique<ShaderSource>(std::move(source)));
  return *sources_.back();
}

const ShaderSource* ShaderRegistry::Find(std::string_view name) const {
  for (const auto& s : sources_) {
    if (s->name == name) return s.get();
  }
  return nullptr;
}

}  // namespace nt
