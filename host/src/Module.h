// The module library as the host loads and calls it, and what the host's
// commands share.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "VAVIR.h"

namespace kesuhost {

using InterfaceFunc = int (*)(int);

inline void Fail(const std::string& line) { std::fprintf(stderr, "kesuhost: %s\n", line.c_str()); }

// The wall's variant as the program database names it ("G1", "G2", "G3"),
// whatever the case it is written in; "" for any other name. A position
// saved with "g2" is the same wall as one with "G2".
inline std::string WallVariant(const std::string& name) {
  const bool known = name.size() == 2 && (name[0] == 'G' || name[0] == 'g') && name[1] >= '1' && name[1] <= '3';
  return known ? std::string("G") + name[1] : std::string();
}

// The name of an element of a position that the module would drop without a
// word when it saves: a second "input", or a second section of the input
// ("geom", "mate", ...); the module reads the first of each and writes one.
// "" when there is none.
inline std::string DoubledElement(int root) {
  const int input = VAVIR_FindFirstChild(root, "input");
  if (input != 0 && VAVIR_FindNextChild(input, "input") != 0) return "input";
  for (int section = VAVIR_GetFirstChild(input); section != 0; section = VAVIR_GetNextChild(section)) {
    const char* name = VAVIR_GetElementName(section);
    if (VAVIR_FindNextChild(section, name) != 0) return name;
  }
  return "";
}

inline std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string folder(path);
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? "." : folder.substr(0, slash);
}

// The module library: KESU_MODULE names it, else it stands in the build's
// library folder beside bin/.
inline std::string ModulePath() {
  if (const char* env = std::getenv("KESU_MODULE"); env && *env) return env;
  return ExecutableFolder() + "/../lib/libDlgKesu.so";
}

class Module {
 public:
  bool Load() {
    const std::string path = ModulePath();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      Fail("cannot load the module library " + path + ": " + dlerror());
      return false;
    }
    entry_ = reinterpret_cast<InterfaceFunc>(dlsym(handle_, "interfaceFunc"));
    if (!entry_) {
      Fail(path + " exports no interfaceFunc");
      return false;
    }
    return true;
  }
  ~Module() {
    if (handle_) dlclose(handle_);
  }
  bool IsLoaded() const { return entry_ != nullptr; }

  // Calls the module with an interface document for `action`.
  int Call(const char* action, const std::vector<std::pair<const char*, int>>& params) {
    const int doc = VAVIR_CreateDoc("");
    const int root = VAVIR_GetRootElement(doc);
    VAVIR_SetString(root, "action", action);
    VAVIR_SetInt(root, "NotImplementedWarning", 1);
    VAVIR_SetInt(root, "numOfParams", static_cast<int>(params.size()));
    for (size_t i = 0; i < params.size(); ++i) {
      const int param = VAVIR_AddChildElement(root, "param");
      VAVIR_SetInt(param, "num", static_cast<int>(i));
      VAVIR_SetString(param, "type", params[i].first);
      VAVIR_SetInt(param, "value", params[i].second);
    }
    const int result = entry_(doc);
    VAVIR_CloseDoc(doc);
    return result;
  }

 private:
  void* handle_ = nullptr;
  InterfaceFunc entry_ = nullptr;
};

}  // namespace kesuhost
