// Driving the module as the host does: the module library loaded by name, a
// host window, the dialogs made and fed through interfaceFunc, and the
// dialogs' windows read and clicked as the user sees them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InterfaceDoc.h"
#include "ModuleTest.h"
#include "VAVIR.h"
#include "afxwin.h"
#include "commctrl.h"
#include "msgbox.h"
#include "winhost.h"
#include "winuser.h"

namespace hostflow {

namespace fs = std::filesystem;
using kesu_module_test::Call;
using kesu_module_test::Interface;

constexpr int kTab = 21001;
constexpr int kPageFrame = 21015;
constexpr int kPreviewTab = 21342;
constexpr int kResultsTree = 53034;

// The help names the module sent, in order.
inline std::vector<std::string>& Tips() {
  static std::vector<std::string> tips;
  return tips;
}
inline void RecordTip(const char* name) { Tips().push_back(name); }

// The window behind an interface id of type "CWnd*"; null once the id is
// withdrawn.
inline HWND WindowOf(int id) {
  CWnd* window = KesuInterfaceObject<CWnd*>(id);
  return window != nullptr ? window->GetSafeHwnd() : nullptr;
}

inline int CurrentTab(HWND dialog, int tabId = kTab) {
  return static_cast<int>(SendMessageA(GetDlgItem(dialog, tabId), TCM_GETCURSEL, 0, 0));
}

inline std::string TabText(HWND dialog, int index, int tabId = kTab) {
  char text[128] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(GetDlgItem(dialog, tabId), TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return text;
}

// Clicks the header of a tab.
inline void ClickTab(HWND dialog, int index, int tabId = kTab) {
  HWND tab = GetDlgItem(dialog, tabId);
  RECT r{};
  SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  KesuClick(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The child dialog (page) of `dialog` that holds control `id`.
inline HWND PageWith(HWND dialog, int id) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgItem(child, id) != nullptr) return child;
  }
  return nullptr;
}

inline RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A host window, a temporary folder, the help recorder and the message
// boxes; the dialogs made are destroyed at the end.
class HostFlowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Interface(); }

  void SetUp() override {
    ASSERT_NE(nullptr, Interface()) << "the module library or its export is missing";
    dir_ = fs::temp_directory_path() /
           ("kesu-hostflow-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1300, 700), nullptr, 0);
    hostId_ = KesuInterfaceId<CWnd*>(&host_);
    Tips().clear();
    tipId_ = KesuInterfaceId(&RecordTip);
    ASSERT_EQ(1, Call("RegisterShowRtfTip", {{0, "TYPE_SHOWRTFTIP", tipId_}}));
  }

  void TearDown() override {
    Call("RegisterShowRtfTip", {{0, "TYPE_SHOWRTFTIP", 0}});
    CHandleTable::Remove(tipId_);
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    CHandleTable::Remove(hostId_);
    for (int doc : docs_) VAVIR_CloseDoc(doc);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A copy of an example position in the test's folder, opened. Hill-side
  // layers without the wall's thickness at their bottom get the wall's, so
  // that the example passes the input check.
  int Example(const char* variant, const std::string& name = "") {
    const fs::path source = fs::path(KESU_DATA_DIR) / "examples" / (std::string("KESU_") + variant + ".csx");
    const fs::path copy = dir_ / (name.empty() ? source.filename().string() : name);
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    const int doc = Open(copy);
    const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
    const double wall = VAVIR_GetDouble(VAVIR_FindFirstChild(input, "geom"), "wand_dwu");
    const int bowa = VAVIR_FindFirstChild(input, "bowa");
    for (int layer = VAVIR_FindFirstChild(bowa, "bowagruppe"); layer; layer = VAVIR_FindNextChild(layer, "bowagruppe")) {
      if (VAVIR_GetDouble(layer, "wdu") <= 0) VAVIR_SetDouble(layer, "wdu", wall);
    }
    return doc;
  }

  int Open(const fs::path& path) {
    const int doc = VAVIR_OpenDoc(path.c_str());
    docs_.push_back(doc);
    return doc;
  }

  int CreateMain() { return Call("CreateInputDlg", {{0, "CWnd*", hostId_}}); }
  int CreatePreview(int mainId) {
    return Call("CreatePreviewDlg", {{0, "CWnd*", hostId_}, {1, "CWnd*", mainId}, {2, "BOOL", 1}});
  }
  int SetData(int mainId, int doc) { return Call("SetData", {{0, "CWnd*", mainId}, {1, "int", doc}}); }
  int GetData(int mainId, int doc) { return Call("GetData", {{0, "CWnd*", mainId}, {1, "int", doc}}); }

  // Main dialog and preview on a document, as the host opens a position.
  struct Dialogs {
    int main = 0;
    int preview = 0;
  };
  Dialogs OpenDialogs(int doc) {
    Dialogs d;
    d.main = CreateMain();
    d.preview = CreatePreview(d.main);
    EXPECT_NE(0, d.main);
    EXPECT_NE(0, d.preview);
    // The host places the preview below the main dialog.
    ::SetWindowPos(WindowOf(d.preview), nullptr, 0, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(1, SetData(d.main, doc));
    return d;
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const KesuMessageBox& box : boxes_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  fs::path dir_;
  CWnd host_;
  int hostId_ = 0;
  int tipId_ = 0;
  std::vector<int> docs_;
  KesuScriptedMessageBoxes boxes_;
};

}  // namespace hostflow
