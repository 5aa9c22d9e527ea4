// Minimal stand-ins of the standard button and combo-box classes for the
// tests of this library (the real ones come from the controls library):
// enough state for check marks, radio groups, default buttons and lists.
#pragma once

#include <string>
#include <vector>

#include "winuser.h"

namespace fake {

inline LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  DWORD type = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & BS_TYPEMASK;
  switch (m) {
    case BM_GETCHECK:
      return GetWindowLongPtrA(h, GWLP_USERDATA);
    case BM_SETCHECK:
      SetWindowLongPtrA(h, GWLP_USERDATA, static_cast<LONG_PTR>(w));
      return 0;
    case BM_SETSTYLE:
      SetWindowLongA(h, GWL_STYLE, (GetWindowLongA(h, GWL_STYLE) & ~static_cast<LONG>(BS_TYPEMASK)) | static_cast<LONG>(w & BS_TYPEMASK));
      return 0;
    case BM_CLICK:
    case WM_LBUTTONUP:
      if (type == BS_AUTOCHECKBOX) SetWindowLongPtrA(h, GWLP_USERDATA, !GetWindowLongPtrA(h, GWLP_USERDATA));
      if (type == BS_AUTORADIOBUTTON) SetWindowLongPtrA(h, GWLP_USERDATA, 1);
      SendMessageA(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
      return 0;
    case WM_GETDLGCODE:
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    default:
      return DefWindowProcA(h, m, w, l);
  }
}

struct ComboData {
  std::vector<std::string> items;
  int sel = -1;
};

inline ComboData& Data(HWND h) {
  auto* d = reinterpret_cast<ComboData*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  if (!d) {
    d = new ComboData;
    SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(d));
  }
  return *d;
}

inline LRESULT CALLBACK ComboProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_NCDESTROY:
      delete reinterpret_cast<ComboData*>(GetWindowLongPtrA(h, GWLP_USERDATA));
      SetWindowLongPtrA(h, GWLP_USERDATA, 0);
      return 0;
    case CB_ADDSTRING:
      Data(h).items.push_back(reinterpret_cast<LPCSTR>(l));
      return static_cast<LRESULT>(Data(h).items.size() - 1);
    case CB_GETCOUNT:
      return static_cast<LRESULT>(Data(h).items.size());
    case CB_GETCURSEL:
      return Data(h).sel;
    case CB_SETCURSEL: {
      int i = static_cast<int>(w);
      Data(h).sel = i >= 0 && i < static_cast<int>(Data(h).items.size()) ? i : -1;
      return Data(h).sel;
    }
    case CB_GETLBTEXTLEN:
      return static_cast<int>(w) < static_cast<int>(Data(h).items.size()) ? static_cast<LRESULT>(Data(h).items[w].size()) : CB_ERR;
    case CB_GETLBTEXT:
      if (static_cast<int>(w) >= static_cast<int>(Data(h).items.size())) return CB_ERR;
      std::strcpy(reinterpret_cast<LPSTR>(l), Data(h).items[w].c_str());
      return static_cast<LRESULT>(Data(h).items[w].size());
    case CB_SELECTSTRING:
    case CB_FINDSTRINGEXACT:
      for (size_t i = 0; i < Data(h).items.size(); ++i) {
        if (Data(h).items[i] == reinterpret_cast<LPCSTR>(l)) {
          if (m == CB_SELECTSTRING) Data(h).sel = static_cast<int>(i);
          return static_cast<LRESULT>(i);
        }
      }
      return CB_ERR;
    default:
      return DefWindowProcA(h, m, w, l);
  }
}

inline void Register() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ButtonProc;
  wc.lpszClassName = "Button";
  RegisterClassA(&wc);
  wc.lpfnWndProc = ComboProc;
  wc.lpszClassName = "ComboBox";
  RegisterClassA(&wc);
}

inline void Unregister() {
  UnregisterClassA("Button", nullptr);
  UnregisterClassA("ComboBox", nullptr);
}

}  // namespace fake
