// The dialog texts against a translation catalogue of a test's own: the
// catalogue is read once per process, while the process starts, so a test
// writes its catalogue into a program root of its own and runs itself again
// in a new process that starts with it.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "winreg.h"

namespace kesutexts {

// One line of a catalogue: the text of a module and context and what is
// shown for it.
inline std::string Entry(const char* module, const char* context, const char* text, const std::string& shown) {
  return std::string(module) + "\t" + context + "\t" + text + "\t" + shown + "\n";
}

// Runs the test `test` ("Suite.Name") of this program in a new process with
// the environment variable `childFlag` set and a program root whose
// catalogue "ZUX Eingabe" in the user's language holds `catalogue` (links
// to the installation files beside it); expects the process to succeed.
inline void RunWithCatalogue(const std::string& catalogue, const char* test, const char* childFlag) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "kesutexts-XXXXXX").string();
  ASSERT_NE(nullptr, ::mkdtemp(folder.data()));
  const fs::path root = folder;
  // Removed with remove_all, which leaves the links' targets alone.
  struct Remove {
    fs::path path;
    ~Remove() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remove{root};
  for (const auto& entry : fs::directory_iterator(KESU_DATA_DIR)) {
    if (entry.path().filename() != "startup.log") fs::create_symlink(entry.path(), root / entry.path().filename());
  }
  fs::create_directories(root / "trelo" / "testsprache");
  std::ofstream(root / "trelo" / "testsprache" / "ZUX Eingabe.trl", std::ios::binary) << catalogue;
  // The user's language, in this process's registry, which the new process
  // shares.
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZUX\\TRELO", 0, nullptr, 0, KEY_WRITE,
                                           nullptr, &key, nullptr));
  const char language[] = "testsprache";
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "ZUX Eingabe", 0, REG_SZ, reinterpret_cast<const BYTE*>(language),
                                          sizeof language));
  RegCloseKey(key);

  const std::string filter = std::string("--gtest_filter=") + test;
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    setenv("KESU_ROOT", root.c_str(), 1);
    setenv(childFlag, "1", 1);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
    execv(self, argv);
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "the checks failed in the started process (see its output above)";
}

}  // namespace kesutexts
