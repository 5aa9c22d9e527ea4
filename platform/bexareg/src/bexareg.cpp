// The section library's calls: databases of folders and projects, sections.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "Section.h"
#include "VAVIR.h"
#include "kesupath.h"

namespace {

using bexa::SectionData;

// One less than the 36-byte name buffers, which leaves room for the terminator. Keys and file
// paths likewise need 260 and 256 bytes from the caller.
constexpr size_t kNameMax = 35;
constexpr size_t kKeyMax = 259;
constexpr size_t kPathMax = 255;
// Bounds the recursion of ReadFolder, so that a deeply nested file is refused instead of using up
// the stack.
constexpr int kMaxDepth = 128;

// ---- sections ----

struct SectionObj {
  // The only real state of a section; the other fields are caches derived from it and must be
  // dropped when its geometry changes.
  SectionData data;
  // Kept apart from results because an empty optional is a valid outcome: it means the section has
  // no area, and that answer is not worked out again.
  bool calculated = false;
  std::optional<bexa::Results> results;
  // The model lines of a shape, made when first asked for.
  std::optional<std::vector<WLineRecord>> modelLines;

  // Call after each change to shape, dimensions, offset or walls. Groups and parameters do not
  // enter the calculation, so setting them needs no call.
  void Changed() {
    calculated = false;
    results.reset();
    modelLines.reset();
  }
  // Calculates on first use. The reference points into the object and its content is gone after
  // the next Changed.
  const std::optional<bexa::Results>& Results() {
    if (!calculated) {
      results = bexa::Calculate(data);
      calculated = true;
    }
    return results;
  }
  const std::vector<WLineRecord>& Lines() {
    if (!modelLines) modelLines = bexa::WallLinesOf(data);
    return *modelLines;
  }
  // Groups and parameters parallel to the lines.
  void SizeAttributes() {
    // Pads with empty groups and zero parameters, or cuts off what is too many. The count comes
    // from the cached lines, so after a change of geometry Changed has to run first.
    const size_t n = Lines().size();
    data.groups.resize(n);
    data.params.resize(n);
  }
};

// Maps that outlive every global object of the callers (a cache that closes
// its databases at exit still finds them).
std::map<int, std::unique_ptr<SectionObj>>& Sections() {
  static auto* map = new std::map<int, std::unique_ptr<SectionObj>>;
  return *map;
}
// Counts up and never goes back, so a deleted section's handle is not handed out again and a stale
// one simply isn't found. Counting from 1 keeps 0 free.
int g_nextSection = 1;

SectionObj* FindSection(int h) {
  auto it = Sections().find(h);
  return it == Sections().end() ? nullptr : it->second.get();
}

// ---- databases ----

struct Folder;
struct Member {
  std::string name;
  // Held by pointer, so a Folder stays at its address when the member list around it grows. A
  // Member itself does move then, and pointers to it last only until the next insertion.
  std::unique_ptr<Folder> folder;  // set for a folder
  SectionData data;                // a project's content
};
struct Folder {
  std::vector<Member> members;
};

struct Database {
  std::string path;
  Folder root;
  // Raised by each call that changes the members or a project's content. The walk compares it with
  // cursorGeneration before it uses cursorFolder again.
  unsigned generation = 0;
  // The member walk.
  std::vector<std::string> cursorPath;
  Folder* cursorFolder = nullptr;
  unsigned cursorGeneration = 0;
  size_t cursorIndex = 0;
};

std::map<int, std::unique_ptr<Database>>& Databases() {
  static auto* map = new std::map<int, std::unique_ptr<Database>>;
  return *map;
}
int g_nextDatabase = 1;

Database* FindDatabase(int h) {
  auto it = Databases().find(h);
  return it == Databases().end() ? nullptr : it->second.get();
}

// Folds only the letters A to Z, whatever the locale; all other bytes must match exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool ValidName(const std::string& name) {
  // The backslash separates the parts of a key, so a name containing one could never be addressed.
  return !name.empty() && name.size() <= kNameMax && name.find('\\') == std::string::npos;
}

// The parts of a key or folder path; nullopt when too long or a part is no
// valid name. Empty parts are skipped.
std::optional<std::vector<std::string>> SplitPath(const char* path, size_t max) {
  if (!path) return std::nullopt;
  const std::string s(path);
  if (s.size() > max) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs up to and including the end so that the last part is taken too; start then passes the
  // size and the loop stops. "\A\\B" gives A and B, and an empty path gives no parts, which stands
  // for the root.
  while (start <= s.size()) {
    size_t end = s.find('\\', start);
    if (end == std::string::npos) end = s.size();
    if (end > start) {
      std::string part = s.substr(start, end - start);
      if (!ValidName(part)) return std::nullopt;
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  return parts;
}

// Looks at folders only, so a project and a folder of the same name can live side by side.
Folder* SubFolder(Folder& in, const std::string& name) {
  for (Member& m : in.members)
    if (m.folder && SameName(m.name, name)) return m.folder.get();
  return nullptr;
}

// count lets callers stop before the last part, which is the project's own name. With create set,
// missing folders are appended on the way and the result is never null.
Folder* ResolveFolder(Folder& root, const std::vector<std::string>& parts, size_t count, bool create) {
  Folder* f = &root;
  for (size_t i = 0; i < count; ++i) {
    Folder* next = SubFolder(*f, parts[i]);
    if (!next) {
      if (!create) return nullptr;
      Member m;
      m.name = parts[i];
      m.folder = std::make_unique<Folder>();
      // Fetched before the member is moved into the list; the move hands over ownership but leaves
      // the folder where it is.
      next = m.folder.get();
      f->members.push_back(std::move(m));
    }
    f = next;
  }
  return f;
}

// Names of projects need not be unique, since BEXA_DB_AddProject always appends. The newest one
// wins.
Member* LastProject(Folder& f, const std::string& name) {
  Member* found = nullptr;
  for (Member& m : f.members)
    if (!m.folder && SameName(m.name, name)) found = &m;
  return found;
}

// ---- the file ----

// "d0", "v3", ...: appended rather than "literal" + string, which GCC's
// -O3 -Wrestrict misreads.
std::string Numbered(char prefix, size_t i) {
  std::string s(1, prefix);
  s += std::to_string(i);
  return s;
}
std::string Numbered(char prefix, int i) { return Numbered(prefix, static_cast<size_t>(i)); }

bool ParseDouble(const char* text, double& out) {
  if (!text || !*text) return false;
  // strtod sets errno only on a range error and does not clear it, so an old value would spoil the
  // test below.
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text, &end);
  // The whole text must be used up, and infinity and NaN are refused, although strtod accepts both
  // words.
  return end && *end == 0 && errno == 0 && std::isfinite(out);
}

bool ReadDouble(int e, const char* name, double& out) {
  return VAVIR_DoesAttributeExist(e, name) && ParseDouble(VAVIR_GetString(e, name), out);
}

bool ReadInt(int e, const char* name, int& out) {
  if (!VAVIR_DoesAttributeExist(e, name)) return false;
  const char* text = VAVIR_GetString(e, name);
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // The range is tested on the long because long can be wider than int; the cast that follows
  // cannot change the value.
  if (!end || *end != 0 || errno != 0 || v < -2147483647L || v > 2147483647L) return false;
  out = static_cast<int>(v);
  return true;
}

bool ReadName(int e, std::string& out) {
  if (!VAVIR_DoesAttributeExist(e, "name")) return false;
  out = VAVIR_GetString(e, "name");
  return ValidName(out);
}

bool ReadWallAttributes(int e, std::string& group, int& param) {
  group = VAVIR_GetString(e, "group");
  // Refused rather than cut, so that a group read from a file fits the buffer CopyName fills.
  if (group.size() > kNameMax) return false;
  param = 0;
  // A missing param means 0, but one that is present and malformed fails the file.
  return !VAVIR_DoesAttributeExist(e, "param") || ReadInt(e, "param", param);
}

bool ReadProject(int e, SectionData& d) {
  // Read before the children, because the presence of a shape decides which child elements are
  // allowed.
  if (VAVIR_DoesAttributeExist(e, "shape")) {
    if (!ReadInt(e, "shape", d.shape)) return false;
    const int n = bexa::ShapeDimCount(d.shape);
    if (n == 0) return false;
    d.dims.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      if (!ReadDouble(e, Numbered('d', i).c_str(), d.dims[static_cast<size_t>(i)])) return false;
    // BuildGeometry relies on this check: it reads the dimensions by index and computes with them
    // unchecked.
    if (!bexa::ShapeValid(d.shape, d.dims)) return false;
    if (!ReadDouble(e, "dy", d.dy) || !ReadDouble(e, "dz", d.dz)) return false;
  }
  for (int c = VAVIR_GetFirstChild(e); c; c = VAVIR_GetNextChild(c)) {
    const std::string name = VAVIR_GetElementName(c);
    std::string group;
    int param = 0;
    // Wall lines belong to sections without a shape, and wattr elements to those with one; the
    // other combinations end in the branch below. A wattr of a shape passes both tests and
    // contributes only its group and parameter.
    if (name == "wline" && !d.shape) {
      WLineRecord w{};
      int flag = 0;
      if (!ReadInt(c, "flag", flag) || flag < 0 || flag > 255) return false;
      w.flag = static_cast<unsigned char>(flag);
      if (!ReadDouble(c, "y1", w.y1) || !ReadDouble(c, "z1", w.z1) || !ReadDouble(c, "y2", w.y2) ||
          !ReadDouble(c, "z2", w.z2) || !ReadDouble(c, "t1", w.t1) || !ReadDouble(c, "t2", w.t2))
        return false;
      for (int i = 0; i < 4; ++i)
        if (!ReadDouble(c, Numbered('v', i).c_str(), w.v[i])) return false;
      if (!bexa::WallValid(w)) return false;
      d.walls.push_back(w);
    } else if (name != "wattr" || !d.shape) {
      return false;
    }
    if (!ReadWallAttributes(c, group, param)) return false;
    d.groups.push_back(group);
    d.params.push_back(param);
  }
  if (d.shape) {
    const size_t lines = bexa::WallLinesOf(d).size();
    // Attributes are matched to the model lines by position, so there must be none or one for each
    // line: 0 or 3 for an I, 0 or 16 for a circular hollow section.
    if (!d.groups.empty() && d.groups.size() != lines) return false;
    d.groups.resize(lines);
    d.params.resize(lines);
  }
  return true;
}

bool ReadFolder(int e, Folder& f, int depth) {
  // The root is depth 0, and each nested folder adds one.
  if (depth > kMaxDepth) return false;
  for (int c = VAVIR_GetFirstChild(e); c; c = VAVIR_GetNextChild(c)) {
    const std::string kind = VAVIR_GetElementName(c);
    Member m;
    if (!ReadName(c, m.name)) return false;
    if (kind == "folder") {
      // One folder of a name per folder: the walk and the keys rely on it.
      if (SubFolder(f, m.name)) return false;
      m.folder = std::make_unique<Folder>();
      // The folder is read completely before it joins its parent. A failure anywhere below makes
      // the whole file fail.
      if (!ReadFolder(c, *m.folder, depth + 1)) return false;
    } else if (kind == "project") {
      if (!ReadProject(c, m.data)) return false;
    } else {
      return false;
    }
    f.members.push_back(std::move(m));
  }
  return true;
}

bool ReadFile(const char* path, Folder& root) {
  const int doc = VAVIR_OpenDoc(path);
  if (!doc) return false;
  const int r = VAVIR_GetRootElement(doc);
  int version = 0;
  // The checks run from left to right and stop at the first failure, so no members are read from
  // another format or version. After a failure root may be partly filled, and the caller has to
  // discard it.
  const bool ok = std::string(VAVIR_GetString(r, "format")) == "BexaReg" && ReadInt(r, "version", version) &&
                  version == 1 && ReadFolder(r, root, 0);
  VAVIR_CloseDoc(doc);
  return ok;
}

// Indexes params with the positions of groups, so the two lists must have the same length;
// SizeAttributes and ReadProject see to that.
bool AnyWallAttribute(const SectionData& d) {
  for (size_t i = 0; i < d.groups.size(); ++i)
    if (!d.groups[i].empty() || d.params[i] != 0) return true;
  return false;
}

void WriteWallAttributes(int e, const SectionData& d, size_t i) {
  // An attribute list shorter than the lines is written as an empty group and parameter 0.
  VAVIR_SetString(e, "group", i < d.groups.size() ? d.groups[i].c_str() : "");
  VAVIR_SetInt(e, "param", i < d.params.size() ? d.params[i] : 0);
}

void WriteProject(int e, const SectionData& d) {
  if (d.shape) {
    VAVIR_SetInt(e, "shape", d.shape);
    for (size_t i = 0; i < d.dims.size(); ++i) VAVIR_SetDouble(e, Numbered('d', i).c_str(), d.dims[i]);
    VAVIR_SetDouble(e, "dy", d.dy);
    VAVIR_SetDouble(e, "dz", d.dz);
    // If one line has an attribute all are written, because ReadProject accepts only a full set.
    // Without attributes the elements are left out.
    if (AnyWallAttribute(d))
      for (size_t i = 0; i < d.groups.size(); ++i) WriteWallAttributes(VAVIR_AddChildElement(e, "wattr"), d, i);
    return;
  }
  for (size_t i = 0; i < d.walls.size(); ++i) {
    const WLineRecord& w = d.walls[i];
    const int c = VAVIR_AddChildElement(e, "wline");
    VAVIR_SetInt(c, "flag", w.flag);
    VAVIR_SetDouble(c, "y1", w.y1);
    VAVIR_SetDouble(c, "z1", w.z1);
    VAVIR_SetDouble(c, "y2", w.y2);
    VAVIR_SetDouble(c, "z2", w.z2);
    VAVIR_SetDouble(c, "t1", w.t1);
    VAVIR_SetDouble(c, "t2", w.t2);
    for (int k = 0; k < 4; ++k) VAVIR_SetDouble(c, Numbered('v', k).c_str(), w.v[k]);
    WriteWallAttributes(c, d, i);
  }
}

void WriteFolder(int e, const Folder& f) {
  // Keeps the members' order, on which the walk and the choice among projects of equal name depend
  // after reloading.
  for (const Member& m : f.members) {
    const int c = VAVIR_AddChildElement(e, m.folder ? "folder" : "project");
    VAVIR_SetString(c, "name", m.name.c_str());
    if (m.folder)
      WriteFolder(c, *m.folder);
    else
      WriteProject(c, m.data);
  }
}

bool FileExists(const char* path) {
  std::error_code ec;
  // The overload with an error code does not throw for a failed query; the file then counts as
  // missing.
  return std::filesystem::exists(KesuToNativePath(path), ec);
}

// Copies a member name into the caller's 36-byte buffer.
void CopyName(const std::string& name, char* out) {
  const size_t n = std::min(name.size(), kNameMax);
  std::memcpy(out, name.data(), n);
  out[n] = 0;
}

int MemberResult(Database& db, char* name) {
  // Also covers a walk that was never started or whose folder was not found.
  if (!db.cursorFolder || db.cursorIndex >= db.cursorFolder->members.size()) return -1;
  // Advances the cursor as it reads. The result is 1 for a folder and 0 for a project, so the end
  // of the walk has to be recognised by -1, not by 0.
  const Member& m = db.cursorFolder->members[db.cursorIndex++];
  CopyName(m.name, name);
  return m.folder ? 1 : 0;
}

template <class Record>
int Zeroed(Record* record) {
  // Lets a getter fail in one statement: callers that ignore the return value see zeros instead of
  // old data, and a null record is tolerated.
  if (record) std::memset(static_cast<void*>(record), 0, sizeof(Record));
  return -1;
}

}  // namespace

extern "C" {

int BEXA_DB_Open(const char* path, int mode) {
  if (!path || !*path || mode < 0 || mode > 3) return -1;
  auto db = std::make_unique<Database>();
  db->path = path;
  // Mode 0 requires the file, modes 1 and 2 read it if it exists, and mode 3 starts empty without
  // looking. A file that exists but cannot be read fails the call; starting empty instead would
  // let a later save replace it.
  if (mode == 0 || ((mode == 1 || mode == 2) && FileExists(path))) {
    if (!ReadFile(path, db->root)) return -1;
  }
  const int h = g_nextDatabase++;
  Databases()[h] = std::move(db);
  return h;
}

// Drops the database with everything in it; changes are not written unless BEXA_DB_Save was
// called.
int BEXA_DB_Close(int db) { return Databases().erase(db) ? 0 : -1; }

int BEXA_DB_Save(int h, const char* path) {
  Database* db = FindDatabase(h);
  if (!db) return -1;
  // A null path means the file the database was opened with. Saving elsewhere does not change that
  // stored path.
  const std::string target = path ? path : db->path;
  if (target.empty()) return -1;
  const int doc = VAVIR_CreateDoc(target.c_str());
  const int root = VAVIR_GetRootElement(doc);
  VAVIR_SetString(root, "format", "BexaReg");
  VAVIR_SetInt(root, "version", 1);
  WriteFolder(root, db->root);
  const BOOL ok = VAVIR_SaveDocAs(doc, target.c_str());
  VAVIR_CloseDoc(doc);
  return ok ? 0 : -1;
}

int BEXA_DB_GetFirstFolderMember(int h, const char* folder, char* name) {
  Database* db = FindDatabase(h);
  if (!db || !name) return -1;
  name[0] = 0;
  // Cleared before the path is checked, so a failed start also ends an earlier walk instead of
  // letting it continue.
  db->cursorFolder = nullptr;
  const auto parts = SplitPath(folder ? folder : "", kKeyMax);
  // A null or empty folder name has no parts and walks the root. A folder that doesn't exist
  // leaves the cursor null, and MemberResult answers -1.
  if (!parts) return -1;
  db->cursorPath = *parts;
  db->cursorFolder = ResolveFolder(db->root, *parts, parts->size(), false);
  db->cursorGeneration = db->generation;
  db->cursorIndex = 0;
  return MemberResult(*db, name);
}

int BEXA_DB_GetNextFolderMember(int h, char* name) {
  Database* db = FindDatabase(h);
  if (!db || !name) return -1;
  name[0] = 0;
  if (db->cursorFolder && db->cursorGeneration != db->generation) {
    // The database changed under the walk: find the folder again.
    db->cursorFolder = ResolveFolder(db->root, db->cursorPath, db->cursorPath.size(), false);
    db->cursorGeneration = db->generation;
  }
  return MemberResult(*db, name);
}

int BEXA_DB_GetProject(int h, const char* key, int section) {
  Database* db = FindDatabase(h);
  SectionObj* s = FindSection(section);
  const auto parts = SplitPath(key, kKeyMax);
  if (!db || !s || !parts || parts->empty()) return -1;
  Folder* f = ResolveFolder(db->root, *parts, parts->size() - 1, false);
  Member* m = f ? LastProject(*f, parts->back()) : nullptr;
  if (!m) return -1;
  // A full copy: later edits to the section reach the database only through BEXA_DB_AddProject or
  // BEXA_DB_SetProject.
  s->data = m->data;
  s->Changed();
  return 0;
}

int BEXA_DB_AddProject(int h, const char* key, int section) {
  Database* db = FindDatabase(h);
  SectionObj* s = FindSection(section);
  const auto parts = SplitPath(key, kKeyMax);
  if (!db || !s || !parts || parts->empty()) return -1;
  // All arguments have been checked by now, so a refused call creates no folders. With create set
  // the result needs no null check.
  Folder* f = ResolveFolder(db->root, *parts, parts->size() - 1, true);
  Member m;
  m.name = parts->back();
  m.data = s->data;
  // Never replaces: a second project of the same name is added behind the first and hides it from
  // BEXA_DB_GetProject.
  f->members.push_back(std::move(m));
  ++db->generation;
  return 0;
}

int BEXA_DB_SetProject(int h, const char* key, int section) {
  Database* db = FindDatabase(h);
  SectionObj* s = FindSection(section);
  const auto parts = SplitPath(key, kKeyMax);
  if (!db || !s || !parts || parts->empty()) return -1;
  Folder* f = ResolveFolder(db->root, *parts, parts->size() - 1, false);
  Member* m = f ? LastProject(*f, parts->back()) : nullptr;
  if (!m) return -1;
  // Replaces only the content. The member keeps its place and the spelling of its name, even if
  // the key differs in case.
  m->data = s->data;
  ++db->generation;
  return 0;
}

int BEXA_DB_DeleteProject(int h, const char* key) {
  Database* db = FindDatabase(h);
  const auto parts = SplitPath(key, kKeyMax);
  if (!db || !parts || parts->empty()) return -1;
  Folder* f = ResolveFolder(db->root, *parts, parts->size() - 1, false);
  if (!f) return -1;
  const size_t before = f->members.size();
  // Removes every project of that name in the folder, not just the last one, and leaves a folder
  // of the same name alone.
  std::erase_if(f->members, [&](const Member& m) { return !m.folder && SameName(m.name, parts->back()); });
  if (f->members.size() == before) return -1;
  ++db->generation;
  return 0;
}

int BEXA_DB_MakeFolder(int h, const char* folder) {
  Database* db = FindDatabase(h);
  const auto parts = SplitPath(folder, kKeyMax);
  if (!db || !parts || parts->empty()) return -1;
  // Unlike BEXA_DB_AddProject this does not create parents; each level has to be made first.
  Folder* parent = ResolveFolder(db->root, *parts, parts->size() - 1, false);
  if (!parent) return -1;
  // An existing folder counts as success, and as nothing changed the generation stays.
  if (SubFolder(*parent, parts->back())) return 0;
  Member m;
  m.name = parts->back();
  m.folder = std::make_unique<Folder>();
  parent->members.push_back(std::move(m));
  ++db->generation;
  return 0;
}

int BEXA_DB_FindFirstMember(int h, const char* name, char* key) {
  Database* db = FindDatabase(h);
  if (!db || !name || !key) return 0;
  const std::string wanted(name);
  // Searches level by level, so the match nearest the root is found first. Only projects match,
  // and the result is 1 or 0 instead of the usual 0 or -1.
  std::deque<std::pair<const Folder*, std::string>> queue{{&db->root, ""}};
  while (!queue.empty()) {
    // Copied out of the queue, because pop_front destroys the entry that a reference would point
    // to.
    auto [f, path] = queue.front();
    queue.pop_front();
    for (const Member& m : f->members) {
      if (m.folder) {
        queue.emplace_back(m.folder.get(), path + "\\" + m.name);
      } else if (SameName(m.name, wanted)) {
        // The path starts with a backslash, as in "\Folder\Name". SplitPath skips the empty first
        // part, so the result can be used as a key directly.
        const std::string found = path + "\\" + m.name;
        if (found.size() > kKeyMax) return 0;
        std::memcpy(key, found.c_str(), found.size() + 1);
        return 1;
      }
    }
  }
  return 0;
}

int BEXA_DB_GetFilePath(int h, char* path) {
  Database* db = FindDatabase(h);
  if (!path) return -1;
  path[0] = 0;
  if (!db) return -1;
  // A leading slash marks a native path, which is converted; any other path is returned as it was
  // given to BEXA_DB_Open.
  const std::string windows = !db->path.empty() && db->path[0] == '/' ? KesuToWindowsPath(db->path.c_str()) : db->path;
  if (windows.size() > kPathMax) return -1;
  std::memcpy(path, windows.c_str(), windows.size() + 1);
  return 0;
}

int BEXA_PRO_Create(void) {
  const int h = g_nextSection++;
  Sections()[h] = std::make_unique<SectionObj>();
  return h;
}

int BEXA_PRO_Init(int section, int) {
  SectionObj* s = FindSection(section);
  if (!s) return -1;
  s->data = SectionData{};
  s->Changed();
  return 0;
}

// Success returns the handle itself, not 0.
int BEXA_PRO_Delete(int section) { return Sections().erase(section) ? section : -1; }

int BEXA_PRO_SetShape(int section, int kind, const double* dims, int count) {
  SectionObj* s = FindSection(section);
  // The count is checked before dims is read. An unknown kind with count 0 gets past this line,
  // and ShapeValid refuses it.
  if (!s || !dims || count != bexa::ShapeDimCount(kind)) return -1;
  std::vector<double> v(dims, dims + count);
  if (!bexa::ShapeValid(kind, v)) return -1;
  // Reached only after the values are accepted, so a refused call leaves the section as it was.
  // Offset, walls, groups and parameters start afresh.
  s->data = SectionData{};
  s->data.shape = kind;
  s->data.dims = std::move(v);
  s->Changed();
  // Has to follow Changed; otherwise the attributes would be sized by the lines of the former
  // shape.
  s->SizeAttributes();
  return 0;
}

int BEXA_PRO_GetShape(int section, double* dims) {
  SectionObj* s = FindSection(section);
  if (!s) return -1;
  if (dims)
    for (size_t i = 0; i < s->data.dims.size(); ++i) dims[i] = s->data.dims[i];
  return s->data.shape;
}

int BEXA_PRO_Calculate(int section) {
  SectionObj* s = FindSection(section);
  if (!s) return -1;
  // Forces a new calculation. The getters calculate on demand, so this call is mainly the way to
  // learn that a section has no area, which gives -1.
  s->calculated = false;
  return s->Results() ? 0 : -1;
}

int BEXA_PRO_Move(int section, double dy, double dz) {
  SectionObj* s = FindSection(section);
  if (!s || !std::isfinite(dy) || !std::isfinite(dz)) return -1;
  // Offsets add up over several calls. Shapes keep their dimensions and store the shift, while
  // wall lines are moved themselves; the number of lines is the same either way, so the attributes
  // still fit.
  if (s->data.shape) {
    s->data.dy += dy;
    s->data.dz += dz;
  } else {
    for (WLineRecord& w : s->data.walls) {
      w.y1 += dy;
      w.y2 += dy;
      w.z1 += dz;
      w.z2 += dz;
    }
  }
  s->Changed();
  return 0;
}

int BEXA_PRO_GetDrawingPoints(int section, BEXAdefDrawPt* buffer, int* count) {
  SectionObj* s = FindSection(section);
  if (!count) return -1;
  if (!s) {
    *count = 0;
    return -1;
  }
  const std::vector<BEXAdefDrawPt> points = bexa::DrawingPoints(s->data);
  // Meant for two calls: without a buffer the number of points comes back, then the buffer is
  // filled.
  if (!buffer) {
    *count = static_cast<int>(points.size());
    return 0;
  }
  // On entry count is the buffer's capacity, on return the number copied. With 20 points and a
  // capacity of 12 the first 12 are copied and the call still succeeds; a negative capacity counts
  // as 0.
  const size_t n = std::min(points.size(), static_cast<size_t>(std::max(*count, 0)));
  if (n > 0) std::memcpy(buffer, points.data(), n * sizeof(BEXAdefDrawPt));
  *count = static_cast<int>(n);
  return 0;
}

int BEXA_PRO_GetResultGqs(int section, GqsRecord* gqs) {
  SectionObj* s = FindSection(section);
  // The order matters: Results is only called on a section that was found.
  if (!s || !gqs || !s->Results()) return Zeroed(gqs);
  *gqs = s->Results()->gqs;
  return 0;
}

int BEXA_PRO_GetResultSqs(int section, SqsRecord* sqs) {
  SectionObj* s = FindSection(section);
  if (!s || !sqs || !s->Results()) return Zeroed(sqs);
  *sqs = s->Results()->sqs;
  return 0;
}

int BEXA_PRO_GetnTqs(int section) {
  SectionObj* s = FindSection(section);
  return s && s->Results() ? static_cast<int>(s->Results()->tqs.size()) : 0;
}

int BEXA_PRO_GetnTqe(int section, int sub) {
  SectionObj* s = FindSection(section);
  if (!s || !s->Results() || sub < 0 || static_cast<size_t>(sub) >= s->Results()->tqe.size()) return 0;
  return static_cast<int>(s->Results()->tqe[static_cast<size_t>(sub)].size());
}

int BEXA_PRO_GetResultTqe(int section, int sub, int element, TqeRecord* tqe) {
  // An element below the count proves that the section, its results and the part exist, since
  // BEXA_PRO_GetnTqe returns 0 otherwise. That is why the access below goes without checks.
  if (element < 0 || sub < 0 || element >= BEXA_PRO_GetnTqe(section, sub) || !tqe) return Zeroed(tqe);
  *tqe = FindSection(section)->Results()->tqe[static_cast<size_t>(sub)][static_cast<size_t>(element)];
  return 0;
}

int BEXA_PRO_GetResultTqs(int section, int sub, TqsRecord* tqs) {
  if (sub < 0 || sub >= BEXA_PRO_GetnTqs(section) || !tqs) return Zeroed(tqs);
  *tqs = FindSection(section)->Results()->tqs[static_cast<size_t>(sub)];
  return 0;
}

int BEXA_PRO_GetValues(int section, double* values) {
  SectionObj* s = FindSection(section);
  if (!values) return -1;
  if (!s || !s->Results()) {
    std::memset(values, 0, 24 * sizeof(double));
    return -1;
  }
  std::memcpy(values, s->Results()->values, 24 * sizeof(double));
  return 0;
}

int BEXA_PRO_GetnWLine(int section) {
  SectionObj* s = FindSection(section);
  return s ? static_cast<int>(s->Lines().size()) : 0;
}

int BEXA_PRO_GetWLine(int section, int index, WLineRecord* line) {
  SectionObj* s = FindSection(section);
  if (!s || !line || index < 0 || static_cast<size_t>(index) >= s->Lines().size()) return Zeroed(line);
  *line = s->Lines()[static_cast<size_t>(index)];
  return 0;
}

int BEXA_PRO_AddWLine(int section, WLineRecord line) {
  SectionObj* s = FindSection(section);
  if (!s || !bexa::WallValid(line)) return -1;
  if (s->data.shape) {
    // The shape becomes its model lines.
    s->data.walls = s->Lines();
    s->data.shape = 0;
    s->data.dims.clear();
    s->data.dy = s->data.dz = 0;
  }
  s->data.walls.push_back(line);
  s->data.groups.resize(s->data.walls.size() - 1);
  s->data.params.resize(s->data.walls.size() - 1);
  s->data.groups.emplace_back();
  s->data.params.push_back(0);
  s->Changed();
  return static_cast<int>(s->data.walls.size()) - 1;
}

int BEXA_PRO_GetWLineGroup(int section, int index, char* name) {
  SectionObj* s = FindSection(section);
  if (!name) return -1;
  name[0] = 0;
  if (!s || index < 0 || static_cast<size_t>(index) >= s->Lines().size()) return -1;
  // Makes sure the list reaches the index; attributes may be shorter than the lines until someone
  // asks for them.
  s->SizeAttributes();
  CopyName(s->data.groups[static_cast<size_t>(index)], name);
  return 0;
}

int BEXA_PRO_SetWLineGroup(int section, int first, int last, const char* name) {
  SectionObj* s = FindSection(section);
  // A name that is too long is refused instead of cut. The range includes both first and last and
  // is checked as a whole, so a bad end changes nothing.
  if (!s || !name || std::strlen(name) > kNameMax || first < 0 || last < first ||
      static_cast<size_t>(last) >= s->Lines().size())
    return -1;
  s->SizeAttributes();
  for (int i = first; i <= last; ++i) s->data.groups[static_cast<size_t>(i)] = name;
  // No call to Changed: the calculated results do not depend on groups and stay valid.
  return 0;
}

int BEXA_PRO_GetWLineParam(int section, int index, int* value) {
  SectionObj* s = FindSection(section);
  if (!value) return -1;
  *value = 0;
  if (!s || index < 0 || static_cast<size_t>(index) >= s->Lines().size()) return -1;
  s->SizeAttributes();
  *value = s->data.params[static_cast<size_t>(index)];
  return 0;
}

int BEXA_PRO_SetWLineParam(int section, int first, int last, int value) {
  SectionObj* s = FindSection(section);
  // The same inclusive range as in BEXA_PRO_SetWLineGroup; first equal to last sets a single line.
  if (!s || first < 0 || last < first || static_cast<size_t>(last) >= s->Lines().size()) return -1;
  s->SizeAttributes();
  for (int i = first; i <= last; ++i) s->data.params[static_cast<size_t>(i)] = value;
  return 0;
}

}  // extern "C"
