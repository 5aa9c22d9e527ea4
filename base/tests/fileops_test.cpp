#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kesupath.h"
#include "texttools.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder, named in Windows form for the functions under test.
class FileOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "fileops-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The Windows form of a path below the folder ("a\\b").
  CString Win(const std::string& rel) const {
    return CString(KesuToWindowsPath(root_.c_str())) + (rel.empty() ? "" : "\\" + rel).c_str();
  }
  void Write(const std::string& rel) const { std::ofstream(root_ + "/" + rel) << "x"; }

  std::string root_;
};

TEST(PathParts, NameAndFolder) {
  const std::string longName(300, 'n');
  struct Case {
    std::string path, name, dir;
  } cases[] = {
      {"C:\\a\\b\\file.txt", "file.txt", "C:\\a\\b\\"},
      {"file", "file", ""},
      {"C:file.txt", "file.txt", "C:"},
      {"\\\\server\\share\\x.y.z", "x.y.z", "\\\\server\\share\\"},
      {"C:\\a/b.c", "b.c", "C:\\a/"},
      {"C:\\dir\\", "", "C:\\dir\\"},
      {"", "", ""},
      // No part is cut, however long.
      {"C:\\" + longName + "\\" + longName + ".txt", longName + ".txt", "C:\\" + longName + "\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileNameOfPath(c.path.c_str()), c.name.c_str()) << c.path;
    EXPECT_EQ(GetDirOfPath(c.path.c_str()), c.dir.c_str()) << c.path;
  }
}

TEST_F(FileOpsTest, FileExistsOnlyForReadableFiles) {
  Write("Data.txt");
  fs::create_directory(root_ + "/folder");
  EXPECT_TRUE(FileExists(Win("Data.txt")));
  EXPECT_TRUE(FileExists(Win("data.TXT")));  // names differ in case between places
  EXPECT_FALSE(FileExists(Win("missing.txt")));
  EXPECT_FALSE(FileExists(Win("folder")));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FileOpsTest, CreateDirectoryPath) {
  EXPECT_TRUE(CreateDirectoryPath("Q:\\"));  // a drive root, never touched
  EXPECT_TRUE(CreateDirectoryPath(Win("")));  // exists already
  EXPECT_TRUE(CreateDirectoryPath(Win("one")));
  EXPECT_TRUE(fs::is_directory(root_ + "/one"));
  EXPECT_TRUE(CreateDirectoryPath(Win("a\\b\\c")));
  EXPECT_TRUE(fs::is_directory(root_ + "/a/b/c"));
  EXPECT_TRUE(CreateDirectoryPath(Win("a\\b\\c")));  // again: it exists

  // A file where the folder should be is no folder.
  Write("plain");
  EXPECT_FALSE(CreateDirectoryPath(Win("plain")));
  EXPECT_FALSE(CreateDirectoryPath(Win("plain\\sub\\deeper")));
  EXPECT_FALSE(CreateDirectoryPath(""));
}

}  // namespace
