// Bytes become calls of the 2D drawing control, as a wrapper makes them:
// any dispatch id, argument lists of the method's types (NaN, infinities,
// huge numbers, counts out of range, arrays sized from the data, texts that
// are not UTF-8), mixed with clicks, drags, right clicks with the menu
// answered, wheel turns, repaints and metafiles saved into a temporary
// folder. Nothing may crash, leak or upset a sanitizer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "afxwin.h"
#include "vistrel2d.h"
#include "winhost.h"

namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  double Number() {
    // Mostly small numbers a drawing has, sometimes any bit pattern.
    uint8_t kind = Byte();
    if (kind < 200) return (static_cast<int8_t>(Byte()) + Byte() / 256.0) * (kind % 4 == 0 ? 10 : 1);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(Byte()) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string Text() {
    size_t n = Byte() % 24;
    std::string s;
    for (size_t i = 0; i < n && !Empty(); ++i) s += static_cast<char>(Byte());
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

struct Method {
  DISPID id;
  const char* params;
};

// The control's methods with their parameter types; other ids come too.
const Method kMethods[] = {
    {1, VTS_NONE},
    {2, VTS_BOOL},
    {3, VTS_R8 VTS_R8 VTS_R8 VTS_R8},
    {5, VTS_I4 VTS_PR8 VTS_PR8},
    {6, VTS_R8 VTS_R8 VTS_R8 VTS_R8},
    {7, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR},
    {9, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR},
    {11, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2},
    {15, VTS_NONE},
    {16, VTS_I2 VTS_I2 VTS_I2 VTS_I2},
    {17, VTS_BOOL},
    {21, VTS_I4 VTS_I4},
    {22, VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR},
    {23, VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR VTS_BSTR},
    {24, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8},
    {29, VTS_R8 VTS_R8 VTS_R8},
    {30, VTS_BSTR VTS_I2 VTS_I2},
    {31, VTS_R8 VTS_BSTR},
    {34, VTS_R8 VTS_R8 VTS_R8 VTS_R8},
    {35, VTS_I4 VTS_I4 VTS_I4 VTS_BOOL},
    {37, VTS_I4 VTS_I4 VTS_I4 VTS_I4},
    {38, VTS_BSTR},
    {45, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL},
    {51, VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8},
    {53, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL},
    {55, VTS_NONE},
};

struct Setup {
  CWnd host;
  CWnd control;
  std::string folder;
  Setup() {
    host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr);
    control.CreateControl(kVistrel2DClsid, "", WS_VISIBLE, CRect(0, 0, 200, 150), &host, 100);
    folder = FuzzFolder();
    KesuSetWindowLogSink([](const std::string&) {});
  }
};

// One call with arguments of the method's types. Arrays live as long as
// the call; a count the control reads from them never exceeds their size.
void Call(CWnd& control, const Method& m, Reader& r, const std::string& folder) {
  KesuDispatchCall call;
  call.dispid = m.id;
  call.flags = DISPATCH_METHOD;
  std::vector<std::vector<double>> arrays;
  long count = 0;
  double out[4];
  size_t refs = 0;
  for (const char* p = m.params; *p; ++p) {
    switch (static_cast<unsigned char>(*p)) {
      case VT_I2: call.args.push_back(KesuVariant::Short(static_cast<short>(r.Int()))); break;
      case VT_I4: {
        long v = r.Int();
        if (m.id == 5) {
          uint8_t shape = r.Byte();
          v = shape < 200 ? shape % 40 : shape < 230 ? -v - 1 : 1000001 + (v & 0xFFFF);
          count = v;
        }
        call.args.push_back(KesuVariant::Long(v));
        break;
      }
      case VT_R4: call.args.push_back(KesuVariant::Float(static_cast<float>(r.Number()))); break;
      case VT_R8: call.args.push_back(KesuVariant::Double(r.Number())); break;
      case VT_BOOL: call.args.push_back(KesuVariant::Bool(r.Byte() & 1)); break;
      case VT_BSTR: {
        std::string text = r.Text();
        // A metafile goes into the temporary folder, under a name (or a
        // missing subfolder) from the data.
        if (m.id == 38) text = folder + "/" + (r.Byte() & 1 ? "missing/" : "") + std::to_string(r.Byte() % 4) + ".emf";
        call.args.push_back(KesuVariant::Text(text.c_str()));
        break;
      }
      default: {  // by reference
        arrays.emplace_back();
        std::vector<double>& a = arrays.back();
        if (m.id == 5) {
          if (count > 0 && count <= 64) {
            for (long i = 0; i < count; ++i) a.push_back(r.Number());
          }
          bool missing = (r.Byte() & 7) == 0;
          call.args.push_back(KesuVariant::Ref(VT_R8, missing || a.empty() ? nullptr : a.data()));
        } else {
          call.args.push_back(KesuVariant::Ref(VT_R8, (r.Byte() & 15) == 0 ? nullptr : &out[refs % 4]));
        }
        ++refs;
        break;
      }
    }
  }
  ::SendMessageA(control.m_hWnd, KesuDispatchMessage(), 0, reinterpret_cast<LPARAM>(&call));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup* setup = new Setup;
  static bool hooked = [] {
    KesuSetMenuHook([](const KesuMenuChoice& c) -> UINT {
      return GetMenuItemCount(c.menu) > 0 ? GetMenuItemID(c.menu, 0) : 0;
    });
    return true;
  }();
  (void)hooked;
  Reader r(data, size);
  CWnd& control = setup->control;
  ::SendMessageA(control.m_hWnd, KesuDispatchMessage(), 0, 0);
  KesuDispatchCall clear;
  clear.dispid = 1;
  ::SendMessageA(control.m_hWnd, KesuDispatchMessage(), 0, reinterpret_cast<LPARAM>(&clear));
  vistrel2d::ClearCallLog(control.m_hWnd);
  ::MoveWindow(control.m_hWnd, 0, 0, 200, 150, TRUE);
  for (int steps = 0; steps < 64 && !r.Empty(); ++steps) {
    uint8_t op = r.Byte();
    int x = r.Byte() % 220, y = r.Byte() % 170;
    if (op < 180) {
      const Method& m = kMethods[op % (sizeof kMethods / sizeof kMethods[0])];
      Method any{op < 170 ? m.id : static_cast<DISPID>(r.Int()), m.params};
      Call(control, any, r, setup->folder);
    } else if (op < 200) {
      KesuClick(control.m_hWnd, x, y, r.Byte() & 3);
    } else if (op < 215) {
      KesuDrag(control.m_hWnd, {x, y}, {r.Byte() % 220, r.Byte() % 170}, 1 + r.Byte() % 4);
    } else if (op < 230) {
      KesuRightClick(control.m_hWnd, x, y);
    } else if (op < 245) {
      KesuWheel(control.m_hWnd, x, y, static_cast<int8_t>(r.Byte()) * 30);
    } else {
      ::InvalidateRect(control.m_hWnd, nullptr, TRUE);
      ::UpdateWindow(control.m_hWnd);
      vistrel2d::HitTest(control.m_hWnd, x, y);
      vistrel2d::Dump(control.m_hWnd);
    }
  }
  ::InvalidateRect(control.m_hWnd, nullptr, TRUE);
  ::UpdateWindow(control.m_hWnd);
  return 0;
}
