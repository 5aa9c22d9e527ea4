// Writing a file whole: never through a link, never over a write-protected
// file, the old file's permissions kept, nothing left beside it on failure,
// and a file-size limit a failure with its reason rather than a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kesufile.h"
#include "testdirs.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t Mode(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(KesuFileTest, ReplacesTheNameWholeNeverWritingThroughALink) {
  TempTree tree;
  tree.File("neighbour.csx", "the neighbour");
  fs::create_symlink("neighbour.csx", tree.Path("p.rtf"));
  ASSERT_EQ(0, KesuWriteFile(tree.Path("p.rtf"), "report"));
  EXPECT_FALSE(fs::is_symlink(tree.Path("p.rtf")));
  EXPECT_EQ("report", tree.Read("p.rtf"));
  EXPECT_EQ("the neighbour", tree.Read("neighbour.csx"));
  EXPECT_EQ((std::vector<std::string>{"neighbour.csx", "p.rtf"}), Entries(tree.Root()));
}

TEST(KesuFileTest, KeepsThePermissionsOfTheFileItReplacesAndGivesANewOneTheUsualOnes) {
  TempTree tree;
  tree.File("own.rtf", "old");
  fs::permissions(tree.Path("own.rtf"), fs::perms(0600));
  ASSERT_EQ(0, KesuWriteFile(tree.Path("own.rtf"), "new"));
  EXPECT_EQ(0600u, Mode(tree.Path("own.rtf")));
  const mode_t mask = ::umask(022);
  ASSERT_EQ(0, KesuWriteFile(tree.Path("fresh.rtf"), "new"));
  ::umask(mask);
  EXPECT_EQ(0644u, Mode(tree.Path("fresh.rtf")));
}

// A name as long as the file system allows: the temporary's name is short.
TEST(KesuFileTest, WritesANameOfTheLongestLength) {
  TempTree tree;
  for (const size_t length : {248u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".rtf";
    ASSERT_EQ(0, KesuWriteFile(tree.Path(name), "x")) << length;
    ASSERT_EQ(0, KesuWriteFile(tree.Path(name), "again")) << length;
    EXPECT_EQ("again", tree.Read(name));
  }
  EXPECT_EQ(3u, Entries(tree.Root()).size());
}

TEST(KesuFileTest, AWriteProtectedFileStaysAsItWasForEveryUser) {
  TempTree tree;
  tree.File("p.rtf", "earlier");
  fs::permissions(tree.Path("p.rtf"), fs::perms(0444));
  // Root may write anything; the mode decides all the same.
  const int error = KesuWriteFile(tree.Path("p.rtf"), "new");
  EXPECT_EQ(KESU_WRITE_PROTECTED, error);
  EXPECT_EQ("die Datei ist schreibgeschützt", KesuWriteErrorText(error));
  EXPECT_EQ("earlier", tree.Read("p.rtf"));
  EXPECT_EQ(0444u, Mode(tree.Path("p.rtf")));
  EXPECT_EQ(std::vector<std::string>{"p.rtf"}, Entries(tree.Root()));
}

TEST(KesuFileTest, AFailedWriteLeavesTheOldFileAndNothingBesideIt) {
  TempTree tree;
  tree.File("p.rtf", "earlier");
  EXPECT_EQ(ENOSPC, KesuWriteFileWith(tree.Path("p.rtf"), [](int fd) {
              KesuWriteAll(fd, "half", 4);
              return ENOSPC;
            }));
  EXPECT_EQ("earlier", tree.Read("p.rtf"));
  EXPECT_EQ(std::vector<std::string>{"p.rtf"}, Entries(tree.Root()));
  EXPECT_EQ(ENOENT, KesuWriteFile(tree.Path("kein Ordner/p.rtf"), "x"));
  EXPECT_EQ("No such file or directory", KesuWriteErrorText(ENOENT));
}

// In a child with the signal's default action, as a program starts: beyond
// the limit the write fails with EFBIG instead of ending the program.
TEST(KesuFileTest, AFileSizeLimitIsAFailureWithItsReason) {
  TempTree tree;
  tree.File("p.rtf", "earlier");
  const std::string target = tree.Path("p.rtf");
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    const int error = KesuWriteFile(target, std::string(4096, 'x'));
    _exit(error == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ("earlier", tree.Read("p.rtf"));
  EXPECT_EQ(std::vector<std::string>{"p.rtf"}, Entries(tree.Root()));
}

}  // namespace
