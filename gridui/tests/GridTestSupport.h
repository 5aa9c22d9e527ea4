// What the grid tests share: an owner window that records the grid's
// notifications, a fixture that leaves a clean window system behind, and
// where pictures go.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GridCtrl.h"
#include "kesugdi.h"
#include "winhost.h"

namespace gridtest {

// One notification as the owner received it.
struct Note {
  int code;
  UINT_PTR id;
  HWND from;
  int row = -1;
  int col = -1;
  CCellRange range;
};

// A top-level window that records WM_NOTIFY from its grids; `answer` may
// fill a display request or return a result.
class NoteWnd : public CWnd {
 public:
  std::vector<Note> notes;
  std::function<LRESULT(NMHDR*)> answer;

  BOOL CreateTop(int width, int height) {
    return CreateEx(0, AfxRegisterWndClass(0), "Grid owner", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                    nullptr);
  }
  int Count(int code) const {
    int n = 0;
    for (const Note& note : notes)
      if (note.code == code) ++n;
    return n;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      Note note{static_cast<int>(hdr->code), hdr->idFrom, hdr->hwndFrom, -1, -1, CCellRange()};
      if (note.code == GVN_ODCACHEHINT) {
        note.range = reinterpret_cast<GV_CACHEHINT*>(lParam)->range;
      } else if (note.code == GVN_GETDISPINFO) {
        note.row = reinterpret_cast<GV_DISPINFO*>(lParam)->item.row;
        note.col = reinterpret_cast<GV_DISPINFO*>(lParam)->item.col;
      } else {
        note.row = reinterpret_cast<NM_GRIDVIEW*>(lParam)->iRow;
        note.col = reinterpret_cast<NM_GRIDVIEW*>(lParam)->iColumn;
      }
      notes.push_back(note);
      return answer ? answer(hdr) : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override { KesuResetWindowSystem(); }
  void TearDown() override {
    CGridCtrl::KesuFailStorageGrowth(0);
    KesuResetWindowSystem();
  }
};

// Where the pictures go: $KESU_TEST_OUTPUT, else the temporary folder.
inline std::string PicturePath(const char* name) {
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

}  // namespace gridtest
