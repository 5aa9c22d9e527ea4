// A rich-edit control of the editor's kind in a host window of its own,
// started from the empty template and focused, with the readers the tests of
// the editor operations share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "OleRichEditCtrl.h"
#include "winhost.h"

template <class Ctrl>
class RichEditFixture : public ::testing::Test {
 protected:
  // The host window class `hostClass` with `caption`, the control `size`
  // pixels wide and high inside it, 20 pixels less than the host.
  void Open(const char* hostClass, const char* caption, SIZE size, UINT id) {
    KesuResetWindowSystem();
    ASSERT_TRUE(AfxInitRichEdit2());
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = hostClass;
    RegisterClassA(&wc);
    host = CreateWindowExA(0, hostClass, caption, WS_OVERLAPPED | WS_VISIBLE, 0, 0, size.cx + 20, size.cy + 20,
                           nullptr, nullptr, nullptr, nullptr);
    ctrl = std::make_unique<Ctrl>();
    ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, size.cx, size.cy),
                             CWnd::FromHandle(host), id));
    ctrl->NewFromTemplate();
    ctrl->SetFocus();
  }
  void TearDown() override {
    ctrl.reset();
    KesuResetWindowSystem();
  }
  std::string Text() {
    CString t;
    ctrl->GetWindowText(t);
    return std::string(t);
  }
  std::string Rtf() {
    CRtfBlockBuffer b;
    ctrl->StreamOut(b, FALSE);
    return std::string(b.GetBlock(0));
  }
  std::pair<long, long> Sel() {
    long s = 0;
    long e = 0;
    ctrl->GetSel(s, e);
    return {s, e};
  }
  CHARFORMAT2 CharAt(long pos) {
    ctrl->SetSel(pos, pos + 1);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    ctrl->SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
  }

  HWND host = nullptr;
  std::unique_ptr<Ctrl> ctrl;
};
