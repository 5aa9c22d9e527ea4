// Library loading over dlopen, and the file names of modules.
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kesupath.h"
#include "sysutil.h"
#include "winfiles.h"
#include "winlib.h"

using namespace kesu_sys;

namespace {

struct Module {
  void* dl = nullptr;
  std::string path;  // native, absolute
  int refs = 0;
  bool program = false;
};

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

// Every module handed out; handles are the addresses of these records.
std::vector<Module*>& Modules() {
  static auto* modules = new std::vector<Module*>();
  return *modules;
}

Module* FindByHandle(HMODULE h) {
  for (Module* m : Modules()) {
    if (reinterpret_cast<HMODULE>(m) == h) return m;
  }
  return nullptr;
}

Module* FindByDl(void* dl) {
  for (Module* m : Modules()) {
    if (m->dl == dl) return m;
  }
  return nullptr;
}

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

std::string ExecutablePath() {
  std::vector<char> buf(PATH_MAX);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

Module* ProgramModule() {
  for (Module* m : Modules()) {
    if (m->program) return m;
  }
  auto* m = new Module;
  m->dl = ::dlopen(nullptr, RTLD_NOW);
  m->path = ExecutablePath();
  m->program = true;
  m->refs = 1;
  Modules().push_back(m);
  return m;
}

std::string PathOfDl(void* dl) {
  struct link_map* map = nullptr;
  if (::dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) {
    return RealPath(map->l_name);
  }
  return std::string();
}

std::string OwnFolder() {
  Dl_info info;
  if (::dladdr(reinterpret_cast<void*>(&LoadLibraryA), &info) && info.dli_fname) {
    return DirName(RealPath(info.dli_fname));
  }
  return std::string();
}

// File names that may hold the library "Name.dll".
std::vector<std::string> CandidateNames(const std::string& given) {
  std::string base = given;
  const std::string folded = Fold(given);
  auto endsWith = [&](const char* ext) {
    const size_t n = std::strlen(ext);
    return folded.size() > n && folded.compare(folded.size() - n, n, ext) == 0;
  };
  if (endsWith(".so")) return {given};
  if (endsWith(".dll")) base = given.substr(0, given.size() - 4);
  std::vector<std::string> names = {"lib" + base + ".so", base + ".so"};
  if (base != given) names.push_back(given);
  return names;
}

// The entry of `folder` whose name equals `name` without regard to case.
std::string FindInFolder(const std::string& folder, const std::string& name) {
  const std::string exact = folder + "/" + name;
  struct stat st;
  if (::stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return exact;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return std::string();
  std::string found;
  const std::string want = Fold(name);
  while (const dirent* e = ::readdir(d)) {
    if (Fold(e->d_name) == want) {
      const std::string p = folder + "/" + e->d_name;
      if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (found.empty() || p < found)) found = p;
    }
  }
  ::closedir(d);
  return found;
}

// Opens the library; `mode` RTLD_NOLOAD only finds one that is loaded.
// Sets `badFormat` when a file was found that would not load.
void* OpenLibrary(LPCSTR name, int extraFlags, bool* badFormat) {
  std::string given(name);
  for (char& c : given) {
    if (c == '\\') c = '/';
  }
  const size_t slash = given.rfind('/');
  std::vector<std::string> folders;
  std::string file = given;
  if (slash != std::string::npos) {
    const std::string native = KesuToNativePath(name);
    const size_t ns = native.rfind('/');
    folders.push_back(ns == std::string::npos ? "." : (ns == 0 ? "/" : native.substr(0, ns)));
    file = given.substr(slash + 1);
  } else {
    folders.push_back(OwnFolder());
    std::lock_guard<std::mutex> lock(Mutex());
    for (Module* m : Modules()) {
      if (!m->program && !m->path.empty()) folders.push_back(DirName(m->path));
    }
  }
  const std::vector<std::string> names = CandidateNames(file);
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    for (const std::string& n : names) {
      const std::string path = FindInFolder(folder, n);
      if (path.empty()) continue;
      if (void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | extraFlags)) return dl;
      if (!(extraFlags & RTLD_NOLOAD)) *badFormat = true;
    }
  }
  if (slash == std::string::npos) {
    for (const std::string& n : names) {
      if (void* dl = ::dlopen(n.c_str(), RTLD_NOW | RTLD_LOCAL | extraFlags)) return dl;
    }
  }
  return nullptr;
}

}  // namespace

namespace {
// KESU_MISSING_LIBRARIES ("A.dll;B.dll"): libraries this process takes as
// absent, so that tests can show what a missing library does.
bool TakenAsMissing(LPCSTR name) {
  const char* list = std::getenv("KESU_MISSING_LIBRARIES");
  if (!list || !*list) return false;
  std::string base(name);
  const size_t cut = base.find_last_of("\\/");
  if (cut != std::string::npos) base.erase(0, cut + 1);
  std::string all(list);
  size_t at = 0;
  while (at <= all.size()) {
    const size_t end = std::min(all.find(';', at), all.size());
    if (end > at && strcasecmp(all.substr(at, end - at).c_str(), base.c_str()) == 0) return true;
    at = end + 1;
  }
  return false;
}
}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (TakenAsMissing(name)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  bool badFormat = false;
  void* dl = OpenLibrary(name, 0, &badFormat);
  if (!dl) {
    SetLastError(badFormat ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(Mutex());
  Module* m = FindByDl(dl);
  if (!m) {
    m = new Module;
    m->dl = dl;
    m->path = PathOfDl(dl);
    Modules().push_back(m);
  }
  ++m->refs;
  return reinterpret_cast<HMODULE>(m);
}

BOOL FreeLibrary(HMODULE module) {
  void* dl = nullptr;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    Module* m = FindByHandle(module);
    if (!m) return Fail(ERROR_INVALID_HANDLE);
    if (m->program) return TRUE;
    if (m->refs <= 0) return TRUE;  // a handle taken without a reference
    dl = m->dl;
    if (--m->refs == 0) {
      std::erase(Modules(), m);
      delete m;
    }
  }
  ::dlclose(dl);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  void* dl = nullptr;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    Module* m = module ? FindByHandle(module) : ProgramModule();
    if (!m) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    dl = m->dl;
  }
  if (!name) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  const char* symbol = name;
  if (IS_INTRESOURCE(name)) {
    const WORD ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    symbol = nullptr;
    const auto* table = static_cast<const KesuOrdinal*>(::dlsym(dl, "KesuOrdinalTable"));
    for (const KesuOrdinal* e = table; ordinal != 0 && e && e->name; ++e) {
      if (e->ordinal == ordinal) {
        symbol = e->name;
        break;
      }
    }
    if (!symbol) {
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
  }
  void* address = *symbol ? ::dlsym(dl, symbol) : nullptr;
  if (!address) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(address);
}

HMODULE GetModuleHandleA(LPCSTR name) {
  if (!name) {
    std::lock_guard<std::mutex> lock(Mutex());
    return reinterpret_cast<HMODULE>(ProgramModule());
  }
  bool badFormat = false;
  void* dl = *name ? OpenLibrary(name, RTLD_NOLOAD, &badFormat) : nullptr;
  if (!dl) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(Mutex());
  Module* m = FindByDl(dl);
  if (!m) {
    m = new Module;
    m->dl = dl;
    m->path = PathOfDl(dl);
    Modules().push_back(m);
  }
  ::dlclose(dl);  // no new reference
  return reinterpret_cast<HMODULE>(m);
}

BOOL GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module) {
  if (!module) return Fail(ERROR_INVALID_PARAMETER);
  *module = nullptr;
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    HMODULE h = GetModuleHandleA(name);
    if (!h) return FALSE;
    if (name && !(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
      h = LoadLibraryA(name);
      if (!h) return FALSE;
    }
    *module = h;
    return TRUE;
  }
  Dl_info info;
  if (!name || !::dladdr(static_cast<const void*>(name), &info) || !info.dli_fname) return Fail(ERROR_MOD_NOT_FOUND);
  const std::string path = RealPath(info.dli_fname);
  std::lock_guard<std::mutex> lock(Mutex());
  if (path == RealPath(ExecutablePath())) {
    *module = reinterpret_cast<HMODULE>(ProgramModule());
    return TRUE;
  }
  void* dl = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (!dl) return Fail(ERROR_MOD_NOT_FOUND);
  Module* m = FindByDl(dl);
  if (!m) {
    m = new Module;
    m->dl = dl;
    m->path = path;
    Modules().push_back(m);
  }
  if (flags & (GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT | GET_MODULE_HANDLE_EX_FLAG_PIN)) {
    ::dlclose(dl);
  } else {
    ++m->refs;
  }
  *module = reinterpret_cast<HMODULE>(m);
  return TRUE;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    Module* m = module ? FindByHandle(module) : ProgramModule();
    if (!m) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    path = m->path;
  }
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string win = WinForm(path);
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (win.size() >= size) {
    std::memcpy(buffer, win.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, win.c_str(), win.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(win.size());
}
