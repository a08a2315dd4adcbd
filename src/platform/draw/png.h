#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/bitmap.h"

namespace draw {

// Writes the bitmap as an 8-bit RGBA PNG (alpha unpremultiplied). False and why on failure.
bool WritePng(const Bitmap& bitmap, const std::string& path, std::string& error);
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap);

// Reads a PNG of any layout back into a bitmap (premultiplied); for tests and tools.
bool ReadPng(const std::string& path, Bitmap& out, std::string& error);
bool DecodePng(const std::vector<std::uint8_t>& data, Bitmap& out, std::string& error);

}  // namespace draw
