// Where the tests' pictures go for a person to look at: KESU_TEST_OUTPUT,
// else the temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kesutest {

inline std::string PicturePath(const char* name) {
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  const std::filesystem::path folder =
      dir != nullptr && *dir != 0 ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

}  // namespace kesutest
