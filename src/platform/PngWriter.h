#pragma once
// Writes and reads RGBA8 images as PNG files (screenshots, test checks).

#include <cstdint>
#include <string>
#include <vector>

namespace nt::platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};

// False (with *error set) when the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string* error);
bool ReadPng(const std::string& path, Image* image, std::string* error);

// Flips the rows in place: GL reads framebuffers from the bottom row up.
void FlipRows(Image& image);

}  // namespace nt::platform
