// The sketch pictures a position names, through the output library: bytes
// become the "2D" and "3D" picture files beside a small position, and the
// report written from it is complete RTF (groups balanced, 7-bit text),
// whatever the files hold. The picture conversion on its own sees the same
// bytes.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzFolder.h"
#include "KesuRtf.h"
#include "KesuRtfPictures.h"
#include "VAVIR.h"

namespace {

void CheckRtf(const std::string& rtf) {
  if (rtf.compare(0, 6, "{\\rtf1") != 0) std::abort();
  int level = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rtf[i]);
    if (c >= 0x80) std::abort();
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '{') ++level;
    if (c == '}' && --level < 0) std::abort();
  }
  if (level != 0) std::abort();
}

int Position() {
  static const int doc = [] {
    const int d = VAVIR_CreateDoc("");
    const int root = VAVIR_GetRootElement(d);
    VAVIR_SetString(root, "progname", "KESU");
    VAVIR_SetString(root, "modulename", "G1");
    const int steu = VAVIR_AddChildElement(VAVIR_AddChildElement(root, "input"), "steu");
    VAVIR_SetInt(steu, "skizze2d", 1);
    VAVIR_SetInt(steu, "skizze3d", 1);
    VAVIR_SetString(steu, "skizze2d_datei", "Wand2D.emf");
    VAVIR_SetString(steu, "skizze3d_datei", "Wand3D.bmp");
    if (!VAVIR_SaveDocAs(d, (FuzzFolder() + "/Wand.csx").c_str())) std::abort();
    return d;
  }();
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte splits the rest between the two pictures.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = size > 0 ? std::min(size - 1, static_cast<size_t>(data[0]) * size / 256) : 0;
  const std::string first = size > 0 ? bytes.substr(1, split) : std::string();
  const std::string second = size > 0 ? bytes.substr(1 + split) : std::string();
  for (const std::string* picture : {&bytes, &first, &second}) {
    const std::string rtf = kesurtf::PictureRtf(*picture, 9000, 6000);
    if (!rtf.empty() && (rtf.compare(0, 6, "{\\pict") != 0 || rtf.back() != '}')) std::abort();
  }
  const int doc = Position();
  std::ofstream(FuzzFolder() + "/Wand2D.emf", std::ios::binary | std::ios::trunc) << first;
  std::ofstream(FuzzFolder() + "/Wand3D.bmp", std::ios::binary | std::ios::trunc) << second;
  KesuWriteRtf(doc, 1);
  std::ifstream in(FuzzFolder() + "/Wand.rtf", std::ios::binary);
  if (!in) std::abort();
  CheckRtf(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  return 0;
}
