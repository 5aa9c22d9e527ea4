// What the tests of the editor page's dialogs share: the page embedded in
// the printout-variables page with the document editor on, and a user's
// hands on its toolbars and on dialog controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageDriver.h"
#include "RegSettings.h"
#include "kesutest/TempTree.h"
#include "oRIXSubData.h"

namespace pagetest {

class EditorPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.Dir("registry");
    theRegSettings.SetInt("", "boRIX", 1);
    host_ = std::make_unique<PageHost>(&data_, 900, 420);
    Editor().SetFocus();
  }
  void TearDown() override {
    host_.reset();
    theRegSettings.SetInt("", "boRIX", 0);
  }

  CoRIXSubDlg& Page() { return host_->page.m_editor; }
  CoRIXRichEditCtrl& Editor() { return Page().editor; }
  std::string Text() {
    CString text;
    Editor().GetWindowText(text);
    return std::string(text);
  }
  void Press(UINT key, UINT modifiers = 0) {
    Editor().SetFocus();
    KesuKeyPress(key, modifiers);
    KesuPumpMessages();
  }
  // Clicks the button of the command on whichever toolbar has it.
  void ClickButton(UINT id) {
    for (CToolBar* bar : {static_cast<CToolBar*>(&Page().firstToolBar), static_cast<CToolBar*>(&Page().secondToolBar)}) {
      const int index = bar->CommandToIndex(id);
      if (index < 0) continue;
      CRect rect;
      bar->GetItemRect(index, &rect);
      KesuClick(bar->m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
      KesuPumpMessages();
      return;
    }
    ADD_FAILURE() << "no button " << id;
  }
  static std::string Caption(HWND dlg) {
    char text[128] = {};
    ::GetWindowTextA(dlg, text, sizeof text);
    return text;
  }
  static std::string ItemText(HWND dlg, int id) {
    char text[512] = {};
    ::GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
  }
  static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
  // Clicks into the edit, selects its text and types over it.
  static void Type(HWND dlg, int id, const char* text) {
    const HWND edit = ::GetDlgItem(dlg, id);
    KesuClick(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    KesuTypeText(text);
  }

  kesutest::TempTree tree_;
  kesutest::ScopedEnv registry_{"KESU_REGISTRY", tree_.Path("registry")};
  RecordingData data_;
  std::unique_ptr<PageHost> host_;
};

}  // namespace pagetest
