// A temporary folder tree for tests, removed again at the end, and a scope
// that points an environment variable elsewhere.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <optional>
#include <string>

namespace kesutest {

class TempTree {
 public:
  TempTree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kesutest-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    root_ = made ? made : "";
  }
  ~TempTree() {
    std::error_code ec;
    // Folders made read-only by a test must be writable again to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Root() const { return root_; }
  // `rel` below the root; the root itself for "".
  std::string Path(const std::string& rel) const { return rel.empty() ? root_ : root_ + "/" + rel; }
  // Creates the file (and its folders) with `content`.
  void File(const std::string& rel, const std::string& content = "") const {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << content;
  }
  void Dir(const std::string& rel) const { std::filesystem::create_directories(Path(rel)); }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Path(rel)); }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    return whole.str();
  }
  // The path in Windows form: "C:\tmp\kesutest-xyz\rel".
  std::string Win(const std::string& rel = "") const {
    std::string p = "C:" + Path(rel);
    for (char& c : p) {
      if (c == '/') c = '\\';
    }
    return p;
  }

 private:
  std::string root_;
};

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (previous_)
      ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Makes a folder (created when missing) the current directory for one scope,
// as the host does with a position's folder for a run.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::string& folder) {
    std::error_code ec;
    previous_ = std::filesystem::current_path(ec);
    std::filesystem::create_directories(folder, ec);
    std::filesystem::current_path(folder, ec);
  }
  ~ScopedCurrentDir() {
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace kesutest
