#include "ExecProg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SystemTestTree.h"
#include "msgbox.h"
#include "winhost.h"
#include "winsystem.h"

namespace {

TEST(ExecProg, RunProgramAndWaitReturnsTheExitCode) {
  KesuScriptedMessageBoxes boxes;
  struct Case {
    std::string commandLine;
    DWORD exitCode;
  };
  // An argument of 1000 characters: the command line is far longer than the
  // 260 bytes a fixed buffer would hold, and arrives whole.
  const std::string longArg(1000, 'a');
  const Case cases[] = {
      {"sh -c \"exit 3\"", 3},
      {"sh -c \"exit 0\"", 0},
      {"sh -c \"exit $(( ${#1} % 256 ))\" x " + longArg, 1000 % 256},
  };
  for (const Case& c : cases) EXPECT_EQ(c.exitCode, RunProgramAndWait(c.commandLine.c_str(), SW_SHOWNORMAL));
  EXPECT_TRUE(boxes.Boxes().empty());
}

// The box holds the system's text for the error, nothing else.
TEST(ExecProg, AProgramThatCannotStartIsReportedInTheErrorBox) {
  KesuScriptedMessageBoxes boxes;
  const char* const commandLines[] = {"no-such-program-kesu.exe /x", "", nullptr};
  for (const char* commandLine : commandLines) {
    boxes.Clear();
    EXPECT_EQ(0u, RunProgramAndWait(commandLine, SW_SHOWNORMAL));
    EXPECT_FALSE(StartProgram(commandLine, SW_SHOWNORMAL));
    ASSERT_EQ(2u, boxes.Boxes().size());
    for (const KesuMessageBox& box : boxes.Boxes()) {
      EXPECT_EQ("Error", box.caption);
      EXPECT_FALSE(box.text.empty());
      if (commandLine != nullptr && *commandLine != '\0') {
        EXPECT_EQ("Das System kann die angegebene Datei nicht finden.\r\n", box.text);
      }
      EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), box.type & MB_ICONMASK);
      EXPECT_EQ(nullptr, box.owner);
    }
  }
}

TEST(ExecProg, StartProgramReportsASuccessfulStart) {
  KesuScriptedMessageBoxes boxes;
  EXPECT_TRUE(StartProgram("sh -c \"exit 0\"", SW_SHOWNORMAL));
  EXPECT_TRUE(boxes.Boxes().empty());
}

class CountingRunner : public CExecProg {
 public:
  using CExecProg::CExecProg;
  void OnWaitTimeout() override { ++timeouts; }
  void OnFinished() override { ++finished; }
  int timeouts = 0;
  int finished = 0;
};

TEST(ExecProg, RunnerStartsFollowsAndReportsTheEnd) {
  KesuScriptedMessageBoxes boxes;
  systest::TestTree tree;
  const std::string marker = tree.Path("ran");
  struct Case {
    BOOL wait;
    int finished;
  };
  for (const Case& c : {Case{TRUE, 1}, Case{FALSE, 0}}) {
    CountingRunner runner(("sh -c \"echo x > '" + marker + "'\"").c_str(), c.wait, 50);
    EXPECT_TRUE(runner.Run());
    EXPECT_EQ(c.finished, runner.finished);
    EXPECT_NE(0u, runner.m_dwThreadId);
    EXPECT_FALSE(runner.HasLiveWindow());
    CArray<HWND, HWND> windows;
    runner.GetWindows(windows);
    EXPECT_EQ(0, windows.GetSize());
    // The program has ended by the time Run returns (it shows no window).
    EXPECT_TRUE(tree.Exists("ran"));
    std::filesystem::remove(marker);
  }
  EXPECT_TRUE(boxes.Boxes().empty());

  CountingRunner missing("no-such-program-kesu.exe", TRUE, 50);
  EXPECT_FALSE(missing.Run());
  EXPECT_EQ(0, missing.finished);
  EXPECT_EQ(1u, boxes.Boxes().size());
}

LRESULT CALLBACK CountClose(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    ++*reinterpret_cast<int*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(ExecProg, ARunnerWithoutWaitClosesTheProgramsWindowsWhenItGoes) {
  KesuResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = CountClose;
  wc.lpszClassName = "KesuExecProgWindow";
  RegisterClassA(&wc);
  struct Case {
    BOOL wait;
    int closes;  // WM_CLOSE received by the live window
  };
  for (const Case& c : {Case{FALSE, 1}, Case{TRUE, 0}}) {
    int closes = 0;
    HWND live = CreateWindowExA(0, "KesuExecProgWindow", "Programm", WS_POPUP, 0, 0, 40, 20, nullptr, nullptr,
                                nullptr, nullptr);
    HWND gone = CreateWindowExA(0, "KesuExecProgWindow", "weg", WS_POPUP, 0, 0, 40, 20, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(nullptr, live);
    ASSERT_NE(nullptr, gone);
    SetWindowLongPtrA(live, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&closes));
    DestroyWindow(gone);
    {
      CExecProg runner("sh -c \"exit 0\"", c.wait, 50);
      runner.m_windows.Add(gone);  // a window that no longer exists is left alone
      runner.m_windows.Add(live);
    }
    EXPECT_EQ(c.closes, closes) << "wait " << c.wait;
    DestroyWindow(live);
  }
  KesuResetWindowSystem();
}

// The runner counts the program as ready only for a seen window that still
// exists, has no parent, has a title and covers some area.
TEST(ExecProg, HasLiveWindowNeedsAnExistingTitledTopLevelWindowWithArea) {
  KesuResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "KesuExecProgLive";
  RegisterClassA(&wc);
  auto make = [](const char* title, DWORD style, int width, int height, HWND parent) {
    return CreateWindowExA(0, "KesuExecProgLive", title, style, 0, 0, width, height, parent, nullptr, nullptr,
                           nullptr);
  };
  HWND top = make("Programm", WS_OVERLAPPEDWINDOW, 200, 100, nullptr);
  ASSERT_NE(nullptr, top);
  HWND child = make("Kind", WS_CHILD | WS_VISIBLE, 50, 20, top);
  HWND untitled = make("", WS_OVERLAPPEDWINDOW, 200, 100, nullptr);
  HWND flat = make("Flach", WS_OVERLAPPEDWINDOW, 200, 0, nullptr);
  HWND gone = make("Weg", WS_OVERLAPPEDWINDOW, 200, 100, nullptr);
  HWND live = make("Bereit", WS_OVERLAPPEDWINDOW, 200, 100, nullptr);
  DestroyWindow(gone);

  struct Case {
    std::vector<HWND> windows;
    BOOL ready;
  };
  const Case cases[] = {
      {{}, FALSE},
      {{child, untitled, flat, gone}, FALSE},
      {{child, untitled, flat, gone, live}, TRUE},
      {{live, live}, TRUE},  // a window seen in two rounds is listed twice
  };
  for (const Case& c : cases) {
    CExecProg runner("sh -c \"exit 0\"", TRUE, 50);
    for (HWND window : c.windows) runner.m_windows.Add(window);
    EXPECT_EQ(c.ready, runner.HasLiveWindow()) << c.windows.size() << " windows";
  }
  KesuResetWindowSystem();
}

}  // namespace
