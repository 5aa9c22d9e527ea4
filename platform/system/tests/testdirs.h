// A temporary folder tree for the tests, removed again at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempTree {
 public:
  TempTree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "winsystem-XXXXXX").string();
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
  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  // Creates the file (and its folders) with `content`.
  void File(const std::string& rel, const std::string& content = "") const {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << content;
  }
  void Dir(const std::string& rel) const { std::filesystem::create_directories(Path(rel)); }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // `root` in Windows form: "C:\tmp\winsystem-xyz".
  std::string Win(const std::string& rel = "") const {
    std::string p = "C:" + root_ + (rel.empty() ? "" : "/" + rel);
    for (char& c : p) {
      if (c == '/') c = '\\';
    }
    return p;
  }

 private:
  std::string root_;
};
