// The material catalogues over the document library.
#include "DIRozu.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>

#include "VAVIR.h"
#include "kesudatafile.h"
#include "kesupath.h"
#include "kesuroot.h"
#include "shlobj.h"

namespace {

namespace fs = std::filesystem;

// Open catalogues: root element -> document. Never destroyed, so that a
// global object's destructor may still close its catalogues at exit.
std::unordered_map<int, int>& OpenCatalogues() {
  static auto* open = new std::unordered_map<int, int>;
  return *open;
}

// The installation's root folder (native).
fs::path ProgramRoot() { return fs::path(KesuProgramRoot()); }

fs::path StandardFile() { return ProgramRoot() / "Stoffe" / "Standard.xml"; }
fs::path UserTemplateFile() { return ProgramRoot() / "Stoffe" / "Benutzer.xml"; }

// The user's catalogue file (native); empty when the user has no data folder.
fs::path UserFile() {
  char folder[MAX_PATH + 1] = {};
  if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, folder) != S_OK) return fs::path();
  return fs::path(KesuToNativePath(folder)) / "local" / "zux" / "Stoffe" / "Benutzer.xml";
}

// Makes the user's catalogue file when it is missing: a copy of the shipped
// empty catalogue, or a new empty document. False when it cannot be made.
bool EnsureUserFile(const fs::path& file) {
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) return true;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return false;
  const fs::path shipped = UserTemplateFile();
  // A damaged template would become a user's catalogue that never opens
  // and stays: it is refused by name, and the catalogue is made empty.
  const KesuDataFileFault fault = fs::exists(shipped, ec) ? KesuDiagnoseDataFile(shipped.c_str()) : kDataFileMissing;
  if (fault != kDataFileOk && fault != kDataFileMissing)
    std::fprintf(stderr, "DIROZU: %s: the template of the user's material catalogue %s; an empty catalogue is made\n",
                 shipped.c_str(), KesuDataFileFaultText(fault));
  if (fault == kDataFileOk) {
    fs::copy_file(shipped, file, fs::copy_options::skip_existing, ec);
    if (!ec) {
      // The copy must be the user's to write, whatever the installation's
      // permissions were.
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
      return true;
    }
  }
  const std::string name = KesuToWindowsPath(file.string().c_str());
  const int doc = VAVIR_CreateDoc(name.c_str());
  const BOOL saved = VAVIR_SaveDoc(doc);
  VAVIR_CloseDoc(doc);
  return saved != FALSE;
}

// The fault of the last opening of the standard catalogue and its file.
struct StandardFault {
  int fault = kDataFileOk;
  std::string file;
};
StandardFault& LastStandardFault() {
  static auto* last = new StandardFault;
  return *last;
}

int Open(const fs::path& file) {
  const std::string name = KesuToWindowsPath(file.string().c_str());
  const int doc = VAVIR_OpenDoc(name.c_str());
  if (doc == 0) return 0;
  const int root = VAVIR_GetRootElement(doc);
  if (root == 0) {
    VAVIR_CloseDoc(doc);
    return 0;
  }
  OpenCatalogues()[root] = doc;
  return root;
}

}  // namespace

extern "C" {

int DIROZU_OpenStandard(void) {
  const fs::path file = StandardFile();
  const int root = Open(file);
  StandardFault& last = LastStandardFault();
  last.file = KesuToWindowsPath(file.string().c_str());
  last.fault = kDataFileOk;
  if (root == 0) {
    // A well-formed file that the document library still refuses is no
    // catalogue either.
    last.fault = KesuDiagnoseDataFile(file.string().c_str());
    if (last.fault == kDataFileOk) last.fault = kDataFileMalformed;
  }
  return root;
}

int DIROZU_GetStandardFault(const char** file) {
  const StandardFault& last = LastStandardFault();
  if (file != nullptr) *file = last.file.c_str();
  return last.fault;
}

int DIROZU_OpenUser(int /*mode*/) {
  const fs::path file = UserFile();
  if (file.empty() || !EnsureUserFile(file)) return 0;
  return Open(file);
}

BOOL DIROZU_Close(int root) {
  auto& open = OpenCatalogues();
  const auto it = open.find(root);
  if (root == 0 || it == open.end()) return FALSE;
  const int doc = it->second;
  open.erase(it);
  return VAVIR_CloseDoc(doc);
}

BOOL DIROZU_Save(int root) {
  auto& open = OpenCatalogues();
  const auto it = open.find(root);
  if (root == 0 || it == open.end()) return FALSE;
  return VAVIR_SaveDoc(it->second);
}

}  // extern "C"
