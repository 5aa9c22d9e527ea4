// A private temporary folder for the files a fuzz target writes, made on
// first use and removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline const std::string& FuzzFolder() {
  // A plain array: it outlives every static object, so the removal at exit
  // can still read it.
  static char folder[] = "/tmp/kesufuzzXXXXXX";
  static const std::string path = [] {
    if (!::mkdtemp(folder)) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return std::string(folder);
  }();
  return path;
}
