/*
 * Registers a window class during static initialisation and serves its windows through BoxProc. A
 * Box, held in the window's extra bytes from WM_NCCREATE to WM_NCDESTROY, carries the state of one
 * control. Dispatch calls arrive as a window message and go to Dispatch, which turns them into
 * messages to the rich-edit child or keeps the value in the property map. Files pass through a
 * string in memory, streamed to or from the child by the two callbacks.
 */
#include "richtextbox.h"

#include <cstdio>
#include <map>
#include <string>

#include "afxwin.h"
#include "kesufile.h"
#include "kesupath.h"
#include "richedit.h"
#include "winhost.h"
#include "winlib.h"
#include "winuser.h"

namespace {

// The negative ids are OLE's stock ones, the positive ones belong to this control. An id not
// listed here ends in the general property handling of Dispatch.
constexpr DISPID kLoadFile = 37;
constexpr DISPID kSaveFile = 38;
constexpr DISPID kBackColor = -501;
constexpr DISPID kText = -517;
constexpr DISPID kSelStart = 8;
constexpr DISPID kSelLength = 5;
constexpr DISPID kRefresh = -550;

// `back` answers BackColor reads without asking the child. `properties` holds values by dispatch
// id, among them the last SelStart and SelLength put, which Select needs together.
struct Box {
  HWND edit = nullptr;
  COLORREF back = RGB(255, 255, 255);
  std::map<DISPID, KesuVariant> properties;
};

// Appends to `bytes` without clearing it, so the caller passes an empty string. FALSE means the
// file could not be opened.
bool ReadFile(const std::string& windowsPath, std::string* bytes) {
  FILE* f = std::fopen(KesuToNativePath(windowsPath.c_str()).c_str(), "rb");
  if (!f) return false;
  char chunk[4096];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  std::fclose(f);
  return true;
}

// The cookie points to the string and the offset already delivered. With 10000 bytes and requests
// of 4096, the calls give 4096, 4096, 1808 and then 0, which tells the control that the stream has
// ended.
DWORD CALLBACK ReadString(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got) {
  auto* source = reinterpret_cast<std::pair<const std::string*, size_t>*>(cookie);
  // A negative request is raised to 0 first, since the cast would turn it into a huge size.
  const size_t n = std::min(static_cast<size_t>(std::max<LONG>(wanted, 0)), source->first->size() - source->second);
  std::memcpy(buffer, source->first->data() + source->second, n);
  source->second += n;
  *got = static_cast<LONG>(n);
  return 0;
}

// Reporting the full size as written, and returning 0, keeps the control sending.
DWORD CALLBACK AppendString(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  *written = size;
  return 0;
}

void LoadFile(Box& box, const std::string& path, long type) {
  std::string bytes;
  if (!box.edit || !ReadFile(path, &bytes)) return;  // the text stays as it was
  // `bytes` and `source` may be locals because the callbacks run before SendMessageA returns.
  std::pair<const std::string*, size_t> source{&bytes, 0};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&source), 0, ReadString};
  SendMessageA(box.edit, EM_STREAMIN, type == 1 ? SF_TEXT : SF_RTF, reinterpret_cast<LPARAM>(&es));
}

bool SaveFile(Box& box, const std::string& path, long type) {
  if (!box.edit) return false;
  std::string bytes;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&bytes), 0, AppendString};
  SendMessageA(box.edit, EM_STREAMOUT, type == 1 ? SF_TEXT : SF_RTF, reinterpret_cast<LPARAM>(&es));
  // A file holds no NUL: that is for streams only.
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  // Whole or not at all, so that a failed write loses nothing.
  if (KesuWriteFile(KesuToNativePath(path.c_str()), bytes) != 0) return false;
  return true;
}

// Joins two separate puts into one range; a value not yet put counts as 0. Start 5 and length 4
// select 5 to 9. Scrolling to the caret afterwards is what makes 0 and 0 show the top.
void Select(Box& box) {
  const long start = box.properties.count(kSelStart) ? box.properties[kSelStart].AsLong() : 0;
  const long length = box.properties.count(kSelLength) ? box.properties[kSelLength].AsLong() : 0;
  CHARRANGE cr{static_cast<LONG>(start), static_cast<LONG>(start + length)};
  SendMessageA(box.edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  SendMessageA(box.edit, EM_SCROLLCARET, 0, 0);
}

// TRUE means the call was answered. Put and get are tested separately in the cases below, so a get
// after a put already sees the new value.
BOOL Dispatch(HWND hwnd, Box& box, KesuDispatchCall& call) {
  const bool put = (call.flags & DISPATCH_PROPERTYPUT) != 0;
  const bool get = (call.flags & DISPATCH_PROPERTYGET) != 0;
  auto arg = [&call](size_t i) -> const KesuVariant* {
    if (i >= call.args.size()) return nullptr;
    const KesuVariant& v = call.args[i];
    // A VARIANT argument may come by reference.
    if ((v.vt & VT_MFCBYREF) && v.byref && (v.vt & ~VT_MFCBYREF) == VT_VARIANT)
      return static_cast<const KesuVariant*>(v.byref);
    return &v;
  };
  switch (call.dispid) {
    case kLoadFile:
    case kSaveFile: {
      const KesuVariant* file = arg(0);
      const KesuVariant* type = arg(1);
      if (!file) return FALSE;
      // The type argument may be left out, which means RTF.
      const long kind = type ? type->AsLong() : 0;
      if (call.dispid == kLoadFile) {
        LoadFile(box, file->strVal, kind);
        InvalidateRect(hwnd, nullptr, TRUE);
      } else {
        SaveFile(box, file->strVal, kind);
      }
      return TRUE;
    }
    case kBackColor:
      if (put && arg(0)) {
        box.back = static_cast<COLORREF>(arg(0)->AsLong());
        SendMessageA(box.edit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(box.back));
      }
      if (get) call.result = KesuVariant::Long(static_cast<long>(box.back));
      return TRUE;
    case kText:
      if (put && arg(0)) {
        SETTEXTEX st{ST_DEFAULT, 0};
        SendMessageA(box.edit, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st),
                     reinterpret_cast<LPARAM>(arg(0)->strVal.c_str()));
      }
      if (get) {
        const int n = GetWindowTextLengthA(box.edit);
        // One byte more than the length makes room for the terminating NUL, which the resize then
        // cuts off again.
        std::string text(static_cast<size_t>(n) + 1, '\0');
        GetWindowTextA(box.edit, text.data(), n + 1);
        text.resize(static_cast<size_t>(n));
        call.result = KesuVariant::Text(text.c_str());
      }
      return TRUE;
    case kSelStart:
    case kSelLength:
      if (put && arg(0)) {
        // Stored before Select runs, because Select reads both values from the map.
        box.properties[call.dispid] = KesuVariant::Long(arg(0)->AsLong());
        Select(box);
      }
      if (get) {
        // Reads ask the child rather than the map, so a selection changed by the user is reported
        // too.
        CHARRANGE cr{};
        SendMessageA(box.edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
        call.result = KesuVariant::Long(call.dispid == kSelStart ? cr.cpMin : cr.cpMax - cr.cpMin);
      }
      return TRUE;
    case kRefresh:
      InvalidateRect(hwnd, nullptr, TRUE);
      InvalidateRect(box.edit, nullptr, TRUE);
      UpdateWindow(hwnd);
      return TRUE;
    default:
      break;
  }
  // The rest of the interface: properties kept as put; methods answer
  // without doing anything.
  if (put && !call.args.empty()) {
    // The value put is the last argument; arguments before it are not part of the key.
    box.properties[call.dispid] = call.args.back();
    return TRUE;
  }
  if (get) {
    const auto it = box.properties.find(call.dispid);
    if (it != box.properties.end()) {
      call.result = it->second;
    } else {
      // A property that was never put answers with a default variant marked with the type the
      // caller asked for.
      call.result = KesuVariant{};
      call.result.vt = call.resultType;
    }
    return TRUE;
  }
  if (call.flags & DISPATCH_METHOD) {
    call.result = KesuVariant{};
    call.result.vt = call.resultType;
    return TRUE;
  }
  return FALSE;
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
  auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(hwnd, 0));
  if (m == WM_NCCREATE) {
    box = new Box;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(box));
    return DefWindowProcA(hwnd, m, w, l);
  }
  // Messages can arrive before WM_NCCREATE and after the Box is gone; they get default handling.
  if (!box) return DefWindowProcA(hwnd, m, w, l);
  // The message number comes from a function call, so it can't be a case label below.
  if (m == KesuDispatchMessage()) {
    auto* call = reinterpret_cast<KesuDispatchCall*>(l);
    return call ? Dispatch(hwnd, *box, *call) : FALSE;
  }
  switch (m) {
    case WM_CREATE: {
      // The rich-edit library by name, as the control does; it stays loaded.
      static const bool loaded = LoadLibraryA("MSFTEDIT.DLL") != nullptr;
      RECT r{};
      GetClientRect(hwnd, &r);
      if (loaded)
        box->edit = CreateWindowExA(0, MSFTEDIT_CLASS, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL,
                                    0, 0, r.right, r.bottom, hwnd, nullptr, nullptr, nullptr);
      // -1 makes the creation of the window fail, so a finished control has its child.
      return box->edit ? 0 : -1;
    }
    case WM_SIZE:
      if (box->edit) MoveWindow(box->edit, 0, 0, LOWORD(l), HIWORD(l), TRUE);
      return 0;
    case WM_NCDESTROY:
      // Cleared before the delete, so that a later message finds null and not a freed Box.
      SetWindowLongPtrA(hwnd, 0, 0);
      delete box;
      return DefWindowProcA(hwnd, m, w, l);
    default:
      return DefWindowProcA(hwnd, m, w, l);
  }
}

// Its one static object registers the class before main runs. The extra bytes must hold a pointer,
// as BoxProc keeps the Box there at index 0.
struct Registrar {
  Registrar() {
    WNDCLASSA wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = BoxProc;
    wc.cbWndExtra = sizeof(void*);
    wc.lpszClassName = KESU_RICHTEXTBOX_CLASS;
    RegisterClassA(&wc);
    KesuRegisterControlClsid(KESU_RICHTEXTBOX_CLSID, KESU_RICHTEXTBOX_CLASS);
  }
} registrar;

}  // namespace

// A call from outside makes the linker take this object file from a static library, and the
// registrar with it.
extern "C" const char* KesuRichTextBoxClass() { return KESU_RICHTEXTBOX_CLASS; }
