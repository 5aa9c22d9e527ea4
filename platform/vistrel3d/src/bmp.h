// BMP files of rendered pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel3d {

// The bytes of a BMP file: "BM" file header, 40-byte info header, 24-bit
// BGR rows bottom-up, each padded to four bytes. `pixels` are 0x00RRGGBB,
// rows top-down.
std::vector<unsigned char> EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels);

// Writes the bytes to a native path whole or not at all (kesufile.h). Empty
// on success, else why it failed.
std::string WriteFileReplacing(const std::string& nativePath, const std::vector<unsigned char>& bytes);

}  // namespace vistrel3d
