#pragma once
// PNG pictures to and from 32-bit ARGB. Palette, grey, 16-bit and tRNS files
// are expanded; a file without alpha gets alpha 255. Every failure (truncated
// or corrupt data, absurd sizes) returns false with a reason in `error`.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Image.h"

namespace plat {

// Pictures larger than this on either side are refused.
constexpr int kMaxPngSide = 16384;
// Picture files larger than this are refused before they are read.
constexpr uint32_t kMaxPictureFileBytes = 64u << 20;

bool DecodePng(const void* data, size_t size, Image* out, std::string* error = nullptr);
bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error = nullptr);

// Through the file services (CP932 paths). Saving writes a temporary file,
// flushes it and renames it over the target.
bool LoadPngFile(std::string_view path, Image* out, std::string* error = nullptr);
bool SavePngFile(std::string_view path, const Image& image, std::string* error = nullptr);

}  // namespace plat
