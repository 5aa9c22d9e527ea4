// What the dialog-framework tests share: where pictures go, a top-level
// window that owns the dialogs under test, and reading controls as the user
// sees them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxwin.h"
#include "kesugdi.h"
#include "winhost.h"
#include "winres.h"

namespace dlgtest {

// Where the pictures go: $KESU_TEST_OUTPUT, else the temporary folder.
inline std::string PicturePath(const char* name) {
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  const std::filesystem::path folder =
      dir != nullptr && *dir != 0 ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

inline bool Render(HWND hwnd, const char* name) { return KesuRenderWindowToPng(hwnd, PicturePath(name).c_str()); }

inline std::string ItemText(HWND dialog, int id) {
  char text[2048] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

inline bool ItemVisible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }

// A visible top-level window of the class library, as the host's window
// that the module's dialogs live in.
class HostWindow {
 public:
  explicit HostWindow(int width = 800, int height = 600) {
    window_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
  }
  ~HostWindow() {
    if (::IsWindow(window_.GetSafeHwnd())) window_.DestroyWindow();
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  CWnd* Wnd() { return &window_; }
  HWND Hwnd() const { return window_.GetSafeHwnd(); }

 private:
  CWnd window_;
};

// Loads a test's own dialog templates once; a failure shows in the test.
inline bool LoadTemplates(const char* name, const char* text) {
  std::vector<std::string> errors;
  return KesuLoadResourceText(name, text, &errors) && errors.empty();
}

}  // namespace dlgtest
