#include "KesuRtfPictures.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace kesurtf {

namespace {

uint32_t Le32(const std::string& data, size_t at) {
  if (at > data.size() || data.size() - at < 4) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
}

uint16_t Le16(const std::string& data, size_t at) {
  if (at > data.size() || data.size() - at < 2) return 0;
  return static_cast<uint16_t>(static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8);
}

std::string Hex(const std::string& data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2 + data.size() / 32 + 1);
  for (size_t i = 0; i < data.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    out += digits[c >> 4];
    out += digits[c & 15];
    if (i % 64 == 63) out += '\n';
  }
  return out;
}

// The goal size in twips: the whole width, unless the height would be too
// large; the aspect stays.
std::string Goal(double width, double height, int maxWidth, int maxHeight) {
  double w = maxWidth;
  double h = w * height / width;
  if (h > maxHeight) {
    w *= maxHeight / h;
    h = maxHeight;
  }
  return "\\picwgoal" + std::to_string(std::max(1, static_cast<int>(w))) + "\\pichgoal" +
         std::to_string(std::max(1, static_cast<int>(h)));
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A bitmap file (24 or 32 bits, uncompressed or with bit fields) as PNG.
std::string BitmapToPng(const std::string& bmp, int& width, int& height) {
  if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0) return "";
  const uint32_t offset = Le32(bmp, 10);
  const uint32_t header = Le32(bmp, 14);
  const int32_t w = static_cast<int32_t>(Le32(bmp, 18));
  const int32_t h = static_cast<int32_t>(Le32(bmp, 22));
  const uint16_t bits = Le16(bmp, 28);
  const uint32_t compression = Le32(bmp, 30);
  if (header < 40 || (bits != 24 && bits != 32) || (compression != 0 && compression != 3)) return "";
  if (w <= 0 || h == 0 || h == INT32_MIN || w > 16384) return "";
  const int64_t rows = h < 0 ? -static_cast<int64_t>(h) : h;
  if (rows > 16384) return "";
  const uint64_t stride = (static_cast<uint64_t>(w) * bits + 31) / 32 * 4;
  if (offset > bmp.size() || stride * static_cast<uint64_t>(rows) > bmp.size() - offset) return "";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, static_cast<int>(rows));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return "";
  }
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int pitch = cairo_image_surface_get_stride(surface);
  const int bytes = bits / 8;
  for (int64_t y = 0; y < rows; ++y) {
    // Rows go bottom-up unless the height is negative.
    const int64_t source = h > 0 ? rows - 1 - y : y;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bmp.data()) + offset + source * stride;
    uint32_t* out = reinterpret_cast<uint32_t*>(pixels + y * pitch);
    for (int32_t x = 0; x < w; ++x) {
      const unsigned char* p = in + static_cast<int64_t>(x) * bytes;
      out[x] = 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
  }
  cairo_surface_mark_dirty(surface);
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, Append, &png);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return "";
  width = w;
  height = static_cast<int>(rows);
  return png;
}

}  // namespace

std::string PictureRtf(const std::string& data, int maxWidth, int maxHeight) {
  // An enhanced metafile: the header record (type 1, signature " EMF")
  // holds the frame in hundredths of a millimetre.
  if (data.size() >= 88 && Le32(data, 0) == 1 && Le32(data, 40) == 0x464D4520) {
    const int64_t width = static_cast<int64_t>(static_cast<int32_t>(Le32(data, 32))) - static_cast<int32_t>(Le32(data, 24));
    const int64_t height = static_cast<int64_t>(static_cast<int32_t>(Le32(data, 36))) - static_cast<int32_t>(Le32(data, 28));
    if (width <= 0 || height <= 0 || width > 10000000 || height > 10000000) return "";
    return "{\\pict\\emfblip\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) +
           Goal(static_cast<double>(width), static_cast<double>(height), maxWidth, maxHeight) + "\n" + Hex(data) + "}";
  }
  int width = 0, height = 0;
  const std::string png = BitmapToPng(data, width, height);
  if (png.empty()) return "";
  return "{\\pict\\pngblip\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) +
         Goal(width, height, maxWidth, maxHeight) + "\n" + Hex(png) + "}";
}

}  // namespace kesurtf
