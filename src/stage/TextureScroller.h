#pragma once
// What every texture scroller shares: its own renderer and the main texture
// offset it slides. Scrollers write the offset of their renderer's own copy
// of the material, except those that move a shared material (every surface
// with it then scrolls together).

#include "engine/Component.h"
#include "engine/Renderer.h"

namespace nt::game {

class TextureScroller : public Component {
 public:
  Renderer* rend = nullptr;  // taken at start
  float OffsetX = 0;
  float OffsetY = 0;

  void OnStart() override;

 protected:
  explicit TextureScroller(bool shared) : shared_(shared) {}
  // Writes (OffsetX, OffsetY) as the "_MainTex" offset.
  void WriteOffset();

 private:
  bool shared_;
};

}  // namespace nt::game
