// kesuhost: loads the wall module's library and drives it through its one
// exported function, without a display.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using InterfaceFunc = int (*)(int);

// The folder of this executable.
std::string ExecutableFolder() {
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
std::string ModulePath() {
  if (const char* env = std::getenv("KESU_MODULE"); env && *env) return env;
  return ExecutableFolder() + "/../lib/libDlgKesu.so";
}

}  // namespace

int main() {
  std::string path = ModulePath();
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "kesuhost: cannot load the module library %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  auto entry = reinterpret_cast<InterfaceFunc>(dlsym(module, "interfaceFunc"));
  if (!entry) {
    std::fprintf(stderr, "kesuhost: %s exports no interfaceFunc\n", path.c_str());
    dlclose(module);
    return 1;
  }
  std::printf("Module library: %s\n", path.c_str());
  std::printf("interfaceFunc resolved.\n");
  dlclose(module);
  return 0;
}
