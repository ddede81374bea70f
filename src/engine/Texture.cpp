#include "engine/Texture.h"

namespace nt {

void Texture::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width < 1 ? 1 : width;
  height_ = height < 1 ? 1 : height;
  Touch();
}

void Texture::SetPixels(std::vector<uint8_t> pixels, PixelFormat format) {
  pixels_ = std::move(pixels);
  pixelFormat_ = format;
  Touch();
}

}  // namespace nt
