// The polygon field read from arbitrary documents: either the bytes as a
// document file, or a field element built from them (attributes of any
// type or missing, polygons of any size, coordinates that are no numbers,
// infinite or huge), then drawn, triangulated and cut on a 3D control.
// Nothing may crash, leak or hang.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzFolder.h"
#include "PolyField.h"
#include "VAVIR.h"
#include "afxwin.h"
#include "pointgeometry.h"
#include "vistrel3d.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool More() const { return p_ < end_; }
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  // Mostly small numbers, sometimes any bit pattern.
  double Double() {
    if (Byte() & 1) {
      double d = 0;
      uint8_t b[8];
      for (uint8_t& x : b) x = Byte();
      std::memcpy(&d, b, sizeof d);
      return d;
    }
    return static_cast<int8_t>(Byte()) / 4.0;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

void SetAttribute(Bytes& in, int element, const char* name) {
  switch (in.Byte() % 4) {
    case 0: break;  // missing
    case 1: VAVIR_SetInt(element, name, static_cast<int>(in.Byte()) - 128); break;
    case 2: VAVIR_SetDouble(element, name, in.Double()); break;
    default: VAVIR_SetString(element, name, (in.Byte() & 1) ? "x" : "1e999"); break;
  }
}

int BuildDocument(Bytes& in) {
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  const int field = VAVIR_AddChildElement(root, "field");
  for (const char* name : {"istriangulated", "rgbcolor", "reflective"}) SetAttribute(in, field, name);
  for (int polygons = in.Byte() % 12; polygons > 0 && in.More(); --polygons) {
    const int polygon = VAVIR_AddChildElement(field, (in.Byte() % 16) ? "polygon" : "other");
    for (int points = in.Byte() % 9; points > 0 && in.More(); --points) {
      const int p = VAVIR_AddChildElement(polygon, "p");
      for (const char* name : {"x", "y", "z"}) SetAttribute(in, p, name);
    }
  }
  return doc;
}

int OpenDocument(const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/field.xml";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const int doc = VAVIR_OpenDoc(path.c_str());
  std::filesystem::remove(path);
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const bool asFile = in.Byte() == 'F';
  const int doc = asFile ? OpenDocument(data + 1, size > 0 ? size - 1 : 0) : BuildDocument(in);
  if (!doc) return 0;
  CWnd page;
  CVistrel3D control;
  if (!page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 160, nullptr, nullptr) ||
      !control.CreateControl(KESU_VISTREL3D_CLSID, "", WS_VISIBLE, CRect(0, 0, 96, 72), &page, 21344)) {
    VAVIR_CloseDoc(doc);
    return 0;
  }
  CPolyField field(&control);
  const int root = VAVIR_GetRootElement(doc);
  field.ReadFromDocument(root, "field");
  field.ReadFromDocument(root, VAVIR_GetElementName(VAVIR_GetFirstChild(root)));
  field.Draw(nullptr, in.Byte() & 1, FALSE);
  CPolyField copy(field);
  copy.Triangulate();
  field.ClipByPlane(MakeEbene(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 1)), 0, 0, 1, in.Byte() & 1, TRUE);
  field.WriteToDocument(root, "field");
  control.Refresh();
  VAVIR_CloseDoc(doc);
  control.DestroyWindow();
  page.DestroyWindow();
  return 0;
}
