// The registry store: one text file per root key (or loaded hive), changed
// under a lock with re-read and atomic replacement. See winreg.h.
#include "winreg.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "kesufile.h"
#include "kesupath.h"
#include "sysutil.h"

using namespace kesu_sys;

namespace {

// ---- the tree ----

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::string name;
  std::string keyClass;
  uint64_t writeTime = 0;  // FILETIME ticks
  std::vector<Value> values;
  std::map<std::string, std::unique_ptr<Key>> subkeys;  // by folded name

  Value* FindValue(const std::string& n) {
    const std::string f = Fold(n);
    for (Value& v : values) {
      if (Fold(v.name) == f) return &v;
    }
    return nullptr;
  }
  Key* FindSub(const std::string& n) {
    auto it = subkeys.find(Fold(n));
    return it == subkeys.end() ? nullptr : it->second.get();
  }
  std::unique_ptr<Key> Clone() const {
    auto k = std::make_unique<Key>();
    k->name = name;
    k->keyClass = keyClass;
    k->writeTime = writeTime;
    k->values = values;
    for (const auto& [f, sub] : subkeys) k->subkeys[f] = sub->Clone();
    return k;
  }
};

uint64_t Now() {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const FILETIME ft = ToFileTime(ts);
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// ---- the text format ----

const char kHeader[] = "KESU-REGISTRY 1";

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Key names in section headers: "%XX" for "%", "]" and control characters.
std::string EscapeKeyName(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '%' || c == ']' || c == '[' || c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool UnescapeKeyName(const std::string& s, std::string* out) {
  out->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out->push_back(s[i]);
      continue;
    }
    if (i + 2 >= s.size()) return false;
    const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}

// Reads a quoted text at `pos`; moves `pos` past it.
bool ParseQuoted(const std::string& line, size_t* pos, std::string* out) {
  size_t i = *pos;
  if (i >= line.size() || line[i] != '"') return false;
  out->clear();
  for (++i; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      *pos = i + 1;
      return true;
    }
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    if (++i >= line.size()) return false;
    switch (line[i]) {
      case '\\': out->push_back('\\'); break;
      case '"': out->push_back('"'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'x': {
        if (i + 2 >= line.size()) return false;
        const int hi = HexDigit(line[i + 1]), lo = HexDigit(line[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return false;
}

std::string HexBytes(const std::vector<BYTE>& data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (BYTE b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool ParseHexBytes(const std::string& s, std::vector<BYTE>* out) {
  if (s.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < s.size(); i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<BYTE>(hi * 16 + lo));
  }
  return true;
}

// A text value stored with exactly one terminating zero and none inside.
bool IsPlainText(const std::vector<BYTE>& d) {
  return !d.empty() && d.back() == 0 && std::find(d.begin(), d.end() - 1, 0) == d.end() - 1;
}

// The strings of a multi-string value when it has the regular form (each
// string with its zero, then one more zero).
bool SplitMulti(const std::vector<BYTE>& d, std::vector<std::string>* out) {
  out->clear();
  if (d.empty() || d.back() != 0) return false;
  if (d.size() == 1) return true;
  if (d.size() < 2 || d[d.size() - 2] != 0) return false;
  std::string cur;
  for (size_t i = 0; i + 1 < d.size(); ++i) {
    if (d[i] == 0) {
      if (cur.empty()) return false;
      out->push_back(cur);
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(d[i]));
    }
  }
  return cur.empty();
}

std::string FormatValue(const Value& v) {
  std::string out = Quote(v.name) + "=";
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && IsPlainText(v.data)) {
    out += v.type == REG_SZ ? "sz:" : "expand_sz:";
    out += Quote(std::string(v.data.begin(), v.data.end() - 1));
    return out;
  }
  std::vector<std::string> strings;
  if (v.type == REG_MULTI_SZ && SplitMulti(v.data, &strings)) {
    out += "multi_sz:";
    for (size_t i = 0; i < strings.size(); ++i) {
      if (i) out += ",";
      out += Quote(strings[i]);
    }
    return out;
  }
  if (v.type == REG_DWORD && v.data.size() == 4) {
    const DWORD d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<DWORD>(v.data[3]) << 24);
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", d);
    return out + "dword:" + buf;
  }
  if (v.type == REG_BINARY) return out + "binary:" + HexBytes(v.data);
  char buf[32];
  std::snprintf(buf, sizeof buf, "hex(%u):", v.type);
  return out + buf + HexBytes(v.data);
}

bool ParseValue(const std::string& line, Value* v) {
  size_t pos = 0;
  if (!ParseQuoted(line, &pos, &v->name)) return false;
  if (pos >= line.size() || line[pos] != '=') return false;
  const size_t colon = line.find(':', pos);
  if (colon == std::string::npos) return false;
  const std::string kind = line.substr(pos + 1, colon - pos - 1);
  const std::string rest = line.substr(colon + 1);
  v->data.clear();
  if (kind == "sz" || kind == "expand_sz") {
    v->type = kind == "sz" ? REG_SZ : REG_EXPAND_SZ;
    std::string text;
    size_t p = 0;
    if (!ParseQuoted(rest, &p, &text) || p != rest.size()) return false;
    v->data.assign(text.begin(), text.end());
    v->data.push_back(0);
    return true;
  }
  if (kind == "multi_sz") {
    v->type = REG_MULTI_SZ;
    size_t p = 0;
    while (p < rest.size()) {
      std::string text;
      if (!ParseQuoted(rest, &p, &text) || text.empty()) return false;
      v->data.insert(v->data.end(), text.begin(), text.end());
      v->data.push_back(0);
      if (p < rest.size()) {
        if (rest[p] != ',') return false;
        ++p;
        if (p == rest.size()) return false;
      }
    }
    v->data.push_back(0);
    return true;
  }
  if (kind == "dword") {
    if (rest.size() != 10 || rest.compare(0, 2, "0x") != 0) return false;
    DWORD d = 0;
    for (size_t i = 2; i < rest.size(); ++i) {
      const int h = HexDigit(rest[i]);
      if (h < 0) return false;
      d = d * 16 + static_cast<DWORD>(h);
    }
    v->type = REG_DWORD;
    v->data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
    return true;
  }
  if (kind == "binary") {
    v->type = REG_BINARY;
    return ParseHexBytes(rest, &v->data);
  }
  if (kind.size() > 5 && kind.compare(0, 4, "hex(") == 0 && kind.back() == ')') {
    char* end = nullptr;
    const std::string num = kind.substr(4, kind.size() - 5);
    const unsigned long t = std::strtoul(num.c_str(), &end, 10);
    if (num.empty() || *end || t > 0xFFFFFFFFul) return false;
    v->type = static_cast<DWORD>(t);
    return ParseHexBytes(rest, &v->data);
  }
  return false;
}

void WriteKey(const Key& key, const std::string& path, std::string* out) {
  *out += "\n[" + path + "]\n";
  if (!key.keyClass.empty()) *out += "@class=" + Quote(key.keyClass) + "\n";
  *out += "@time=" + std::to_string(key.writeTime) + "\n";
  for (const Value& v : key.values) *out += FormatValue(v) + "\n";
  for (const auto& [folded, sub] : key.subkeys) {
    WriteKey(*sub, path.empty() ? EscapeKeyName(sub->name) : path + "\\" + EscapeKeyName(sub->name), out);
  }
}

std::string Serialize(const Key& root) {
  std::string out = std::string(kHeader) + "\n";
  WriteKey(root, "", &out);
  return out;
}

// Parses a whole store file; false (with the line) when it is damaged.
bool Parse(const std::string& text, Key* root, int* badLine) {
  *badLine = 0;
  Key* current = nullptr;
  bool header = false;
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    *badLine = lineNo;
    if (!header) {
      if (line != kHeader) return false;
      header = true;
      continue;
    }
    if (line[0] == '[') {
      if (line.back() != ']') return false;
      const std::string path = line.substr(1, line.size() - 2);
      current = root;
      size_t p = 0;
      while (!path.empty() && p <= path.size()) {
        size_t next = path.find('\\', p);
        if (next == std::string::npos) next = path.size();
        std::string name;
        if (next == p || !UnescapeKeyName(path.substr(p, next - p), &name)) return false;
        Key* sub = current->FindSub(name);
        if (!sub) {
          auto k = std::make_unique<Key>();
          k->name = name;
          sub = k.get();
          current->subkeys[Fold(name)] = std::move(k);
        }
        current = sub;
        p = next + 1;
      }
      continue;
    }
    if (!current) return false;
    if (line.compare(0, 7, "@class=") == 0) {
      size_t p = 7;
      if (!ParseQuoted(line, &p, &current->keyClass) || p != line.size()) return false;
      continue;
    }
    if (line.compare(0, 6, "@time=") == 0) {
      char* end = nullptr;
      current->writeTime = std::strtoull(line.c_str() + 6, &end, 10);
      if (*end) return false;
      continue;
    }
    Value v;
    if (!ParseValue(line, &v)) return false;
    if (Value* existing = current->FindValue(v.name)) {
      *existing = std::move(v);
    } else {
      current->values.push_back(std::move(v));
    }
  }
  *badLine = lineNo + 1;
  return header;
}

bool ReadWhole(const std::string& path, std::string* out, int* err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return false;
  }
  out->clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (!MakeDirs(DirName(dir))) return false;
  return ::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

// Writes `text` to `path` whole or not at all (kesufile.h): 0 or errno.
int WriteAtomically(const std::string& path, const std::string& text) {
  if (!MakeDirs(DirName(path))) return errno ? errno : EACCES;
  const int err = KesuWriteFile(path, text);
  return err == KESU_WRITE_PROTECTED ? EACCES : err;
}

LONG Win32OfErrno(int err) {
  if (err == EACCES || err == EPERM || err == EROFS) return ERROR_ACCESS_DENIED;
  if (err == ENOSPC) return ERROR_DISK_FULL;
  return ERROR_CANTWRITE;
}

// ---- the stores ----

struct Store {
  std::string file;  // native
  std::unique_ptr<Key> root = std::make_unique<Key>();
  bool haveSignature = false;
  struct stat signature {};
  bool damaged = false;
  bool unreadable = false;
  std::set<std::string> reported;  // damaged contents already reported

  static bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
  }

  // Reads the file again when it changed since it was read last.
  void Refresh() {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) {
        unreadable = true;
        return;
      }
      if (haveSignature || damaged) root = std::make_unique<Key>();
      haveSignature = false;
      damaged = false;
      unreadable = false;
      return;
    }
    if (haveSignature && SameFile(st, signature)) return;
    std::string text;
    int err = 0;
    auto fresh = std::make_unique<Key>();
    int badLine = 0;
    if (!ReadWhole(file, &text, &err)) {
      // Unreadable: keep what was read before, try again next time; no
      // change may replace a file that could not be read.
      unreadable = true;
      return;
    }
    unreadable = false;
    haveSignature = true;
    signature = st;
    if (Parse(text, fresh.get(), &badLine)) {
      root = std::move(fresh);
      damaged = false;
      return;
    }
    root = std::make_unique<Key>();
    damaged = true;
    const std::string id = std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
                           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (reported.insert(id).second) {
      std::fprintf(stderr,
                   "Registry store %s is damaged (line %d): it is read as empty and kept as it is until the "
                   "next change, which saves it as %s.damaged.\n",
                   file.c_str(), badLine, file.c_str());
    }
  }

  // Runs `change` on the current tree under the store's lock and writes the
  // result when it answers ERROR_SUCCESS.
  LONG Modify(const std::function<LONG(Key&)>& change) {
    if (!MakeDirs(DirName(file))) return ERROR_ACCESS_DENIED;
    const std::string lockName = file + ".lock";
    int lockFd = ::open(lockName.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lockFd < 0) return Win32OfErrno(errno);
    while (::flock(lockFd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        const int err = errno;
        ::close(lockFd);
        return Win32OfErrno(err);
      }
    }
    Refresh();
    if (unreadable) {
      ::flock(lockFd, LOCK_UN);
      ::close(lockFd);
      return ERROR_CANTREAD;
    }
    auto working = root->Clone();
    LONG result = change(*working);
    if (result == ERROR_SUCCESS) {
      if (damaged) {
        // Keep the damaged file beside the new one.
        std::string backup = file + ".damaged";
        struct stat st;
        for (int i = 1; ::lstat(backup.c_str(), &st) == 0; ++i) backup = file + ".damaged." + std::to_string(i);
        if (::rename(file.c_str(), backup.c_str()) != 0) result = Win32OfErrno(errno);
      }
    }
    if (result == ERROR_SUCCESS) {
      const int err = WriteAtomically(file, Serialize(*working));
      if (err) {
        result = Win32OfErrno(err);
      } else {
        root = std::move(working);
        damaged = false;
        struct stat st;
        haveSignature = ::stat(file.c_str(), &st) == 0;
        if (haveSignature) signature = st;
      }
    }
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return result;
  }
};

std::recursive_mutex& Mutex() {
  static std::recursive_mutex m;
  return m;
}

std::map<std::string, std::shared_ptr<Store>>& Stores() {
  static auto* stores = new std::map<std::string, std::shared_ptr<Store>>();
  return *stores;
}

std::shared_ptr<Store> StoreFor(const std::string& file) {
  auto& stores = Stores();
  auto it = stores.find(file);
  if (it != stores.end()) return it->second;
  auto s = std::make_shared<Store>();
  s->file = file;
  stores[file] = s;
  return s;
}

const char* const kRootNames[] = {"HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                                  "HKEY_USERS",            "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                  "HKEY_DYN_DATA"};

int RootIndex(HKEY key) {
  const ULONG_PTR v = reinterpret_cast<ULONG_PTR>(key);
  if (v >= 0x80000000u && v <= 0x80000006u) return static_cast<int>(v - 0x80000000u);
  return -1;
}

std::string UserStoreFolder() { return ConfigFolder() + "/registry"; }

bool Writable(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK) == 0;
  const std::string parent = DirName(dir);
  return !parent.empty() && parent != dir && Writable(parent);
}

std::string RootFile(int index) {
  const std::string name = std::string(kRootNames[index]) + ".reg";
  if (const char* r = std::getenv("KESU_REGISTRY"); r && *r) return KesuToNativePath(r) + "/" + name;
  if (index == 2) {
    if (const char* root = std::getenv("KESU_ROOT"); root && *root) {
      const std::string dir = KesuToNativePath(root) + "/registry";
      if (Writable(dir)) return dir + "/" + name;
    }
  }
  return UserStoreFolder() + "/" + name;
}

// Hives loaded with RegLoadKeyA: (root index, folded name) -> store.
struct Mount {
  std::string name;
  std::shared_ptr<Store> store;
};
std::map<std::pair<int, std::string>, Mount>& Mounts() {
  static auto* mounts = new std::map<std::pair<int, std::string>, Mount>();
  return *mounts;
}

// ---- key handles ----

struct KeyHandle {
  std::shared_ptr<Store> store;
  std::vector<std::string> path;  // below the store's root
  REGSAM access = KEY_ALL_ACCESS;
  bool mounted = false;  // the store is a loaded hive that may go away
};

std::set<KeyHandle*>& OpenKeys() {
  static auto* keys = new std::set<KeyHandle*>();
  return *keys;
}

// The store and path a handle stands for; false for an unknown handle.
bool Resolve(HKEY key, KeyHandle* out) {
  const int root = RootIndex(key);
  if (root >= 0) {
    out->store = StoreFor(RootFile(root));
    out->path.clear();
    out->access = KEY_ALL_ACCESS;
    out->mounted = false;
    return true;
  }
  auto* h = reinterpret_cast<KeyHandle*>(key);
  if (!OpenKeys().count(h)) return false;
  *out = *h;
  return true;
}

// Splits "a\b\c"; false for a path that begins with a backslash or has a
// name longer than the platform allows.
bool SplitPath(LPCSTR subKey, std::vector<std::string>* parts) {
  parts->clear();
  if (!subKey) return true;
  std::string s(subKey);
  if (!s.empty() && s[0] == '\\') return false;
  size_t p = 0;
  while (p < s.size()) {
    size_t next = s.find('\\', p);
    if (next == std::string::npos) next = s.size();
    if (next > p) {
      if (next - p > 255) return false;
      parts->push_back(s.substr(p, next - p));
    }
    p = next + 1;
  }
  return true;
}

// Continues `base` by `parts`, switching to a loaded hive when the path
// enters one.
KeyHandle Descend(const KeyHandle& base, int rootIndex, const std::vector<std::string>& parts, size_t* consumed) {
  KeyHandle h = base;
  size_t i = 0;
  if (rootIndex >= 0 && base.path.empty() && !parts.empty()) {
    auto it = Mounts().find({rootIndex, Fold(parts[0])});
    if (it != Mounts().end()) {
      h.store = it->second.store;
      h.mounted = true;
      i = 1;
    }
  }
  for (; i < parts.size(); ++i) h.path.push_back(parts[i]);
  if (consumed) *consumed = parts.size();
  return h;
}

// The handle's root index when it is a predefined key, for hive look-up.
int RootOfHandle(HKEY key) { return RootIndex(key); }

Key* Walk(Key* root, const std::vector<std::string>& path) {
  Key* k = root;
  for (const std::string& p : path) {
    k = k->FindSub(p);
    if (!k) return nullptr;
  }
  return k;
}

bool StillMounted(const KeyHandle& h) {
  if (!h.mounted) return true;
  for (const auto& [id, m] : Mounts()) {
    if (m.store == h.store) return true;
  }
  return false;
}

// Looks up the key of a handle for reading.
LONG ReadKey(HKEY key, REGSAM need, KeyHandle* h, Key** k) {
  if (!Resolve(key, h)) return ERROR_INVALID_HANDLE;
  if (need && (h->access & need) != need) return ERROR_ACCESS_DENIED;
  if (!StillMounted(*h)) return ERROR_KEY_DELETED;
  h->store->Refresh();
  *k = Walk(h->store->root.get(), h->path);
  return *k ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

HKEY NewHandle(const KeyHandle& h) {
  auto* p = new KeyHandle(h);
  OpenKeys().insert(p);
  return reinterpret_cast<HKEY>(p);
}

LONG CopyText(const std::string& s, LPSTR buffer, LPDWORD size) {
  if (!size) return buffer ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  if (!buffer) {
    *size = static_cast<DWORD>(s.size());
    return ERROR_SUCCESS;
  }
  if (*size <= s.size()) {
    *size = static_cast<DWORD>(s.size());
    return ERROR_MORE_DATA;
  }
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  *size = static_cast<DWORD>(s.size());
  return ERROR_SUCCESS;
}

LONG CopyData(const Value& v, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (type) *type = v.type;
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  if (!dataSize) return ERROR_SUCCESS;
  const DWORD need = static_cast<DWORD>(v.data.size());
  if (data && *dataSize < need) {
    *dataSize = need;
    return ERROR_MORE_DATA;
  }
  if (data && need) std::memcpy(data, v.data.data(), need);
  *dataSize = need;
  return ERROR_SUCCESS;
}

FILETIME ToFT(uint64_t t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return ft;
}

// Reads a hive file strictly: a damaged one is refused.
LONG ReadHiveFile(LPCSTR file, std::unique_ptr<Key>* out, std::string* native) {
  if (!file || !*file) return ERROR_INVALID_PARAMETER;
  *native = KesuToNativePath(file);
  std::string text;
  int err = 0;
  if (!ReadWhole(*native, &text, &err)) return err == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
  auto root = std::make_unique<Key>();
  int badLine = 0;
  if (!Parse(text, root.get(), &badLine)) return ERROR_BADDB;
  *out = std::move(root);
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle base;
  if (!Resolve(key, &base)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (!SplitPath(subKey, &parts)) return ERROR_BAD_PATHNAME;
  KeyHandle h = Descend(base, RootOfHandle(key), parts, nullptr);
  if (!StillMounted(h)) return ERROR_KEY_DELETED;
  h.store->Refresh();
  if (!Walk(h.store->root.get(), h.path)) return ERROR_FILE_NOT_FOUND;
  h.access = access & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
  *result = NewHandle(h);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR keyClass, DWORD, REGSAM access,
                     LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result || !subKey) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle base;
  if (!Resolve(key, &base)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (!SplitPath(subKey, &parts)) return ERROR_BAD_PATHNAME;
  KeyHandle h = Descend(base, RootOfHandle(key), parts, nullptr);
  if (!StillMounted(h)) return ERROR_KEY_DELETED;
  h.store->Refresh();
  DWORD how = REG_OPENED_EXISTING_KEY;
  if (!Walk(h.store->root.get(), h.path)) {
    if (!parts.empty() && (base.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
    const std::string cls = keyClass ? keyClass : "";
    const LONG r = h.store->Modify([&](Key& root) -> LONG {
      Key* k = &root;
      for (size_t i = 0; i < h.path.size(); ++i) {
        Key* sub = k->FindSub(h.path[i]);
        if (!sub) {
          auto fresh = std::make_unique<Key>();
          fresh->name = h.path[i];
          fresh->writeTime = Now();
          if (i + 1 == h.path.size()) {
            fresh->keyClass = cls;
            how = REG_CREATED_NEW_KEY;
          }
          sub = fresh.get();
          k->writeTime = Now();
          k->subkeys[Fold(h.path[i])] = std::move(fresh);
        }
        k = sub;
      }
      // Another process may have made it meanwhile: nothing to write then.
      return how == REG_CREATED_NEW_KEY ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
    });
    if (r != ERROR_SUCCESS && r != ERROR_ALREADY_EXISTS) return r;
  }
  if (disposition) *disposition = how;
  h.access = access & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
  *result = NewHandle(h);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (RootIndex(key) >= 0) return ERROR_SUCCESS;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto* h = reinterpret_cast<KeyHandle*>(key);
  if (!OpenKeys().erase(h)) return ERROR_INVALID_HANDLE;
  delete h;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  Key* k = nullptr;
  if (LONG r = ReadKey(key, KEY_QUERY_VALUE, &h, &k)) return r;
  const Value* v = k->FindValue(valueName ? valueName : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  return CopyData(*v, type, data, dataSize);
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  const std::string name = valueName ? valueName : "";
  if (name.size() > 16383) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  Key* k = nullptr;
  if (LONG r = ReadKey(key, KEY_SET_VALUE, &h, &k)) return r;
  Value nv;
  nv.name = name;
  nv.type = type;
  if (dataSize) nv.data.assign(data, data + dataSize);
  return h.store->Modify([&](Key& root) -> LONG {
    Key* target = Walk(&root, h.path);
    if (!target) return ERROR_KEY_DELETED;
    if (Value* existing = target->FindValue(name)) {
      existing->type = nv.type;
      existing->data = nv.data;
    } else {
      target->values.push_back(nv);
    }
    target->writeTime = Now();
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle base;
  if (!Resolve(key, &base)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (!SplitPath(subKey, &parts)) return ERROR_BAD_PATHNAME;
  KeyHandle h = Descend(base, RootOfHandle(key), parts, nullptr);
  if (!StillMounted(h)) return ERROR_KEY_DELETED;
  if (h.path.empty()) return ERROR_ACCESS_DENIED;  // a root key or a loaded hive's root
  h.store->Refresh();
  Key* target = Walk(h.store->root.get(), h.path);
  if (!target) return parts.empty() ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
  if (!target->subkeys.empty()) return ERROR_ACCESS_DENIED;
  return h.store->Modify([&](Key& root) -> LONG {
    std::vector<std::string> parentPath(h.path.begin(), h.path.end() - 1);
    Key* parent = Walk(&root, parentPath);
    Key* doomed = parent ? parent->FindSub(h.path.back()) : nullptr;
    if (!doomed) return ERROR_FILE_NOT_FOUND;
    if (!doomed->subkeys.empty()) return ERROR_ACCESS_DENIED;
    parent->subkeys.erase(Fold(h.path.back()));
    parent->writeTime = Now();
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
  const std::string name = valueName ? valueName : "";
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  Key* k = nullptr;
  if (LONG r = ReadKey(key, KEY_SET_VALUE, &h, &k)) return r;
  if (!k->FindValue(name)) return ERROR_FILE_NOT_FOUND;
  return h.store->Modify([&](Key& root) -> LONG {
    Key* target = Walk(&root, h.path);
    if (!target) return ERROR_KEY_DELETED;
    const std::string f = Fold(name);
    auto it = std::find_if(target->values.begin(), target->values.end(),
                           [&](const Value& v) { return Fold(v.name) == f; });
    if (it == target->values.end()) return ERROR_FILE_NOT_FOUND;
    target->values.erase(it);
    target->writeTime = Now();
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass,
                   LPDWORD classSize, PFILETIME lastWriteTime) {
  if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  Key* k = nullptr;
  if (LONG r = ReadKey(key, KEY_ENUMERATE_SUB_KEYS, &h, &k)) return r;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->subkeys.begin();
  std::advance(it, index);
  const Key& sub = *it->second;
  if (LONG r = CopyText(sub.name, name, nameSize)) return r;
  if (keyClass || classSize) {
    if (LONG r = CopyText(sub.keyClass, keyClass, classSize)) return r;
  }
  if (lastWriteTime) *lastWriteTime = ToFT(sub.writeTime);
  return ERROR_SUCCESS;
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize) {
  if (!valueName || !valueNameSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  Key* k = nullptr;
  if (LONG r = ReadKey(key, KEY_QUERY_VALUE, &h, &k)) return r;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = k->values[index];
  if (LONG r = CopyText(v.name, valueName, valueNameSize)) return r;
  return CopyData(v, type, data, dataSize);
}

LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                      LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                      PFILETIME lastWriteTime) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  Key* k = nullptr;
  if (LONG r = ReadKey(key, KEY_QUERY_VALUE, &h, &k)) return r;
  if (keyClass || classSize) {
    if (LONG r = CopyText(k->keyClass, keyClass, classSize)) return r;
  }
  DWORD maxSub = 0, maxClass = 0, maxName = 0, maxData = 0;
  for (const auto& [f, sub] : k->subkeys) {
    maxSub = std::max<DWORD>(maxSub, static_cast<DWORD>(sub->name.size()));
    maxClass = std::max<DWORD>(maxClass, static_cast<DWORD>(sub->keyClass.size()));
  }
  for (const Value& v : k->values) {
    maxName = std::max<DWORD>(maxName, static_cast<DWORD>(v.name.size()));
    maxData = std::max<DWORD>(maxData, static_cast<DWORD>(v.data.size()));
  }
  if (subKeys) *subKeys = static_cast<DWORD>(k->subkeys.size());
  if (maxSubKeyLength) *maxSubKeyLength = maxSub;
  if (maxClassLength) *maxClassLength = maxClass;
  if (values) *values = static_cast<DWORD>(k->values.size());
  if (maxValueNameLength) *maxValueNameLength = maxName;
  if (maxValueLength) *maxValueLength = maxData;
  if (securityDescriptorSize) *securityDescriptorSize = 0;
  if (lastWriteTime) *lastWriteTime = ToFT(k->writeTime);
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  return Resolve(key, &h) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegConnectRegistryA(LPCSTR machineName, HKEY key, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (RootIndex(key) < 0) return ERROR_INVALID_HANDLE;
  if (machineName && *machineName) {
    std::string name(machineName);
    while (!name.empty() && name[0] == '\\') name.erase(0, 1);
    char local[256];
    DWORD size = sizeof local;
    if (!GetComputerNameA(local, &size) || !EqualNoCase(name, local)) return ERROR_BAD_NETPATH;
  }
  *result = key;
  return ERROR_SUCCESS;
}

LONG RegLoadKeyA(HKEY key, LPCSTR subKey, LPCSTR file) {
  const int root = RootIndex(key);
  if (root != 2 && root != 3) return ERROR_INVALID_PARAMETER;  // HKEY_LOCAL_MACHINE, HKEY_USERS
  std::vector<std::string> parts;
  if (!subKey || !SplitPath(subKey, &parts) || parts.size() != 1) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  if (Mounts().count({root, Fold(parts[0])})) return ERROR_ALREADY_EXISTS;
  std::unique_ptr<Key> content;
  std::string native;
  if (LONG r = ReadHiveFile(file, &content, &native)) return r;
  auto store = std::make_shared<Store>();  // its own instance: it goes with the unload
  store->file = native;
  store->Refresh();
  Mounts()[{root, Fold(parts[0])}] = Mount{parts[0], store};
  return ERROR_SUCCESS;
}

LONG RegUnLoadKeyA(HKEY key, LPCSTR subKey) {
  const int root = RootIndex(key);
  std::vector<std::string> parts;
  if (root < 0 || !subKey || !SplitPath(subKey, &parts) || parts.size() != 1) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return Mounts().erase({root, Fold(parts[0])}) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegSaveKeyA(HKEY key, LPCSTR file, LPSECURITY_ATTRIBUTES) {
  if (!file || !*file) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  Key* k = nullptr;
  if (LONG r = ReadKey(key, 0, &h, &k)) return r;
  const std::string native = KesuToNativePath(file);
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0) return ERROR_ALREADY_EXISTS;
  auto copy = k->Clone();
  copy->name.clear();
  const int err = WriteAtomically(native, Serialize(*copy));
  if (err == ENOENT) return ERROR_PATH_NOT_FOUND;
  return err ? Win32OfErrno(err) : ERROR_SUCCESS;
}

LONG RegRestoreKeyA(HKEY key, LPCSTR file, DWORD) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  Key* k = nullptr;
  if (LONG r = ReadKey(key, KEY_SET_VALUE, &h, &k)) return r;
  std::unique_ptr<Key> content;
  std::string native;
  if (LONG r = ReadHiveFile(file, &content, &native)) return r;
  return h.store->Modify([&](Key& root) -> LONG {
    Key* target = Walk(&root, h.path);
    if (!target) return ERROR_KEY_DELETED;
    target->values = content->values;
    target->subkeys.clear();
    for (const auto& [f, sub] : content->subkeys) target->subkeys[f] = sub->Clone();
    target->writeTime = Now();
    return ERROR_SUCCESS;
  });
}

LONG RegReplaceKeyA(HKEY key, LPCSTR subKey, LPCSTR newFile, LPCSTR oldFile) {
  if (!newFile || !*newFile || !oldFile || !*oldFile) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle base;
  if (!Resolve(key, &base)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (!SplitPath(subKey, &parts)) return ERROR_BAD_PATHNAME;
  KeyHandle h = Descend(base, RootOfHandle(key), parts, nullptr);
  if (!h.path.empty()) return ERROR_INVALID_PARAMETER;  // only a whole store file can be replaced
  std::unique_ptr<Key> content;
  std::string newNative;
  if (LONG r = ReadHiveFile(newFile, &content, &newNative)) return r;
  const std::string oldNative = KesuToNativePath(oldFile);
  struct stat st;
  if (::lstat(oldNative.c_str(), &st) == 0) return ERROR_ALREADY_EXISTS;
  std::string text;
  return h.store->Modify([&](Key& root) -> LONG {
    // The current content goes to the old file, the new one takes its place.
    const int err = WriteAtomically(oldNative, Serialize(root));
    if (err) return err == ENOENT ? ERROR_PATH_NOT_FOUND : Win32OfErrno(err);
    root.values = content->values;
    root.subkeys.clear();
    for (const auto& [f, sub] : content->subkeys) root.subkeys[f] = sub->Clone();
    root.keyClass = content->keyClass;
    root.writeTime = Now();
    return ERROR_SUCCESS;
  });
}

namespace {
LONG NotSupported(HKEY key) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  KeyHandle h;
  return Resolve(key, &h) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_HANDLE;
}
}  // namespace

LONG RegGetKeySecurity(HKEY key, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR, LPDWORD) { return NotSupported(key); }
LONG RegSetKeySecurity(HKEY key, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR) { return NotSupported(key); }
LONG RegNotifyChangeKeyValue(HKEY key, BOOL, DWORD, HANDLE, BOOL) { return NotSupported(key); }
