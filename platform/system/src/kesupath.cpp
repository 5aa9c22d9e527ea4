// Turning the module's Windows-form names into paths of this system.
#include "kesupath.h"

#include "sysutil.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `dir` whose name equals `name` without regard to case. Where
// several do, the smallest name wins, so the answer doesn't depend on the
// order the folder lists them in.
bool FindNoCase(const std::string& dir, const std::string& name, std::string* found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool any = false;
  const std::string folded = kesu_sys::Fold(name);
  while (const dirent* e = ::readdir(d)) {
    if (kesu_sys::Fold(e->d_name) != folded) continue;
    if (!any || *found > e->d_name) *found = e->d_name;
    any = true;
  }
  ::closedir(d);
  return any;
}

}  // namespace

std::string KesuToNativePath(const char* windowsPath) {
  if (!windowsPath || !*windowsPath) return std::string();
  std::string in(windowsPath);
  for (char& c : in) {
    if (c == '\\') c = '/';
  }
  // A drive ("C:", "c:/...", "C:name") stands for the root.
  bool absolute = false;
  size_t pos = 0;
  if (in.size() >= 2 && in[1] == ':' &&
      ((in[0] >= 'A' && in[0] <= 'Z') || (in[0] >= 'a' && in[0] <= 'z'))) {
    absolute = true;
    pos = 2;
  }
  if (pos < in.size() && in[pos] == '/') absolute = true;
  const bool trailingSlash = in.size() > pos && in.back() == '/';

  std::vector<std::string> parts;
  while (pos < in.size()) {
    size_t next = in.find('/', pos);
    if (next == std::string::npos) next = in.size();
    if (next > pos) parts.push_back(in.substr(pos, next - pos));
    pos = next + 1;
  }

  std::string exact = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) exact += '/';
    exact += parts[i];
  }
  if (trailingSlash && !parts.empty()) exact += '/';
  if (parts.empty() || Exists(exact)) return exact;

  // Walk the components; once one matches nothing the rest are kept as given.
  std::string out = absolute ? "/" : "";
  bool searching = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string name = part;
    if (searching && part != "." && part != "..") {
      const std::string candidate = out + part;
      if (!Exists(candidate)) {
        std::string found;
        if (IsDir(out.empty() ? "." : out) && FindNoCase(out, part, &found)) {
          name = found;
        } else {
          searching = false;
        }
      }
    }
    out += name;
    if (i + 1 < parts.size()) out += '/';
  }
  if (trailingSlash) out += '/';
  return out;
}

std::string KesuToWindowsPath(const char* nativePath) {
  if (!nativePath || !*nativePath) return std::string();
  std::string out;
  if (nativePath[0] == '/') out = "C:";
  for (const char* p = nativePath; *p; ++p) out += (*p == '/') ? '\\' : *p;
  return out;
}
