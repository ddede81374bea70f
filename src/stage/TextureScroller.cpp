#include "stage/TextureScroller.h"

namespace nt::game {

void TextureScroller::OnStart() {
  rend = GetComponent<Renderer>();
  // The own copy is made now, not in the first frame of play.
  if (rend && !shared_) rend->material();
}

void TextureScroller::WriteOffset() {
  if (!rend) return;
  if (shared_) {
    if (rend->sharedMaterial()) rend->sharedMaterial()->SetMainTextureOffset({OffsetX, OffsetY});
  } else {
    rend->material().SetMainTextureOffset({OffsetX, OffsetY});
  }
}

}  // namespace nt::game
