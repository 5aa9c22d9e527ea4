// The program runner on an X server of the test's own: a started program's
// windows are those the display shows for its process; the runner counts it
// ready once one shows, and closes it when the runner goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ExecProg.h"
#include "kesudisplay.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "winhost.h"
// Xlib last: its macros (Bool, None, Status) would clash with the headers above.
#include "XvfbServer.h"

namespace {

class ExecProgOnDisplay : public testing::Test {
 protected:
  void SetUp() override {
    if (!kesuxtest::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (./kesu.sh deps installs it)";
    server_ = std::make_unique<kesuxtest::XvfbServer>();
    ASSERT_TRUE(server_->Running()) << "Xvfb did not start";
    std::string error;
    ASSERT_TRUE(KesuOpenDisplay(server_->Name().c_str(), &error)) << error;
    display_ = std::make_unique<kesutest::ScopedEnv>("DISPLAY", server_->Name());
  }
  void TearDown() override {
    KesuCloseDisplay();
    KesuResetWindowSystem();
  }
  std::string Program(const std::string& title, const std::string& marker) const {
    return std::string(KESU_XWINDOW_PROGRAM) + " \"" + title + "\" \"" + marker + "\"";
  }

  std::unique_ptr<kesuxtest::XvfbServer> server_;
  std::unique_ptr<kesutest::ScopedEnv> display_;
  kesutest::TempTree tree_;
};

TEST_F(ExecProgOnDisplay, AProgramIsReadyWithItsWindowAndClosedWithTheRunner) {
  KesuScriptedMessageBoxes boxes;
  const std::string marker = tree_.Path("closed");
  {
    CExecProg runner(Program("Programm", marker).c_str(), FALSE, 50);
    ASSERT_TRUE(runner.Run());
    EXPECT_TRUE(runner.HasLiveWindow());
    CArray<HWND, HWND> windows;
    runner.GetWindows(windows);
    ASSERT_GT(windows.GetSize(), 0);
    char title[64] = {};
    GetWindowTextA(windows[0], title, sizeof title);
    EXPECT_STREQ("Programm", title);
    RECT r{};
    GetWindowRect(windows[0], &r);
    EXPECT_EQ(240, r.right - r.left);
    EXPECT_EQ(120, r.bottom - r.top);
    EXPECT_EQ(nullptr, GetParent(windows[0]));
    // The program shows its window itself; its stand-in here is never shown.
    EXPECT_FALSE(IsWindowVisible(windows[0]));
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
  // The runner went: the program was asked to close its window, and did.
  std::string text;
  EXPECT_TRUE(kesuxtest::WaitFor([&] {
    std::ifstream in(marker);
    std::getline(in, text);
    return text == "closed";
  })) << text;
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Only the started program's own windows count: a program without a window
// is followed to its end while another program's window is shown.
TEST_F(ExecProgOnDisplay, AnotherProgramsWindowIsNotTheStartedOnes) {
  KesuScriptedMessageBoxes boxes;
  const std::string marker = tree_.Path("closed");
  CExecProg shown(Program("Anderes", marker).c_str(), FALSE, 50);
  ASSERT_TRUE(shown.Run());
  ASSERT_TRUE(shown.HasLiveWindow());
  const std::string ran = tree_.Path("ran");
  CExecProg windowless(("sh -c \"echo x > '" + ran + "'\"").c_str(), TRUE, 50);
  ASSERT_TRUE(windowless.Run());
  EXPECT_TRUE(std::filesystem::exists(ran));
  EXPECT_FALSE(windowless.HasLiveWindow());
  CArray<HWND, HWND> windows;
  windowless.GetWindows(windows);
  EXPECT_EQ(0, windows.GetSize());
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
