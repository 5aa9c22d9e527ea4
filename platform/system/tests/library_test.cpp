#include <gtest/gtest.h>

#include <string>

#include "testdirs.h"
#include "winfiles.h"
#include "winlib.h"

namespace {

typedef int (*AddFn)(int, int);
typedef int (*AnswerFn)();

int ProgramFunction() { return 1; }

TEST(LibraryTest, LoadsOurLibraryByWindowsNameAndFindsRoutines) {
  // "libKesuTestLib.so" in the build's library folder, named in another case.
  HMODULE lib = LoadLibraryA("kesutestlib.DLL");
  ASSERT_NE(lib, nullptr) << GetLastError();
  auto add = reinterpret_cast<AddFn>(GetProcAddress(lib, "KesuTestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  auto byOrdinal = reinterpret_cast<AnswerFn>(GetProcAddress(lib, MAKEINTRESOURCEA(23)));
  ASSERT_NE(byOrdinal, nullptr);
  EXPECT_EQ(byOrdinal(), 42);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(lib, MAKEINTRESOURCEA(1))), reinterpret_cast<void*>(add));

  struct Missing {
    LPCSTR name;
  } missing[] = {{"NoSuchRoutine"}, {""}, {MAKEINTRESOURCEA(99)}, {MAKEINTRESOURCEA(7)}, {MAKEINTRESOURCEA(0)}};
  for (const Missing& m : missing) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(lib, m.name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }

  // The same library again: the same handle, one more reference.
  HMODULE again = LoadLibraryA("KesuTestLib");
  EXPECT_EQ(again, lib);
  EXPECT_EQ(GetModuleHandleA("KESUTESTLIB.dll"), lib);
  char path[4096];
  const DWORD n = GetModuleFileNameA(lib, path, sizeof path);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::string(path, 2), "C:");
  EXPECT_NE(std::string(path).find("\\libKesuTestLib.so"), std::string::npos) << path;
  char small[8];
  EXPECT_EQ(GetModuleFileNameA(lib, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(small), std::string(path, 7));

  // A full path in Windows form finds the file in that folder.
  std::string folder(path);
  folder = folder.substr(0, folder.rfind('\\'));
  HMODULE byPath = LoadLibraryA((folder + "\\KesuTestLib.dll").c_str());
  EXPECT_EQ(byPath, lib);

  EXPECT_TRUE(FreeLibrary(byPath));
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_FALSE(FreeLibrary(lib));  // released: the handle is stale
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetProcAddress(lib, "KesuTestAdd"), nullptr);
}

TEST(LibraryTest, MissingOrBrokenLibrariesFailCleanly) {
  TempTree t;
  t.File("Plugins/libBroken.so", "this is no library");
  struct Case {
    std::string name;
    DWORD error;
  } cases[] = {
      {"NoSuchLibrary.dll", ERROR_MOD_NOT_FOUND},
      {"", ERROR_INVALID_PARAMETER},
      {t.Win("plugins\\broken.dll"), ERROR_BAD_EXE_FORMAT},
      {t.Win("plugins\\missing.dll"), ERROR_MOD_NOT_FOUND},
      {t.Win("nofolder\\x.dll"), ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(c.name.c_str()), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA("NoSuchLibrary.dll"), nullptr);
  int notAModule = 0;
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&notAModule), "x"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&notAModule)));
  char buf[64];
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&notAModule), buf, sizeof buf), 0u);
}

TEST(LibraryTest, ModuleFileNames) {
  char exe[4096];
  ASSERT_GT(GetModuleFileNameA(nullptr, exe, sizeof exe), 0u);
  EXPECT_NE(std::string(exe).find("winsystem_tests"), std::string::npos) << exe;
  EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));

  // A library finds its own file from an address inside it.
  HMODULE self = nullptr;
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCSTR>(&LoadLibraryA), &self));
  char file[4096];
  ASSERT_GT(GetModuleFileNameA(self, file, sizeof file), 0u);
  EXPECT_NE(std::string(file).find("\\libwinsystem.so"), std::string::npos) << file;
  HMODULE program = nullptr;
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&ProgramFunction), &program));
  EXPECT_EQ(program, GetModuleHandleA(nullptr));
  int local = 0;
  EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&local), &program));
}

}  // namespace
