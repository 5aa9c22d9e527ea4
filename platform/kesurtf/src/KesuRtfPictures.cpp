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

void SetLe32(std::string& data, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
}

// A sketch exported at the size of its control holds its drawing somewhere
// in that area: a tall control leaves most of the picture white, and the
// page with it. The frame (0.01 mm) is narrowed to the drawn bounds (device
// pixels, converted by the reference device's pixels per millimetre) with a
// margin of a few pixels, so that the picture is as large as its drawing.
// A header without usable bounds or reference device keeps its frame.
void FrameToBounds(std::string& emf) {
  const int32_t left = static_cast<int32_t>(Le32(emf, 8)), top = static_cast<int32_t>(Le32(emf, 12));
  const int32_t right = static_cast<int32_t>(Le32(emf, 16)), bottom = static_cast<int32_t>(Le32(emf, 20));
  const int32_t devX = static_cast<int32_t>(Le32(emf, 72)), devY = static_cast<int32_t>(Le32(emf, 76));
  const int32_t mmX = static_cast<int32_t>(Le32(emf, 80)), mmY = static_cast<int32_t>(Le32(emf, 84));
  if (right <= left || bottom <= top || devX <= 0 || devY <= 0 || mmX <= 0 || mmY <= 0) return;
  constexpr int kMargin = 4;
  auto hundredths = [](int64_t pixels, int32_t mm, int32_t dev) { return pixels * mm * 100 / dev; };
  int32_t frame[4];
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<int32_t>(Le32(emf, 24 + 4 * i));
  const int64_t cropped[4] = {hundredths(static_cast<int64_t>(left) - kMargin, mmX, devX),
                              hundredths(static_cast<int64_t>(top) - kMargin, mmY, devY),
                              hundredths(static_cast<int64_t>(right) + kMargin, mmX, devX),
                              hundredths(static_cast<int64_t>(bottom) + kMargin, mmY, devY)};
  // Only ever narrower: a drawing that reaches beyond its frame keeps it.
  const int32_t narrowed[4] = {static_cast<int32_t>(std::max<int64_t>(frame[0], cropped[0])),
                               static_cast<int32_t>(std::max<int64_t>(frame[1], cropped[1])),
                               static_cast<int32_t>(std::min<int64_t>(frame[2], cropped[2])),
                               static_cast<int32_t>(std::min<int64_t>(frame[3], cropped[3]))};
  if (narrowed[2] <= narrowed[0] || narrowed[3] <= narrowed[1]) return;
  for (int i = 0; i < 4; ++i) SetLe32(emf, 24 + 4 * i, narrowed[i]);
}

}  // namespace

std::string PictureRtf(const std::string& original, int maxWidth, int maxHeight) {
  // An enhanced metafile: the header record (type 1, signature " EMF")
  // holds the bounds of the drawing in device pixels, the frame in
  // hundredths of a millimetre and the reference device.
  if (original.size() >= 88 && Le32(original, 0) == 1 && Le32(original, 40) == 0x464D4520) {
    std::string data = original;
    FrameToBounds(data);
    const int64_t width = static_cast<int64_t>(static_cast<int32_t>(Le32(data, 32))) - static_cast<int32_t>(Le32(data, 24));
    const int64_t height = static_cast<int64_t>(static_cast<int32_t>(Le32(data, 36))) - static_cast<int32_t>(Le32(data, 28));
    if (width <= 0 || height <= 0 || width > 10000000 || height > 10000000) return "";
    return "{\\pict\\emfblip\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) +
           Goal(static_cast<double>(width), static_cast<double>(height), maxWidth, maxHeight) + "\n" + Hex(data) + "}";
  }
  const std::string& data = original;
  int width = 0, height = 0;
  const std::string png = BitmapToPng(data, width, height);
  if (png.empty()) return "";
  return "{\\pict\\pngblip\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) +
         Goal(width, height, maxWidth, maxHeight) + "\n" + Hex(png) + "}";
}

}  // namespace kesurtf
