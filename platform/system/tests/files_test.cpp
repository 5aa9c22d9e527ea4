#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testdirs.h"
#include "winfiles.h"

namespace {

std::vector<std::string> Listing(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA(pattern.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(d.cFileName);
  } while (FindNextFileA(h, &d));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  return names;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.File("Proj/Wall A.CSX", "12345");
    t.File("Proj/wall_b.csx", "");
    t.File("Proj/Notes.txt", "n");
    t.File("Proj/README", "r");
    t.Dir("Proj/Sub.Dir");
  }
  TempTree t;
};

TEST_F(FilesTest, FindMatchesWildcardsWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"proj\\*.csx", {"Wall A.CSX", "wall_b.csx"}},
      {"PROJ\\WALL?*.CSX", {"Wall A.CSX", "wall_b.csx"}},
      {"proj\\*.*", {".", "..", "Notes.txt", "README", "Sub.Dir", "Wall A.CSX", "wall_b.csx"}},
      {"proj\\*", {".", "..", "Notes.txt", "README", "Sub.Dir", "Wall A.CSX", "wall_b.csx"}},
      {"proj\\*.", {".", "..", "README"}},
      {"proj\\readme.*", {"README"}},
      {"proj\\notes.txt", {"Notes.txt"}},
      {"proj\\?otes.tx", {}},
      {"proj\\*.pi", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Listing(t.Win(c.pattern)), c.names) << c.pattern;
  }
}

TEST_F(FilesTest, FindReportsAttributesSizesAndTimes) {
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA(t.Win("proj\\wall a.csx").c_str(), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(d.cFileName, "Wall A.CSX");
  EXPECT_EQ(d.nFileSizeLow, 5u);
  EXPECT_EQ(d.nFileSizeHigh, 0u);
  EXPECT_EQ(d.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  const ULONGLONG written = (static_cast<ULONGLONG>(d.ftLastWriteTime.dwHighDateTime) << 32) | d.ftLastWriteTime.dwLowDateTime;
  EXPECT_GT(written, 116444736000000000ULL);  // after 1970
  FindClose(h);
  h = FindFirstFileA(t.Win("proj\\sub.dir").c_str(), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(d.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
}

TEST_F(FilesTest, FindFailuresAndBadHandles) {
  WIN32_FIND_DATAA d;
  EXPECT_EQ(FindFirstFileA(t.Win("proj\\*.xyz").c_str(), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA(t.Win("missing\\*.*").c_str(), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA(nullptr, &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFileA("", &d), INVALID_HANDLE_VALUE);
  int dummy = 0;
  EXPECT_FALSE(FindNextFileA(&dummy, &d));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FindClose(&dummy));
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
  HANDLE h = FindFirstFileA(t.Win("proj\\*.csx").c_str(), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));  // closed handles are stale
}

TEST_F(FilesTest, AttributesAndReadOnly) {
  EXPECT_EQ(GetFileAttributesA(t.Win("PROJ").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA(t.Win("proj\\missing.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA(t.Win("nope\\missing.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  const std::string notes = t.Win("proj\\NOTES.TXT");
  ASSERT_TRUE(SetFileAttributesA(notes.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(notes.c_str()), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_FALSE(DeleteFileA(notes.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(CopyFileA(t.Win("proj\\readme").c_str(), notes.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(t.Read("Proj/Notes.txt"), "n");
  ASSERT_TRUE(SetFileAttributesA(notes.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA(notes.c_str()), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_TRUE(DeleteFileA(notes.c_str()));
  EXPECT_FALSE(DeleteFileA(notes.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, CopyMoveDelete) {
  const std::string a = t.Win("proj\\wall a.csx");
  const std::string copy = t.Win("proj\\Copy.csx");
  ASSERT_TRUE(CopyFileA(a.c_str(), copy.c_str(), TRUE));
  EXPECT_EQ(t.Read("Proj/Copy.csx"), "12345");
  EXPECT_FALSE(CopyFileA(a.c_str(), copy.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  t.File("Proj/Copy.csx", "old");
  EXPECT_TRUE(CopyFileA(a.c_str(), t.Win("proj\\COPY.CSX").c_str(), FALSE));  // the existing file, any case
  EXPECT_EQ(t.Read("Proj/Copy.csx"), "12345");
  EXPECT_FALSE(CopyFileA(t.Win("proj\\none").c_str(), copy.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileA(a.c_str(), t.Win("nofolder\\x").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  EXPECT_FALSE(MoveFileA(copy.c_str(), t.Win("proj\\notes.TXT").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(MoveFileA(copy.c_str(), t.Win("proj\\sub.dir\\Moved.csx").c_str()));
  EXPECT_EQ(t.Read("Proj/Sub.Dir/Moved.csx"), "12345");
  // A change of case only is a rename.
  ASSERT_TRUE(MoveFileA(t.Win("proj\\sub.dir\\moved.csx").c_str(), t.Win("proj\\sub.dir\\MOVED.csx").c_str()));
  EXPECT_EQ(t.Read("Proj/Sub.Dir/MOVED.csx"), "12345");
  EXPECT_FALSE(std::filesystem::exists(t.Path("Proj/Sub.Dir/Moved.csx")));
  EXPECT_FALSE(MoveFileA(t.Win("proj\\gone").c_str(), t.Win("proj\\x").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileA(t.Win("proj\\sub.dir").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeleteFileA(nullptr));
}

TEST_F(FilesTest, Directories) {
  EXPECT_TRUE(CreateDirectoryA(t.Win("New").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(t.Win("NEW").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryA(t.Win("a\\b\\c").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(RemoveDirectoryA(t.Win("proj").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectoryA(t.Win("proj\\notes.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_TRUE(RemoveDirectoryA(t.Win("new").c_str()));
  EXPECT_FALSE(RemoveDirectoryA(t.Win("new").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(_mkdir(t.Win("Made").c_str()), 0);
  EXPECT_EQ(_mkdir(t.Win("made").c_str()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(_mkdir(t.Win("x\\y").c_str()), -1);
  EXPECT_EQ(errno, ENOENT);
}

// The checks of a folder nobody may enter; a list of what went wrong.
std::string CheckLockedFolder(const TempTree& t) {
  std::string wrong;
  auto expect = [&](bool ok, const char* what) {
    if (!ok) wrong += std::string(what) + "; ";
  };
  WIN32_FIND_DATAA d;
  expect(FindFirstFileA(t.Win("locked\\*.*").c_str(), &d) == INVALID_HANDLE_VALUE, "search opened");
  expect(GetLastError() == ERROR_ACCESS_DENIED, "search error");
  expect(!CreateDirectoryA(t.Win("Locked\\new").c_str(), nullptr), "folder created");
  expect(GetLastError() == ERROR_ACCESS_DENIED, "create error");
  expect(!DeleteFileA(t.Win("Locked\\inner.txt").c_str()), "file deleted");
  expect(!CopyFileA(t.Win("Locked\\inner.txt").c_str(), t.Win("copy.txt").c_str(), FALSE), "file copied");
  expect(GetFileAttributesA(t.Win("Locked\\inner.txt").c_str()) == INVALID_FILE_ATTRIBUTES, "attributes read");
  return wrong;
}

TEST(FilesNoPermission, FolderWithoutPermissionFailsCleanly) {
  TempTree t;
  t.File("Locked/inner.txt", "x");
  ::chmod(t.Root().c_str(), 0777);
  ::chmod(t.Path("Locked").c_str(), 0);
  if (::geteuid() != 0) {
    EXPECT_EQ(CheckLockedFolder(t), "");
    return;
  }
  // Permissions do not bind the superuser: check as an ordinary user.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(CheckLockedFolder(t).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FilesPaths, CurrentFolderAndFullPaths) {
  TempTree t;
  t.Dir("Work/Deep");
  char old[4096];
  ASSERT_GT(GetCurrentDirectoryA(sizeof old, old), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(t.Win("WORK").c_str()));
  char buf[4096];
  const DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_EQ(std::string(buf, n), t.Win("Work"));
  EXPECT_EQ(GetCurrentDirectoryA(3, buf), n + 1);  // too small: the size needed
  LPSTR filePart = nullptr;
  ASSERT_GT(GetFullPathNameA("deep\\..\\x.txt", sizeof buf, buf, &filePart), 0u);
  EXPECT_EQ(std::string(buf), t.Win("Work") + "\\x.txt");
  ASSERT_NE(filePart, nullptr);
  EXPECT_STREQ(filePart, "x.txt");
  GetFullPathNameA("C:\\a\\.\\b\\..\\c\\", sizeof buf, buf, nullptr);
  EXPECT_STREQ(buf, "C:\\a\\c\\");
  GetFullPathNameA("\\a/b", sizeof buf, buf, nullptr);
  EXPECT_STREQ(buf, "C:\\a\\b");
  EXPECT_TRUE(SetCurrentDirectoryA("C:"));  // the drive's current folder: unchanged
  EXPECT_FALSE(SetCurrentDirectoryA("D:"));
  EXPECT_FALSE(SetCurrentDirectoryA(t.Win("missing").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFullPathNameA("", sizeof buf, buf, nullptr), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(old));
}

TEST(FilesPaths, TempPathAndTempFileNames) {
  char buf[MAX_PATH];
  const DWORD n = GetTempPathA(sizeof buf, buf);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(buf[n - 1], '\\');
  EXPECT_EQ(std::string(buf, 2), "C:");
  TempTree t;
  char name1[MAX_PATH], name2[MAX_PATH];
  const UINT u1 = GetTempFileNameA(t.Win().c_str(), "kesu", 0, name1);
  const UINT u2 = GetTempFileNameA(t.Win().c_str(), "kesu", 0, name2);
  ASSERT_NE(u1, 0u);
  ASSERT_NE(u2, 0u);
  EXPECT_STRNE(name1, name2);
  EXPECT_EQ(std::string(name1).rfind(t.Win() + "\\kes", 0), 0u) << name1;
  EXPECT_EQ(GetFileAttributesA(name1), FILE_ATTRIBUTE_ARCHIVE);  // created, empty
  EXPECT_EQ(GetTempFileNameA(t.Win().c_str(), "ab", 0x1F, name1), 0x1Fu);
  EXPECT_EQ(std::string(name1), t.Win() + "\\ab1F.TMP");
  EXPECT_EQ(GetTempFileNameA(t.Win("missing").c_str(), "x", 0, name1), 0u);
  EXPECT_EQ(GetTempFileNameA(std::string(300, 'a').c_str(), "x", 0, name1), 0u);
}

TEST(FilesDrives, OneFixedDriveWithRealFigures) {
  EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("c:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA(nullptr), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("D:\\"), DRIVE_NO_ROOT_DIR);
  ULARGE_INTEGER freeBytes, total, totalFree;
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &freeBytes, &total, &totalFree));
  EXPECT_GT(total.QuadPart, 0u);
  EXPECT_LE(freeBytes.QuadPart, total.QuadPart);
  DWORD spc = 0, bps = 0, freeC = 0, totalC = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &freeC, &totalC));
  EXPECT_EQ(bps, 512u);
  EXPECT_GT(spc, 0u);
  EXPECT_GT(totalC, 0u);
  EXPECT_FALSE(GetDiskFreeSpaceA("Q:\\", &spc, &bps, &freeC, &totalC));
  char label[256] = "x", fsName[64] = "";
  DWORD serial = 0, maxLen = 0, flags = 0;
  ASSERT_TRUE(GetVolumeInformationA("C:\\", label, sizeof label, &serial, &maxLen, &flags, fsName, sizeof fsName));
  EXPECT_STREQ(label, "");
  EXPECT_GT(maxLen, 0u);
  EXPECT_TRUE(flags & FILE_CASE_PRESERVED_NAMES);
  EXPECT_STRNE(fsName, "");
  EXPECT_FALSE(GetVolumeInformationA("E:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(_chdrive(3), 0);
  EXPECT_EQ(_chdrive(4), -1);
  EXPECT_EQ(_getdrive(), 3);
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(before), SEM_FAILCRITICALERRORS);
}

TEST(FilesPaths, SplitAndMakePath) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"C:\\Programme\\Suite\\host.exe", "C:", "\\Programme\\Suite\\", "host", ".exe"},
      {"name.tar.gz", "", "", "name.tar", ".gz"},
      {"dir.d/file", "", "dir.d/", "file", ""},
      {"\\only\\", "", "\\only\\", "", ""},
      {"", "", "", "", ""},
      {"x:", "x:", "", "", ""},
  };
  for (const Case& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
    char joined[_MAX_PATH];
    _makepath(joined, drive, dir, fname, ext);
    EXPECT_STREQ(joined, c.path) << c.path;
  }
  // Over-long parts are cut to their buffers instead of overrunning them.
  const std::string longName = "C:\\" + std::string(400, 'd') + "\\" + std::string(300, 'f') + "." + std::string(300, 'e');
  char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
  _splitpath(longName.c_str(), drive, dir, fname, ext);
  EXPECT_EQ(std::string(dir).size(), static_cast<size_t>(_MAX_DIR - 1));
  EXPECT_EQ(std::string(fname).size(), static_cast<size_t>(_MAX_FNAME - 1));
  EXPECT_EQ(std::string(ext).size(), static_cast<size_t>(_MAX_EXT - 1));
  _splitpath(longName.c_str(), nullptr, nullptr, fname, nullptr);
  char joined[_MAX_PATH];
  _makepath(joined, "C", "\\a", "b", "txt");
  EXPECT_STREQ(joined, "C:\\a\\b.txt");
  _makepath(joined, nullptr, dir, fname, ext);
  EXPECT_EQ(std::string(joined).size(), static_cast<size_t>(_MAX_PATH - 1));
}

}  // namespace
