// Helpers of the control tests: dialogs made from resource text whose
// procedure records the notifications it gets, and a fixture that leaves a
// clean window system behind.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commctrl.h"
#include "winctrlhost.h"
#include "winhost.h"
#include "winres.h"

struct Note {
  UINT message;  // WM_COMMAND, WM_NOTIFY, WM_HSCROLL or WM_VSCROLL
  int id;
  int code;
  HTREEITEM item = nullptr;  // TVN_SELCHANGED: the new item; TVN_SELCHANGING likewise
  HTREEITEM oldItem = nullptr;
  int index = -1;  // list views: iItem; scroll messages: the position
  UINT newState = 0, oldState = 0, changed = 0;
  UINT action = 0;
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    Notes().clear();
    OnNote() = nullptr;
  }
  void TearDown() override {
    KesuResetWindowSystem();
    OnNote() = nullptr;
  }

  static std::vector<Note>& Notes() {
    static std::vector<Note> notes;
    return notes;
  }
  // Called for every recorded notification; may answer it.
  static std::function<LRESULT(HWND, const Note&, LPARAM)>& OnNote() {
    static std::function<LRESULT(HWND, const Note&, LPARAM)> f;
    return f;
  }

  static INT_PTR CALLBACK Proc(HWND dlg, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_COMMAND) {
      Note n{WM_COMMAND, LOWORD(w), HIWORD(w)};
      Notes().push_back(n);
      if (OnNote()) OnNote()(dlg, n, l);
      return TRUE;
    }
    if ((m == WM_HSCROLL || m == WM_VSCROLL) && l) {
      Note n{m, GetDlgCtrlID(reinterpret_cast<HWND>(l)), LOWORD(w)};
      n.index = static_cast<short>(HIWORD(w));
      Notes().push_back(n);
      return TRUE;
    }
    if (m == WM_NOTIFY) {
      auto* h = reinterpret_cast<NMHDR*>(l);
      Note n{WM_NOTIFY, static_cast<int>(h->idFrom), static_cast<int>(h->code)};
      if (h->code == TVN_SELCHANGED || h->code == TVN_SELCHANGING || h->code == TVN_ITEMEXPANDING ||
          h->code == TVN_ITEMEXPANDED || h->code == TVN_DELETEITEM) {
        auto* tv = reinterpret_cast<NMTREEVIEW*>(l);
        n.item = tv->itemNew.hItem;
        n.oldItem = tv->itemOld.hItem;
        n.action = tv->action;
      }
      if (h->code == LVN_ITEMCHANGED || h->code == LVN_ITEMCHANGING || h->code == LVN_DELETEITEM ||
          h->code == LVN_INSERTITEM || h->code == LVN_COLUMNCLICK) {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(l);
        n.index = lv->iItem;
        n.newState = lv->uNewState;
        n.oldState = lv->uOldState;
        n.changed = lv->uChanged;
      }
      if (h->code == NM_DBLCLK || h->code == NM_CLICK || h->code == NM_RCLICK) {
        char cls[32] = {};
        GetClassNameA(h->hwndFrom, cls, sizeof(cls));
        if (std::string(cls) == WC_LISTVIEW) n.index = reinterpret_cast<NMITEMACTIVATE*>(l)->iItem;
      }
      Notes().push_back(n);
      LRESULT r = OnNote() ? OnNote()(dlg, n, l) : 0;
      SetWindowLongPtrA(dlg, DWLP_MSGRESULT, r);
      return TRUE;
    }
    return FALSE;
  }

  // A modeless dialog from resource text holding one dialog with the id.
  HWND Dialog(const std::string& rc, UINT id) {
    std::vector<std::string> errors;
    EXPECT_TRUE(KesuLoadResourceText("test.rc", rc, &errors)) << (errors.empty() ? "" : errors[0]);
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCE(id), nullptr, Proc, 0);
    EXPECT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    KesuPumpMessages();
    return dlg;
  }

  static int Count(UINT message, int id, int code) {
    int n = 0;
    for (const Note& note : Notes())
      if (note.message == message && note.id == id && note.code == code) ++n;
    return n;
  }
  static int Commands(int id, int code) { return Count(WM_COMMAND, id, code); }
  static int Notifies(int id, UINT code) { return Count(WM_NOTIFY, id, static_cast<int>(code)); }

  static std::string TextOf(HWND h) {
    char buf[1024] = {};
    GetWindowTextA(h, buf, sizeof(buf));
    return buf;
  }
};
