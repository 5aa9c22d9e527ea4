// The project folder of the settings: the stored folder, the machine-wide
// value, the picker and the user's documents folder, in that order.
#include <gtest/gtest.h>

#include <string>

#include "RegSettings.h"
#include "Registry.h"
#include "kesutest/TempTree.h"

namespace {

constexpr const char* kUserKey = "software\\ZUX\\RarovADE";

// A registry store, a program root and a home folder of the test's own; no
// picker unless the test installs one.
class ProjectDirTest : public ::testing::Test {
 protected:
  ProjectDirTest()
      : registry_("KESU_REGISTRY", tree_.Path("registry")),
        root_("KESU_ROOT", tree_.Path("root")),
        home_("HOME", tree_.Path("home")),
        data_("XDG_DATA_HOME", tree_.Path("xdg")) {
    tree_.Dir("root");
    tree_.Dir("home/Documents");
    picker_ = g_pfnPickProjectFolder;
    g_pfnPickProjectFolder = nullptr;
    asked_ = 0;
  }
  ~ProjectDirTest() override { g_pfnPickProjectFolder = picker_; }

  static void PutMachineProjectDir(const std::string& folder) {
    CRegistry reg;
    ASSERT_TRUE(reg.Connect(HKEY_LOCAL_MACHINE));
    ASSERT_TRUE(reg.CreateKey(kUserKey));
    ASSERT_TRUE(reg.SetString("ProjectDir", folder.c_str()));
  }

  // What the installed test picker was asked and answers.
  static inline int asked_ = 0;
  static inline std::string title_;
  static inline std::string answer_;  // empty: cancel
  static BOOL Picker(LPCSTR title, CString* folder) {
    ++asked_;
    title_ = title;
    if (answer_.empty()) return FALSE;
    *folder = answer_.c_str();
    return TRUE;
  }

  kesutest::TempTree tree_;
  kesutest::ScopedEnv registry_;
  kesutest::ScopedEnv root_;
  kesutest::ScopedEnv home_;
  kesutest::ScopedEnv data_;
  ProjectFolderPickerProc picker_;
};

TEST_F(ProjectDirTest, WhereTheProjectFolderComesFrom) {
  tree_.Dir("stored");
  tree_.Dir("machine");
  tree_.Dir("chosen");
  struct Case {
    const char* name;
    std::string projectDir;  // the member before the call
    std::string machine;     // the HKEY_LOCAL_MACHINE value; empty: none
    bool withPicker;
    std::string answer;  // empty: the picker is cancelled
    std::string expected;
    int asked;
  } cases[] = {
      {"stored folder", tree_.Win("stored"), tree_.Win("machine"), true, tree_.Win("chosen"), tree_.Win("stored"), 0},
      {"machine value", tree_.Win("gone"), tree_.Win("machine"), true, tree_.Win("chosen"), tree_.Win("machine"), 0},
      {"empty member", "", tree_.Win("machine"), true, tree_.Win("chosen"), tree_.Win("machine"), 0},
      {"picker answered", tree_.Win("gone"), "", true, tree_.Win("chosen"), tree_.Win("chosen"), 1},
      {"machine value gone", tree_.Win("gone"), tree_.Win("gone2"), true, tree_.Win("chosen"), tree_.Win("chosen"), 1},
      {"picker cancelled", tree_.Win("gone"), "", true, "", tree_.Win("home/Documents"), 1},
      {"no picker", tree_.Win("gone"), "", false, tree_.Win("chosen"), tree_.Win("home/Documents"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CRegistry reg;
      ASSERT_TRUE(reg.Connect(HKEY_LOCAL_MACHINE));
      if (reg.OpenKey(kUserKey)) reg.DeleteValue("ProjectDir");
    }
    if (!c.machine.empty()) PutMachineProjectDir(c.machine);
    CRegSettings settings;
    settings.ProjectDir = c.projectDir.c_str();
    asked_ = 0;
    answer_ = c.answer;
    g_pfnPickProjectFolder = c.withPicker ? &ProjectDirTest::Picker : nullptr;
    EXPECT_EQ(std::string(settings.GetProjectDir()), c.expected);
    EXPECT_EQ(std::string(settings.ProjectDir), c.expected);
    EXPECT_EQ(asked_, c.asked);
    if (c.asked) {
      EXPECT_EQ(title_, "Wählen Sie bitte das Verzeichnis, unter dem Ihre Projekte abgelegt werden sollen");
    }
  }
}

}  // namespace
