#include "kesupath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "testdirs.h"

namespace {

TEST(KesuPath, SeparatorsAndDrives) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"C:\\", "/"},
      {"c:/", "/"},
      {"D:", "/"},
      {"\\nonexistent-kesu\\A\\b.txt", "/nonexistent-kesu/A/b.txt"},
      {"C:\\nonexistent-kesu\\\\x\\", "/nonexistent-kesu/x/"},
      {"rel\\Sub/name.Dat", "rel/Sub/name.Dat"},
      {"..\\up", "../up"},
  };
  for (const Case& c : cases) EXPECT_EQ(KesuToNativePath(c.in), c.out) << c.in;
  EXPECT_EQ(KesuToNativePath(nullptr), "");
}

TEST(KesuPath, ExactNameWinsOverCaseFolding) {
  TempTree t;
  t.File("Data/Wall.xml", "upper");
  t.File("Data/wall.xml", "lower");
  EXPECT_EQ(KesuToNativePath(t.Win("Data\\wall.xml").c_str()), t.Path("Data/wall.xml"));
  EXPECT_EQ(KesuToNativePath(t.Win("Data\\Wall.xml").c_str()), t.Path("Data/Wall.xml"));
  // Neither spelling exists: the smaller name is taken, whatever the listing order.
  EXPECT_EQ(KesuToNativePath(t.Win("DATA\\WALL.XML").c_str()), t.Path("Data/Wall.xml"));
}

TEST(KesuPath, ComponentsMatchedWithoutRegardToCase) {
  TempTree t;
  t.File("Programm/Vorlagen/Stuetze.TPL", "x");
  EXPECT_EQ(KesuToNativePath(t.Win("programm\\VORLAGEN\\stuetze.tpl").c_str()),
            t.Path("Programm/Vorlagen/Stuetze.TPL"));
  // A file about to be created keeps its name; the folders above it are found.
  EXPECT_EQ(KesuToNativePath(t.Win("PROGRAMM\\vorlagen\\New.Tpl").c_str()),
            t.Path("Programm/Vorlagen/New.Tpl"));
  // Below a component that matches nothing everything stays as given.
  EXPECT_EQ(KesuToNativePath(t.Win("programm\\Missing\\vorlagen").c_str()),
            t.Path("Programm/Missing/vorlagen"));
  EXPECT_EQ(KesuToNativePath(t.Win("programm\\vorlagen\\").c_str()), t.Path("Programm/Vorlagen/"));
}

TEST(KesuPath, RelativeNamesResolveAgainstCurrentFolder) {
  TempTree t;
  t.File("Sub/File.TXT");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(t.Root().c_str()), 0);
  EXPECT_EQ(KesuToNativePath("sub\\file.txt"), "Sub/File.TXT");
  EXPECT_EQ(KesuToNativePath(".\\SUB\\file.txt"), "./Sub/File.TXT");
  ASSERT_EQ(chdir(old), 0);
}

TEST(KesuPath, WindowsForm) {
  EXPECT_EQ(KesuToWindowsPath("/a/b.txt"), "C:\\a\\b.txt");
  EXPECT_EQ(KesuToWindowsPath("/"), "C:\\");
  EXPECT_EQ(KesuToWindowsPath("rel/x"), "rel\\x");
  EXPECT_EQ(KesuToWindowsPath(""), "");
  EXPECT_EQ(KesuToWindowsPath(nullptr), "");
  EXPECT_EQ(KesuToNativePath(KesuToWindowsPath("/nonexistent-kesu/q").c_str()), "/nonexistent-kesu/q");
}

}  // namespace
