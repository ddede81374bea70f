#include "engine/Texture.h"

#include <utility>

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
  make_ = nullptr;
  released_ = false;
  Touch();
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (released_) {
    pixels_ = make_();
    released_ = false;
  }
  return pixels_;
}

std::vector<uint8_t>& Texture::EditPixels() {
  pixels();
  make_ = nullptr;
  Touch();
  return pixels_;
}

std::shared_ptr<Texture> Texture::MadeBy(const std::function<std::shared_ptr<Texture>()>& make) {
  std::shared_ptr<Texture> t = make();
  t->SetPixelMaker([make] { return make()->pixels(); });
  // Many are drawn late in a run or only on some screens: nothing is held
  // until a reader (the upload) asks.
  t->ReleasePixels();
  return t;
}

void Texture::ReleasePixels() const {
  if (!make_ || released_ || pixels_.empty()) return;
  // swap, not clear: clear keeps the capacity.
  std::vector<uint8_t>().swap(pixels_);
  released_ = true;
}

}  // namespace nt
