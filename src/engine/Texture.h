#pragma once
// Textures: pixels made in code (or left empty for render targets), sampled
// by materials. The front end uploads them on first use and again whenever
// `version` changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nt {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };
// R8: one byte a pixel, sampled as (r, 0, 0, 1): masks and fields that
// shaders read through .r, at a quarter of the memory.
enum class PixelFormat { RGBA8, RGB565, RGBAHalf, Depth, R8 };

class Texture {
 public:
  Texture() = default;
  Texture(std::string name, int width, int height) : name(std::move(name)), width_(width), height_(height) {}
  virtual ~Texture() = default;

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  bool mipmaps = true;

  int width() const { return width_; }
  int height() const { return height_; }
  virtual void SetSize(int width, int height);

  // Pixels row by row from the bottom, RGBA8 (4 bytes a pixel) or R8 (1
  // byte); empty for render targets. Made again now if they were let go.
  const std::vector<uint8_t>& pixels() const;
  PixelFormat pixelFormat() const { return pixelFormat_; }
  void SetPixels(std::vector<uint8_t> pixels, PixelFormat format = PixelFormat::RGBA8);
  // The pixels to change in place (a glyph atlas growing a glyph at a
  // time); the texture counts as changed, and its maker is forgotten.
  std::vector<uint8_t>& EditPixels();

  // Gives the current pixels again, in the current format. With one, the
  // front end lets our copy go once the GPU holds its own; reading the
  // pixels later makes them again. SetPixels and EditPixels forget it. Made
  // and let go on the main thread only.
  using PixelMaker = std::function<std::vector<uint8_t>()>;
  void SetPixelMaker(PixelMaker make) { make_ = std::move(make); }
  // The texture `make` gives, with `make` as its maker and its pixels let
  // go: the first reader has them made again.
  static std::shared_ptr<Texture> MadeBy(const std::function<std::shared_ptr<Texture>()>& make);
  bool holdsPixels() const { return !released_; }
  // Lets the pixels go if a maker can give them again; a no-op otherwise.
  void ReleasePixels() const;

  uint32_t version() const { return version_; }

 protected:
  void Touch() { ++version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  PixelMaker make_;
  mutable bool released_ = false;
  PixelFormat pixelFormat_ = PixelFormat::RGBA8;
  uint32_t version_ = 1;
};

// A texture cameras draw into.
class RenderTexture : public Texture {
 public:
  RenderTexture(std::string name, int width, int height, int depthBits = 24,
                PixelFormat format = PixelFormat::RGBA8)
      : Texture(std::move(name), width, height), depthBits(depthBits), format(format) {
    mipmaps = false;
  }
  int depthBits;
  PixelFormat format;
  bool enableRandomWrite = false;
};

}  // namespace nt
