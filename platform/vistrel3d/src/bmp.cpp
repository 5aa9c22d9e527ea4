/*
 * Turns rendered pixels into the bytes of a 24-bit BMP in memory, then hands them to the file
 * library in a separate step, so encoding never touches the disk.
 */
#include "bmp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kesufile.h"

namespace vistrel3d {

namespace {

// Low byte first, as BMP fields require; the caller must make sure that at + 1 lies inside the
// buffer.
void Put16(std::vector<unsigned char>& out, size_t at, uint32_t v) {
  out[at] = static_cast<unsigned char>(v & 0xFF);
  out[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void Put32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<unsigned char> EncodeBmp(int width, int height, const std::vector<uint32_t>& pixels) {
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  // Rounds the row up to a multiple of four: a width of 5 gives 15 bytes, so (15 + 3) / 4 * 4 =
  // 16. The padding byte stays zero from the vector's fill.
  const size_t stride = (w * 3 + 3) / 4 * 4;
  const size_t header = 14 + 40;
  std::vector<unsigned char> out(header + stride * h, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  Put32(out, 10, static_cast<uint32_t>(header));
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<uint32_t>(width));
  Put32(out, 22, static_cast<uint32_t>(height));  // positive: rows bottom-up
  Put16(out, 26, 1);                               // planes
  Put16(out, 28, 24);                              // bits per pixel
  Put32(out, 30, 0);                               // BI_RGB
  Put32(out, 34, static_cast<uint32_t>(stride * h));
  Put32(out, 38, 3780);  // 96 dpi in pixels per metre
  Put32(out, 42, 3780);
  for (size_t y = 0; y < h; ++y) {
    // Flips the picture: source row 0 lands in the last stored row.
    unsigned char* row = out.data() + header + stride * (h - 1 - y);
    for (size_t x = 0; x < w; ++x) {
      // Needs width * height entries in pixels.
      const uint32_t p = pixels[y * w + x];
      row[x * 3] = static_cast<unsigned char>(p & 0xFF);
      row[x * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<unsigned char>((p >> 16) & 0xFF);
    }
  }
  return out;
}

std::string WriteFileReplacing(const std::string& path, const std::vector<unsigned char>& bytes) {
  if (path.empty()) return "no file name";
  // The explicit size keeps zero bytes from ending the data early.
  const int error = KesuWriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return error == 0 ? std::string() : KesuWriteErrorText(error);
}

}  // namespace vistrel3d
