#pragma once
// The shaders a game registers with its engine at start, by name. Materials
// naming one of them draw with it; any other name is one of the renderer's
// own (engine/Shaders.h). Registered sources keep their address for the
// engine's life; registering a name again replaces its text in place.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ShaderSource.h"

namespace nt {

class ShaderRegistry {
 public:
  const ShaderSource& Register(ShaderSource source);
  // Null when no shader of that name is registered.
  const ShaderSource* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<ShaderSource>>& all() const { return sources_; }
  // Grows with every registration.
  uint32_t version() const { return version_; }

 private:
  std::vector<std::unique_ptr<ShaderSource>> sources_;
  uint32_t version_ = 0;
};

}  // namespace nt
