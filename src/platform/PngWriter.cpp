/*
 * Moves RGBA pixels, four bytes each, between memory and PNG files through libpng's simplified
 * API, and can reverse their row order. Reading and writing return false on failure and fill
 * *error if the caller passed one. Rows are written in stored order, so a frame read from GL needs
 * FlipRows before WritePng.
 */
#include "platform/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nt::platform {

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  const size_t need = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
  // The sign tests come first because a negative size becomes a huge number in the product above.
  // A 2x3 image needs 24 bytes; a longer buffer passes and its tail is ignored.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < need) {
    if (error) *error = "no image to write";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // libpng's message for a file it cannot open is bare; the system's says why.
  errno = 0;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
    // Saved before the string building below can change errno.
    const int err = errno;
    if (error) *error = "cannot write " + path + ": " + (err ? std::strerror(err) : png.message);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Image* image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    if (error) *error = "cannot read " + path + ": " + png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  // PNG_IMAGE_SIZE depends on png.format, so the format has to be set first.
  image->rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr)) {
    if (error) *error = "cannot decode " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

void FlipRows(Image& image) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  if (image.rgba.size() < row * static_cast<size_t>(image.height)) return;
  // An odd middle row stays put: with 5 rows, 0 swaps with 4 and 1 with 3.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.rgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(top)),
                     image.rgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(top + 1)),
                     image.rgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(bottom)));
  }
}

}  // namespace nt::platform
