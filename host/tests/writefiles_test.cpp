// How `kesuhost calc` writes its files where they meet a user's files: a
// link at a name a writer once used for its temporary, two runs on one
// position, the longest file name, a path longer than the Windows limit, a
// file-size limit and a write-protected report, for root and for an
// ordinary user. No file of the user's is overwritten, nothing is left
// beside the files, and every failure says its reason.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExampleCopy.h"
#include "VAVIR.h"

namespace writefiles {

namespace fs = std::filesystem;

struct Options {
  rlim_t fileLimit = 0;  // a limit on the size of every file it writes, the signal left as a program gets it
  uid_t user = 0;        // another user to run as, when not 0
};

struct WriteRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;  // standard output and error together
};

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Has(const WriteRun& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

class KesuHostWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kesuhost-writes-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // `kesuhost calc <position>` in a child with a home of its own in the
  // test's folder and no office suite.
  WriteRun Calc(const fs::path& position, const Options& options = {}, const std::string& log = "host.log") const {
    const fs::path output = dir_ / log;
    const fs::path home = dir_ / "home";
    const pid_t child = fork();
    if (child == 0) {
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
      setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
      setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
      setenv("KESU_REGISTRY", (home / ".config/kesu/registry").c_str(), 1);
      setenv("PATH", "/nonexistent", 1);
      std::FILE* out = std::freopen(output.c_str(), "w", stdout);
      if (!out || dup2(fileno(stdout), 2) < 0) _exit(126);
      if (options.user != 0 && (setgroups(0, nullptr) != 0 || setgid(options.user) != 0 || setuid(options.user) != 0))
        _exit(124);
      // The leak checker's tracer now and then crashes at the exit of the
      // host, which would hide the exit status; the module's code is
      // checked for leaks in the suites that run it in their own process.
      const char* asan = std::getenv("ASAN_OPTIONS");
      setenv("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
      if (options.fileLimit != 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{options.fileLimit, options.fileLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
      }
      execl(KESUHOST_PATH, KESUHOST_PATH, "calc", position.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return Wait(child, output);
  }

  static WriteRun Wait(pid_t child, const fs::path& output) {
    WriteRun run;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = Bytes(output);
    return run;
  }

  // A copy of the G1 example named `name` in `folder` (below the test's).
  fs::path Example(const std::string& name, const fs::path& folder = {}) const {
    fs::create_directories(dir_ / folder);
    const fs::path path = dir_ / folder / name;
    kesuhosttest::CopyExample("G1", path);
    return path;
  }

  // The names in `folder` that no run should leave: a writer's temporaries.
  static std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      const bool report = name.size() > 8 && name.compare(name.size() - 8, 8, ".tmp.rtf") == 0;
      if (name.rfind(".~", 0) == 0 || report || name.find(".part") != std::string::npos ||
          name.find(".XXX") != std::string::npos)
        found.push_back(name);
    }
    return found;
  }

  // The whole test folder given to `user`, so that it may run there.
  void GiveTo(uid_t user) const {
    lchown(dir_.c_str(), user, user);
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) lchown(entry.path().c_str(), user, user);
  }

  fs::path dir_;
};

// A writer once wrote "<file>.part" and renamed it: a link put there sent
// the report into the file it points to and made the report a link.
TEST_F(KesuHostWriteTest, ALinkAtAFormerTemporaryNameIsNeverFollowed) {
  for (const char* temporary : {"Wand.rtf.part", "Wand.tmp.rtf.part"}) {
    SCOPED_TRACE(temporary);
    fs::remove_all(dir_ / "p");
    const fs::path position = Example("Wand.csx", "p");
    const fs::path neighbour = dir_ / "p" / "Nachbar.csx";
    kesuhosttest::CopyExample("G2", neighbour);
    const std::string neighbourBytes = Bytes(neighbour);
    fs::create_symlink("Nachbar.csx", dir_ / "p" / temporary);

    const WriteRun run = Calc(position);
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_EQ(neighbourBytes, Bytes(neighbour)) << "the neighbour was written through the link";
    EXPECT_FALSE(fs::is_symlink(dir_ / "p" / "Wand.rtf"));
    EXPECT_NE(std::string::npos, Bytes(dir_ / "p" / "Wand.rtf").find("{\\rtf1"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "p" / temporary));
    EXPECT_EQ(std::vector<std::string>{temporary}, Leftovers(dir_ / "p"));
  }
}

// Runs on one position at the same time each write their files whole under
// a temporary of their own; none fails for another's temporary.
TEST_F(KesuHostWriteTest, RunsAtTheSameTimeOnOnePositionEachWriteWhole) {
  const fs::path position = Example("Wand.csx");
  // Another run's temporary under the name a writer once used for its own,
  // half written: this run neither truncates nor takes it.
  const std::string other = "another run's report, half written";
  std::ofstream(dir_ / "Wand.rtf.part", std::ios::binary) << other;
  const WriteRun first = Calc(position);
  ASSERT_EQ(0, first.status) << first.out;
  EXPECT_EQ(other, Bytes(dir_ / "Wand.rtf.part"));
  fs::remove(dir_ / "Wand.rtf.part");
  const std::string report = Bytes(dir_ / "Wand.rtf");
  // The next runs write the report again, all at once.
  for (int round = 0; round < 2; ++round) {
    fs::remove(dir_ / "Wand.rtf");
    std::vector<std::pair<pid_t, std::string>> runs;
    for (int i = 0; i < 6; ++i) {
      const std::string log = "run" + std::to_string(i) + ".log";
      const pid_t child = fork();
      if (child == 0) {
        const WriteRun run = Calc(position, {}, log);
        _exit(run.status < 0 ? 120 : run.status);
      }
      runs.emplace_back(child, log);
    }
    for (const auto& [child, log] : runs) {
      const WriteRun run = Wait(child, dir_ / log);
      EXPECT_EQ(0, run.status) << run.out;
      EXPECT_FALSE(Has(run, "konnte nicht geschrieben werden")) << run.out;
      EXPECT_FALSE(Has(run, "the report ")) << run.out;
    }
    EXPECT_EQ(report, Bytes(dir_ / "Wand.rtf"));
    const int doc = VAVIR_OpenDoc(position.c_str());
    EXPECT_NE(0, VAVIR_GetRootElement(doc)) << "the position is not whole";
    VAVIR_CloseDoc(doc);
    EXPECT_EQ(std::vector<std::string>{}, Leftovers(dir_));
  }
}

// A name as long as the file system allows for the position and its report
// (and a path longer than the Windows limit) is calculated, written and
// said as written, and nothing is left beside it.
TEST_F(KesuHostWriteTest, TheLongestNamesAndPathsAreWritten) {
  struct Case {
    std::string name;
    fs::path folder;
  };
  const Case cases[] = {
      {std::string(251, 'w') + ".csx", {}},
      {"Wand.csx", fs::path(std::string(150, 'a')) / std::string(150, 'b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    const fs::path position = Example(c.name, c.folder);
    ASSERT_GT(position.string().size(), 260u);
    fs::path report = position;
    report.replace_extension(".rtf");
    const WriteRun run = Calc(position);
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(Has(run, "Written files:\n  " + position.string() + "\n  " + report.string() + "\n")) << run.out;
    EXPECT_NE(std::string::npos, Bytes(report).find("{\\rtf1"));
    EXPECT_EQ(std::vector<std::string>{}, Leftovers(position.parent_path()));
  }
}

// Under a file-size limit the program does not die of the signal: the
// report that does not fit is not written, the run says so with the reason
// and leaves nothing beside the files.
TEST_F(KesuHostWriteTest, AFileSizeLimitIsSaidWithItsReason) {
  const fs::path position = Example("Wand.csx");
  const std::string before = Bytes(position);
  Options options;
  options.fileLimit = static_cast<rlim_t>(fs::file_size(position) + 16384);
  const WriteRun run = Calc(position, options);
  EXPECT_EQ(1, run.status) << run.out;
  EXPECT_TRUE(Has(run, "Die Ausgabedatei \"" + (dir_ / "Wand.rtf").string() +
                           "\" konnte nicht geschrieben werden: File too large"))
      << run.out;
  EXPECT_FALSE(fs::exists(dir_ / "Wand.rtf"));
  EXPECT_EQ(std::vector<std::string>{}, Leftovers(dir_));
}

// A write-protected report is not replaced, for root as for an ordinary
// user, and the run says so with the file; a report that may be written is
// replaced and keeps its permissions.
TEST_F(KesuHostWriteTest, AWriteProtectedReportIsKeptAndSaidAndAReplacedOneKeepsItsMode) {
  const fs::path position = Example("Wand.csx");
  const fs::path report = dir_ / "Wand.rtf";
  ASSERT_EQ(0, Calc(position).status);
  struct Case {
    const char* who;
    uid_t user;
  };
  for (const Case c : {Case{"this user", 0}, Case{"an ordinary user", 65534}}) {
    SCOPED_TRACE(c.who);
    if (c.user != 0 && geteuid() != 0) GTEST_SKIP() << "only root can run as another user";
    if (c.user != 0) GiveTo(c.user);
    Options options;
    options.user = c.user;
    // The report changed since it was written, so the next run replaces it.
    const std::string earlier = Bytes(report) + "{\\par von Hand}";
    std::ofstream(report, std::ios::binary | std::ios::trunc) << earlier;
    fs::permissions(report, fs::perms(0444));

    WriteRun run = Calc(position, options);
    EXPECT_EQ(1, run.status) << run.out;
    EXPECT_TRUE(Has(run, "Die Ausgabedatei \"" + report.string() +
                             "\" konnte nicht geschrieben werden: die Datei ist schreibgeschützt"))
        << run.out;
    EXPECT_TRUE(Has(run, "the report " + report.string() + " was not written")) << run.out;
    EXPECT_EQ(earlier, Bytes(report));
    EXPECT_EQ(fs::perms(0444), fs::status(report).permissions());
    EXPECT_EQ(std::vector<std::string>{}, Leftovers(dir_));

    fs::permissions(report, fs::perms(0640));
    run = Calc(position, options);
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_NE(earlier, Bytes(report));
    EXPECT_EQ(fs::perms(0640), fs::status(report).permissions());
  }
}

}  // namespace writefiles
