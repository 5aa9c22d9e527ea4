// The 3D drawing control on arbitrary calls: contours, sweeps with any ids,
// faces, polylines, loads, symbols, texts, dimensions, triangulation of
// random polygons, view states of random floats, coordinate systems, then a
// picture and a BMP export. Nothing may crash, leak or hang; bad input is
// refused quietly.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "afxwin.h"
#include "vistrel3d.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool More() const { return p_ < end_; }
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  // Mostly small numbers, sometimes any bit pattern (NaN, infinities, huge).
  float Float() {
    if (Byte() & 1) {
      float f = 0;
      uint8_t b[4] = {Byte(), Byte(), Byte(), Byte()};
      std::memcpy(&f, b, sizeof f);
      return f;
    }
    return static_cast<int8_t>(Byte()) / 8.0f;
  }
  std::vector<float> Floats(size_t n) {
    std::vector<float> v(n);
    for (float& f : v) f = Float();
    return v;
  }
  std::string Text() {
    std::string s;
    for (int n = Byte() % 6; n > 0; --n) s += static_cast<char>(Byte() | 1);
    return s;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

class Sketch3D : public CWnd {
 public:
  void Call(DISPID id, VARTYPE ret, void* result, const char* params, ...) {
    va_list args;
    va_start(args, params);
    try {
      InvokeHelperV(id, DISPATCH_METHOD, ret, result, params, args);
    } catch (CException* e) {
      e->Delete();
    }
    va_end(args);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  CWnd page;
  if (!page.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 160, nullptr, nullptr)) return 0;
  Sketch3D s;
  if (!s.CreateControl(KESU_VISTREL3D_CLSID, "", WS_VISIBLE, CRect(0, 0, 96, 72), &page, 21344)) {
    page.DestroyWindow();
    return 0;
  }
  std::vector<long> ids;
  for (int calls = 0; in.More() && calls < 200; ++calls) {
    const uint8_t op = in.Byte() % 14;
    switch (op) {
      case 0: {
        long n = in.Byte() % 10;
        std::vector<float> xy = in.Floats(static_cast<size_t>(n) * 2);
        long id = 0;
        s.Call(5, VT_I4, &id, VTS_I4 VTS_PR4, n, xy.data());
        if (id) ids.push_back(id);
        break;
      }
      case 1: {
        std::vector<float> a = in.Floats(3), b = in.Floats(3);
        auto pick = [&]() -> long {
          uint8_t k = in.Byte();
          long id = ids.empty() || k >= 200 ? static_cast<long>(k) - 100 : ids[k % ids.size()];
          return (k & 0x80) ? -id : id;
        };
        long i1 = pick(), i2 = pick();
        s.Call(6, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_I4 VTS_I4 VTS_R4, a.data(), b.data(), i1, i2, 0.0);
        break;
      }
      case 2:
      case 3: {
        short n = static_cast<short>(static_cast<int8_t>(in.Byte()) % 12);
        std::vector<float> p = in.Floats(n > 0 ? static_cast<size_t>(n) * 3 : 0);
        if (op == 2) s.Call(3, VT_EMPTY, nullptr, VTS_I2 VTS_PR4 VTS_BOOL, n, p.data(), TRUE);
        else s.Call(2, VT_EMPTY, nullptr, VTS_I2 VTS_PR4, n, p.data());
        break;
      }
      case 4: {
        std::vector<float> p = in.Floats(3), d = in.Floats(3);
        s.Call(13, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_BSTR, p.data(), d.data(),
               static_cast<double>(in.Float()), static_cast<double>(in.Float()), in.Text().c_str());
        break;
      }
      case 5: {
        std::vector<float> a = in.Floats(3), b = in.Floats(3), d = in.Floats(3);
        const double size = in.Float(), l1 = in.Float(), l2 = in.Float();
        s.Call(14, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_R4 VTS_I4 VTS_BSTR VTS_BSTR, a.data(),
               b.data(), d.data(), size, l1, l2, 2L, "a", "b");
        break;
      }
      case 6: {
        long n = in.Byte() % 6;
        std::vector<float> p = in.Floats(static_cast<size_t>(n) * 3), d = in.Floats(3), v = in.Floats(static_cast<size_t>(n));
        s.Call(15, VT_EMPTY, nullptr, VTS_I4 VTS_PR4 VTS_PR4 VTS_R4 VTS_PR4 VTS_BSTR, n, p.data(), d.data(),
               static_cast<double>(in.Float()), v.data(), "q");
        break;
      }
      case 7: {
        long n = in.Byte() % 16;
        std::vector<float> p = in.Floats(static_cast<size_t>(n) * 3);
        long floats = 0;
        s.Call(39, VT_I4, &floats, VTS_I4 VTS_PR4, n, p.data());
        if (floats > 0 && floats < 100000) {
          std::vector<float> out(static_cast<size_t>(floats));
          long got = 0;
          s.Call(40, VT_I4, &got, VTS_PR4, out.data());
          if (got != floats) std::abort();
        }
        break;
      }
      case 8: {
        std::vector<float> v = in.Floats(8);
        if (in.Byte() & 1) v[0] = 1.0f, v[7] = 0.0f;  // often the right layout
        s.Call(32, VT_EMPTY, nullptr, VTS_PR4, v.data());
        break;
      }
      case 9: {
        s.Call(16, VT_EMPTY, nullptr, VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4, static_cast<long>(in.Byte()) << 8,
               in.Byte() & 1, "Arial", static_cast<int>(static_cast<int8_t>(in.Byte())), static_cast<double>(in.Float()));
        std::vector<float> p = in.Floats(3), q = in.Floats(3), r = in.Floats(3), e = in.Floats(3);
        s.Call(17, VT_EMPTY, nullptr, VTS_PR4 VTS_BSTR, p.data(), in.Text().c_str());
        s.Call(18, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BSTR, p.data(), q.data(), r.data(), e.data(),
               "1.00");
        break;
      }
      case 10: {
        std::vector<float> p = in.Floats(3), d = in.Floats(3), t = in.Floats(3);
        s.Call(22, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_BOOL, p.data(), d.data(), t.data(),
               static_cast<double>(in.Float()), TRUE);
        break;
      }
      case 11: {
        std::vector<float> o = in.Floats(3), x = in.Floats(3), y = in.Floats(3), z = in.Floats(3);
        s.Call(11, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL, o.data(), x.data(), y.data(), z.data(),
               TRUE);
        break;
      }
      case 12:
        s.Call(23, VT_EMPTY, nullptr, VTS_BOOL VTS_BOOL VTS_BOOL, in.Byte() & 1, in.Byte() & 1, in.Byte() & 1);
        s.Call(38, VT_EMPTY, nullptr, VTS_BOOL VTS_BSTR VTS_BSTR VTS_BSTR, in.Byte() & 1, "X", "-Y", "Z");
        break;
      default:
        s.Call(1, VT_EMPTY, nullptr, VTS_NONE);
        (void)Vistrel3DPickAt(s.GetSafeHwnd(), in.Byte() % 96, in.Byte() % 72);
        break;
    }
  }
  s.Call(1, VT_EMPTY, nullptr, VTS_NONE);
  (void)Vistrel3DPickAt(s.GetSafeHwnd(), 48, 36);
  const std::string path = FuzzFolder() + "/fuzz3D.bmp";
  s.Call(33, VT_EMPTY, nullptr, VTS_BSTR, path.c_str());
  std::filesystem::remove(path);
  s.DestroyWindow();
  page.DestroyWindow();
  return 0;
}
