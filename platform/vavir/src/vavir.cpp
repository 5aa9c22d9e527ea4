// The document library over pugixml. The XML tree itself is the store:
// values live as attribute text, the types of an element's non-string
// attributes in its reserved attribute "_t", so opening and saving cost
// little more than parsing and printing the XML. Ids are handed out lazily:
// an element or attribute enters the handle table only when a caller first
// receives it, which keeps opening a large document free of per-element work.
#include "VAVIR.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "handletable.h"
#include "kesufile.h"
#include "kesupath.h"
#include "vavirtext.h"

namespace vavir {
namespace {

using pugi::xml_attribute;
using pugi::xml_attribute_struct;
using pugi::xml_node;
using pugi::xml_node_struct;

struct Document;

struct ElementRef {
  Document* doc;
  xml_node_struct* node;
  int id;
};

struct AttributeRef {
  Document* doc;
  xml_node_struct* owner;
  xml_attribute_struct* attr;
  int id;
};

struct Document {
  int id = 0;
  std::string fileName;  // Windows form, as the caller gave it
  pugi::xml_document xml;
  // Everything of this document that has an id, by tree object.
  std::unordered_map<const xml_node_struct*, std::unique_ptr<ElementRef>> elements;
  std::unordered_map<const xml_attribute_struct*, std::unique_ptr<AttributeRef>> attributes;
  // Elements were added since the nesting was last found within its limit
  // (on opening or saving), so the next save walks the tree once more.
  bool mayBeTooDeep = false;
};

// Open documents by id. Never destroyed, so that a library's static
// destructor may still close its documents at process exit.
std::unordered_map<int, std::unique_ptr<Document>>& Documents() {
  static auto* documents = new std::unordered_map<int, std::unique_ptr<Document>>;
  return *documents;
}

// Computed texts handed back to callers live here for a few calls.
const char* Keep(std::string text) {
  static thread_local std::array<std::string, 16> ring;
  static thread_local size_t next = 0;
  std::string& slot = ring[next++ % ring.size()];
  slot = std::move(text);
  return slot.c_str();
}

const char* KeepDecoded(const char* stored) {
  std::string buffer;
  const char* name = DecodeName(stored, buffer);
  return name == stored ? stored : Keep(std::move(buffer));
}

// ---- look-ups ----

Document* FindDoc(int id) { return CHandleTable::Find<Document>(id); }
ElementRef* FindElement(int id) { return CHandleTable::Find<ElementRef>(id); }
AttributeRef* FindAttribute(int id) { return CHandleTable::Find<AttributeRef>(id); }

int IdOf(Document* doc, xml_node node) {
  if (!node) return 0;
  auto& slot = doc->elements[node.internal_object()];
  if (!slot) {
    slot = std::make_unique<ElementRef>(ElementRef{doc, node.internal_object(), 0});
    slot->id = CHandleTable::Add(slot.get());
  }
  return slot->id;
}

int IdOf(Document* doc, xml_node owner, xml_attribute attr) {
  if (!attr) return 0;
  auto& slot = doc->attributes[attr.internal_object()];
  if (!slot) {
    slot = std::make_unique<AttributeRef>(AttributeRef{doc, owner.internal_object(), attr.internal_object(), 0});
    slot->id = CHandleTable::Add(slot.get());
  }
  return slot->id;
}

bool IsTypesAttr(xml_attribute a) { return std::strcmp(a.name(), kTypesAttr) == 0; }

xml_node FirstElement(xml_node n) {
  while (n && n.type() != pugi::node_element) n = n.next_sibling();
  return n;
}
xml_node FirstChildElement(xml_node parent) { return FirstElement(parent.first_child()); }
xml_node NextElement(xml_node n) { return FirstElement(n.next_sibling()); }

xml_node FindChild(xml_node parent, const char* stored, xml_node after = xml_node()) {
  xml_node c = after ? NextElement(after) : FirstChildElement(parent);
  for (; c; c = NextElement(c))
    if (std::strcmp(c.name(), stored) == 0) return c;
  return xml_node();
}

xml_attribute FindAttr(xml_node n, const char* stored) {
  for (xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (std::strcmp(a.name(), stored) == 0) return a;
  return xml_attribute();
}

xml_attribute FirstUserAttr(xml_attribute a) {
  while (a && IsTypesAttr(a)) a = a.next_attribute();
  return a;
}

// Calls f(node) for every node of the subtree in document order, without
// recursion (a document may be nested arbitrarily deep).
template <class F>
void ForEachNode(xml_node top, F f) {
  xml_node n = top;
  while (n) {
    f(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != top && !n.next_sibling()) n = n.parent();
    if (n == top) break;
    n = n.next_sibling();
  }
}

bool IsRoot(xml_node n) { return n.parent() && n.parent().type() == pugi::node_document; }

// No document this system writes nests deeper than a few levels (a position
// 6, the profile database at most 131 with its deepest folders). Printing
// indents each line by its depth, so a tree nested without bound would
// make a file quadratic in its size; deeper documents are neither read nor
// written.
constexpr int kMaxDepth = 256;

// Whether an element below `top` (which counts as level 1) lies deeper than
// kMaxDepth levels; walks without recursion and stops at the first.
bool TooDeep(xml_node top) {
  if (!top) return false;
  xml_node n = top;
  int depth = 1;
  for (;;) {
    if (xml_node child = FirstChildElement(n)) {
      if (++depth > kMaxDepth) return true;
      n = child;
      continue;
    }
    while (n != top && !NextElement(n)) {
      n = n.parent();
      --depth;
    }
    if (n == top) return false;
    n = NextElement(n);
  }
}

// Why the last opening or saving failed, for the user; "" after success.
std::string& LastError() {
  static auto* text = new std::string;
  return *text;
}

std::string TooDeepText() { return "Elemente tiefer als " + std::to_string(kMaxDepth) + " Ebenen verschachtelt"; }

bool Failed(const std::string& why) {
  LastError() = why;
  return false;
}

// ---- attribute types ----

int UserIndex(xml_node n, xml_attribute target) {
  int i = 0;
  for (xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    if (a == target) return i;
    if (!IsTypesAttr(a)) ++i;
  }
  return -1;
}

char TypeAt(xml_node n, int index) {
  xml_attribute t = n.attribute(kTypesAttr);
  if (!t || index < 0) return 's';
  const char* s = t.value();
  size_t len = std::strlen(s);
  if (static_cast<size_t>(index) >= len) return 's';
  char c = s[index];
  return (c == 'i' || c == 'd' || c == 'b') ? c : 's';
}

char TypeOf(xml_node n, xml_attribute a) { return TypeAt(n, UserIndex(n, a)); }

void StoreTypes(xml_node n, std::string types) {
  while (!types.empty() && types.back() == 's') types.pop_back();
  xml_attribute t = n.attribute(kTypesAttr);
  if (types.empty()) {
    if (t) n.remove_attribute(t);
  } else {
    if (!t) t = n.append_attribute(kTypesAttr);
    t.set_value(types.c_str());
  }
}

std::string CurrentTypes(xml_node n) {
  xml_attribute t = n.attribute(kTypesAttr);
  return t ? t.value() : "";
}

void SetTypeAt(xml_node n, int index, char type) {
  if (TypeAt(n, index) == type) return;
  std::string types = CurrentTypes(n);
  if (types.size() <= static_cast<size_t>(index)) types.resize(static_cast<size_t>(index) + 1, 's');
  types[static_cast<size_t>(index)] = type;
  StoreTypes(n, std::move(types));
}

void InsertTypeAt(xml_node n, int index, char type) {
  std::string types = CurrentTypes(n);
  if (types.size() <= static_cast<size_t>(index)) {
    if (type == 's') return;
    types.resize(static_cast<size_t>(index), 's');
    types += type;
  } else {
    types.insert(types.begin() + index, type);
  }
  StoreTypes(n, std::move(types));
}

void EraseTypeAt(xml_node n, int index) {
  std::string types = CurrentTypes(n);
  if (static_cast<size_t>(index) >= types.size()) return;
  types.erase(types.begin() + index);
  StoreTypes(n, std::move(types));
}

// The root's header attributes stand first, in this order.
int HeaderRank(const char* stored) {
  if (std::strcmp(stored, "progname") == 0) return 0;
  if (std::strcmp(stored, "modulename") == 0) return 1;
  if (std::strcmp(stored, "version") == 0) return 2;
  return 3;
}

// Sets an attribute's text and type, adding it when missing.
bool SetAttr(int element, const char* name, const char* text, char type) {
  ElementRef* e = FindElement(element);
  if (!e) return false;
  std::string buffer;
  const char* stored = EncodeName(name, true, buffer);
  if (!stored) return false;
  xml_node n(e->node);
  xml_attribute a = FindAttr(n, stored);
  if (a) {
    a.set_value(text);
    SetTypeAt(n, UserIndex(n, a), type);
    return true;
  }
  int rank = IsRoot(n) ? HeaderRank(stored) : 3;
  xml_attribute before;
  if (rank < 3) {
    for (xml_attribute b = n.first_attribute(); b; b = b.next_attribute()) {
      if (!IsTypesAttr(b) && HeaderRank(b.name()) > rank) {
        before = b;
        break;
      }
    }
  }
  // The types stay last, where they are easiest to read.
  if (!before) before = n.attribute(kTypesAttr);
  a = before ? n.insert_attribute_before(stored, before) : n.append_attribute(stored);
  a.set_value(text);
  InsertTypeAt(n, UserIndex(n, a), type);
  return true;
}

// The attribute `name` of a live element, or an empty attribute.
xml_attribute GetAttr(int element, const char* name, xml_node* owner = nullptr) {
  ElementRef* e = FindElement(element);
  if (!e) return xml_attribute();
  std::string buffer;
  const char* stored = EncodeName(name, true, buffer);
  if (!stored) return xml_attribute();
  xml_node n(e->node);
  if (owner) *owner = n;
  return FindAttr(n, stored);
}

// Binary reads: the decoded bytes of a binary attribute.
bool BinaryOf(xml_node owner, xml_attribute a, std::vector<unsigned char>* bytes) {
  if (!a || TypeOf(owner, a) != 'b') return false;
  return Base64Decode(a.value(), bytes);
}

int CopyOut(const std::vector<unsigned char>& bytes, void* buffer, int length) {
  if (!buffer || length <= 0) return 0;
  size_t n = std::min(bytes.size(), static_cast<size_t>(length));
  if (n) std::memcpy(buffer, bytes.data(), n);
  return static_cast<int>(n);
}

// Drops the ids of everything in the subtree (before it is freed).
void ForgetSubtree(Document* doc, xml_node top) {
  if (doc->elements.empty() && doc->attributes.empty()) return;
  ForEachNode(top, [doc](xml_node n) {
    if (!doc->elements.empty()) {
      auto it = doc->elements.find(n.internal_object());
      if (it != doc->elements.end()) {
        CHandleTable::Remove(it->second->id);
        doc->elements.erase(it);
      }
    }
    if (!doc->attributes.empty()) {
      for (xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        auto it = doc->attributes.find(a.internal_object());
        if (it != doc->attributes.end()) {
          CHandleTable::Remove(it->second->id);
          doc->attributes.erase(it);
        }
      }
    }
  });
}

void RemoveElement(Document* doc, xml_node n) {
  ForgetSubtree(doc, n);
  n.parent().remove_child(n);
}

int AddDocument(std::unique_ptr<Document> doc) {
  Document* raw = doc.get();
  raw->id = CHandleTable::Add(raw);
  Documents()[raw->id] = std::move(doc);
  return raw->id;
}

// The element at a backslash path below the root of a document or below an
// element; with `create`, missing elements are added.
xml_node Resolve(int docOrElement, const char* path, bool create, Document** docOut) {
  xml_node n;
  Document* doc = nullptr;
  if (Document* d = FindDoc(docOrElement)) {
    doc = d;
    n = d->xml.document_element();
  } else if (ElementRef* e = FindElement(docOrElement)) {
    doc = e->doc;
    n = xml_node(e->node);
  }
  if (!n) return xml_node();
  std::string p = path ? path : "";
  size_t pos = 0;
  while (pos <= p.size() && n) {
    size_t next = p.find('\\', pos);
    if (next == std::string::npos) next = p.size();
    std::string part = p.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string buffer;
    const char* stored = EncodeName(part.c_str(), false, buffer);
    xml_node c = FindChild(n, stored);
    if (!c && create) {
      c = n.append_child(stored);
      doc->mayBeTooDeep = true;
    }
    n = c;
  }
  if (docOut) *docOut = doc;
  return n;
}

// ---- files ----

// Opens a regular file for reading; -1 for anything else (a folder, a pipe).
int OpenRegular(const std::string& native, size_t* size) {
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  *size = static_cast<size_t>(st.st_size);
  return fd;
}

// Reads up to `capacity` bytes; returns the count, or -1 on a read error.
ssize_t ReadFully(int fd, unsigned char* out, size_t capacity) {
  size_t got = 0;
  while (got < capacity) {
    ssize_t r = ::read(fd, out + got, capacity - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

bool ReadWholeFile(const std::string& native, std::vector<unsigned char>* bytes) {
  size_t size = 0;
  int fd = OpenRegular(native, &size);
  if (fd < 0) return false;
  bytes->resize(size);
  ssize_t got = ReadFully(fd, bytes->data(), size);
  ::close(fd);
  if (got < 0) return false;
  bytes->resize(static_cast<size_t>(got));
  return true;
}

// Writes what pugixml prints straight to a file descriptor. The disk starts
// writing each few megabytes while the rest is still being printed, so that
// the final sync has little left to wait for.
class FileWriter : public pugi::xml_writer {
 public:
  explicit FileWriter(int fd) : fd_(fd) { buffer_.reserve(kChunk); }
  void write(const void* data, size_t size) override {
    const char* p = static_cast<const char*>(data);
    buffer_.insert(buffer_.end(), p, p + size);
    if (buffer_.size() >= kChunk) Flush();
  }
  // Writes what is left (the whole write syncs the file to the disk).
  bool Finish() {
    Flush();
    return !failed_;
  }
  // Why the file was not written (an errno value).
  int Error() const { return error_; }

 private:
  static constexpr size_t kChunk = 1 << 20;
  static constexpr off_t kWriteBack = 4 << 20;
  void Flush() {
    size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
      ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Fail(n < 0 ? errno : ENOSPC);
        break;
      }
      done += static_cast<size_t>(n);
      written_ += n;
    }
    buffer_.clear();
    if (!failed_ && written_ - started_ >= kWriteBack) {
      ::sync_file_range(fd_, started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
      started_ = written_;
    }
  }
  void Fail(int error) {
    failed_ = true;
    error_ = error;
  }
  int fd_;
  bool failed_ = false;
  int error_ = 0;
  off_t written_ = 0;
  off_t started_ = 0;
  std::vector<char> buffer_;
};

// Written whole or not at all (kesufile.h). The reason of a failure is left
// in errno for the caller to tell (EACCES for a write-protected file).
bool WriteAtomically(const pugi::xml_document& xml, const std::string& native) {
  const int error = KesuWriteFileWith(native, [&xml](int fd) {
    FileWriter writer(fd);
    xml.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    return writer.Finish() ? 0 : writer.Error();
  });
  if (error == 0) return true;
  errno = error == KESU_WRITE_PROTECTED ? EACCES : error;
  return false;
}

// The header attributes of the root stand first in the file. A document
// made by this library keeps them there; one read from elsewhere may not,
// and is put in order before it is written.
void OrderHeader(Document* doc) {
  xml_node root = doc->xml.document_element();
  if (!root) return;
  int lastRank = 0;
  bool ordered = true;
  for (xml_attribute a = FirstUserAttr(root.first_attribute()); a; a = FirstUserAttr(a.next_attribute())) {
    int rank = HeaderRank(a.name());
    if (rank < lastRank) {
      ordered = false;
      break;
    }
    lastRank = rank;
  }
  if (ordered) return;

  struct Item {
    std::string name, value;
    char type;
    int rank;
    xml_attribute_struct* old;
  };
  std::vector<Item> items;
  for (xml_attribute a = FirstUserAttr(root.first_attribute()); a; a = FirstUserAttr(a.next_attribute()))
    items.push_back({a.name(), a.value(), TypeOf(root, a), HeaderRank(a.name()), a.internal_object()});
  std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
    return std::min(x.rank, 3) < std::min(y.rank, 3);
  });
  while (root.first_attribute()) root.remove_attribute(root.first_attribute());
  std::string types;
  for (const Item& item : items) {
    xml_attribute a = root.append_attribute(item.name.c_str());
    a.set_value(item.value.c_str());
    types += item.type;
    auto it = doc->attributes.find(item.old);
    if (it != doc->attributes.end()) {
      auto ref = std::move(it->second);
      doc->attributes.erase(it);
      ref->attr = a.internal_object();
      doc->attributes[a.internal_object()] = std::move(ref);
    }
  }
  StoreTypes(root, std::move(types));
}

// A save refused for a reason of the document's own, not the system's:
// errno 0.
bool Refused(const std::string& why) {
  errno = 0;
  return Failed(why);
}

bool SaveTo(Document* doc, const char* path) {
  if (!path || !*path) return Refused("kein Dateiname");
  std::string native = KesuToNativePath(path);
  if (native.empty()) return Refused("kein Dateiname");
  // A file that could not be opened again is not written.
  if (doc->mayBeTooDeep) {
    if (TooDeep(doc->xml.document_element())) return Refused(TooDeepText());
    doc->mayBeTooDeep = false;
  }
  OrderHeader(doc);
  if (!WriteAtomically(doc->xml, native)) {
    // The system's reason stays in errno, for the caller to say.
    const int error = errno;
    Failed("nicht geschrieben");
    errno = error;
    return false;
  }
  LastError().clear();
  return true;
}

// An element with two attributes of the same name is not well-formed XML
// (pugixml does not check it). `names` holds the element's attribute names.
bool NamesAnAttributeTwice(std::vector<const char*>& names) {
  if (names.size() <= 8) {
    for (size_t i = 0; i < names.size(); ++i)
      for (size_t j = i + 1; j < names.size(); ++j)
        if (names[i][0] == names[j][0] && std::strcmp(names[i], names[j]) == 0) return true;
    return false;
  }
  std::sort(names.begin(), names.end(), [](const char* x, const char* y) { return std::strcmp(x, y) < 0; });
  for (size_t i = 1; i < names.size(); ++i)
    if (std::strcmp(names[i - 1], names[i]) == 0) return true;
  return false;
}

// A text of a file as a message shows it: at most 40 bytes, cut between
// characters, control characters as blanks.
std::string Quoted(const char* text) {
  std::string shown(text, strnlen(text, 41));
  if (shown.size() > 40) {
    shown.resize(40);
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0) shown.pop_back();
    shown += "…";
  }
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "\"" + shown + "\"";
}

// The element's path from the root, "root/input/geom", in the callers' names.
std::string ElementPath(xml_node n) {
  std::string path;
  std::string buffer;
  for (; n && n.type() == pugi::node_element; n = n.parent()) {
    const std::string name = DecodeName(n.name(), buffer);
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

// A number attribute whose text is not a whole number of its type would be
// read as its leading part ("3,5" as 3) and saved back so: such a document
// is not opened. Names the element's first, or "" when there is none;
// `marks` are the element's type marks, `user` its attributes other than
// the type marks, in order.
std::string UnreadableNumber(xml_node n, std::string_view marks, const std::vector<xml_attribute>& user) {
  const size_t count = std::min(marks.size(), user.size());
  for (size_t index = 0; index < count; ++index) {
    const char type = marks[index];
    if (type != 'i' && type != 'd') continue;
    const xml_attribute a = user[index];
    const char* value = a.value();
    if (type == 'i' ? IsWholeInt(value) : IsWholeDouble(value)) continue;
    std::string buffer;
    return "Element \"" + ElementPath(n) + "\", Attribut \"" + DecodeName(a.name(), buffer) + "\": " +
           Quoted(value) +
           (type == 'i' ? " ist keine ganze Zahl von -2147483648 bis 2147483647"
                        : " ist keine Zahl (die Datei schreibt Zahlen mit Dezimalpunkt)");
  }
  return "";
}

// Why a document read is not opened, or "": elements nested deeper than
// kMaxDepth, else an element that names an attribute twice, else the first
// number attribute that is not wholly a number. One walk over the elements
// (a large document is not read three times), without recursion.
std::string RefusalOnOpening(xml_node top) {
  if (!top) return "";
  std::vector<const char*> names;
  std::vector<xml_attribute> user;
  bool twice = false;
  std::string number;
  // An element's attributes are read once for both checks; the first type
  // marks are those the element's values are read by (as TypeAt reads them).
  auto weigh = [&](xml_node n) {
    names.clear();
    user.clear();
    const char* marks = nullptr;
    for (xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      names.push_back(name);
      if (std::strcmp(name, kTypesAttr) != 0)
        user.push_back(a);
      else if (!marks)
        marks = a.value();
    }
    if (!twice) twice = NamesAnAttributeTwice(names);
    if (number.empty() && marks) number = UnreadableNumber(n, marks, user);
  };
  xml_node n = top;
  int depth = 1;
  weigh(n);
  for (;;) {
    if (xml_node child = FirstChildElement(n)) {
      if (++depth > kMaxDepth) return TooDeepText();
      n = child;
      weigh(n);
      continue;
    }
    while (n != top && !NextElement(n)) {
      n = n.parent();
      --depth;
    }
    if (n == top) break;
    n = NextElement(n);
    weigh(n);
  }
  if (twice) return "ein Element nennt ein Attribut zweimal";
  return number;
}

// ---- fingerprint ----

class Digest {
 public:
  Digest() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr); }
  ~Digest() { EVP_MD_CTX_free(ctx_); }
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void Tag(char c) { buffer_ += c; }
  void Text(const void* data, size_t length) {
    uint32_t n = static_cast<uint32_t>(length);
    unsigned char len[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                            static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    buffer_.append(reinterpret_cast<const char*>(len), 4);
    buffer_.append(static_cast<const char*>(data), length);
    if (buffer_.size() > 65536) Flush();
  }
  void Text(const std::string& s) { Text(s.data(), s.size()); }
  void Text(const char* s) { Text(s, std::strlen(s)); }
  void Finish(unsigned char* out) {
    Flush();
    unsigned int n = 16;
    EVP_DigestFinal_ex(ctx_, out, &n);
  }

 private:
  void Flush() {
    EVP_DigestUpdate(ctx_, buffer_.data(), buffer_.size());
    buffer_.clear();
  }
  EVP_MD_CTX* ctx_;
  std::string buffer_;
};

void DigestElement(Digest& d, xml_node n) {
  d.Tag('E');
  d.Text(n.name());
  std::vector<unsigned char> bytes;
  for (xml_attribute a = FirstUserAttr(n.first_attribute()); a; a = FirstUserAttr(a.next_attribute())) {
    char type = TypeOf(n, a);
    d.Tag('A');
    d.Text(a.name());
    d.Tag(type);
    switch (type) {
      case 'i':
        d.Text(CanonicalInt(a.value()));
        break;
      case 'd':
        d.Text(CanonicalDouble(a.value()));
        break;
      case 'b':
        if (Base64Decode(a.value(), &bytes))
          d.Text(bytes.data(), bytes.size());
        else
          d.Text(a.value());
        break;
      default:
        d.Text(a.value());
    }
  }
}

void DigestTree(Digest& d, xml_node top) {
  // Pre-order over the elements with an end mark after each element's
  // children, so that the shape of the tree is part of the digest.
  xml_node n = top;
  DigestElement(d, n);
  for (;;) {
    xml_node child = FirstChildElement(n);
    if (child) {
      n = child;
      DigestElement(d, n);
      continue;
    }
    d.Tag(')');
    while (n != top && !NextElement(n)) {
      n = n.parent();
      d.Tag(')');
    }
    if (n == top) return;
    n = NextElement(n);
    DigestElement(d, n);
  }
}

}  // namespace
}  // namespace vavir

using namespace vavir;

// ---- documents ----

int VAVIR_CreateDoc(const char* fileName) { return VAVIR_CreateDocWithRoot(fileName, "root"); }

int VAVIR_CreateDocWithRoot(const char* fileName, const char* rootName) {
  std::string buffer;
  const char* stored = EncodeName(rootName, false, buffer);
  if (!stored) return 0;
  auto doc = std::make_unique<Document>();
  doc->fileName = fileName ? fileName : "";
  doc->xml.append_child(stored);
  return AddDocument(std::move(doc));
}

int VAVIR_OpenDoc(const char* path) {
  const char* unreadable = "nicht lesbar";
  if (!path || !*path) return Failed("kein Dateiname");
  std::string native = KesuToNativePath(path);
  if (native.empty()) return Failed("kein Dateiname");
  size_t size = 0;
  int fd = OpenRegular(native, &size);
  if (fd < 0) return Failed(unreadable);
  // pugixml parses in place, in a buffer from its own allocator that the
  // document then owns.
  void* buffer = pugi::get_memory_allocation_function()(size ? size : 1);
  if (!buffer) {
    ::close(fd);
    return Failed(unreadable);
  }
  ssize_t got = ReadFully(fd, static_cast<unsigned char*>(buffer), size);
  ::close(fd);
  if (got < 0) {
    pugi::get_memory_deallocation_function()(buffer);
    return Failed(unreadable);
  }
  auto doc = std::make_unique<Document>();
  pugi::xml_parse_result result =
      doc->xml.load_buffer_inplace_own(buffer, static_cast<size_t>(got), pugi::parse_default, pugi::encoding_auto);
  if (!result) return Failed("kein wohlgeformtes XML");
  // Exactly one root element.
  int roots = 0;
  for (xml_node n = doc->xml.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) ++roots;
  if (roots != 1) return Failed("nicht genau ein Wurzelelement");
  if (std::string why = RefusalOnOpening(doc->xml.document_element()); !why.empty()) return Failed(why);
  doc->fileName = path;
  LastError().clear();
  return AddDocument(std::move(doc));
}

const char* VAVIR_GetLastError(void) { return LastError().c_str(); }

BOOL VAVIR_SaveDoc(int doc) {
  Document* d = FindDoc(doc);
  return d && SaveTo(d, d->fileName.c_str()) ? TRUE : FALSE;
}

BOOL VAVIR_SaveDocAs(int doc, const char* path) {
  Document* d = FindDoc(doc);
  if (!d || !SaveTo(d, path)) return FALSE;
  d->fileName = path;
  return TRUE;
}

BOOL VAVIR_CloseDoc(int doc) {
  Document* d = FindDoc(doc);
  if (!d) return FALSE;
  for (auto& [node, ref] : d->elements) CHandleTable::Remove(ref->id);
  for (auto& [attr, ref] : d->attributes) CHandleTable::Remove(ref->id);
  CHandleTable::Remove(d->id);
  Documents().erase(doc);
  return TRUE;
}

int VAVIR_GetRootElement(int doc) {
  Document* d = FindDoc(doc);
  return d ? IdOf(d, d->xml.document_element()) : 0;
}

const char* VAVIR_GetCompleteFileName(int docOrElement) {
  Document* d = FindDoc(docOrElement);
  if (!d)
    if (ElementRef* e = FindElement(docOrElement)) d = e->doc;
  if (!d)
    if (AttributeRef* a = FindAttribute(docOrElement)) d = a->doc;
  return d ? d->fileName.c_str() : "";
}

// ---- elements ----

const char* VAVIR_GetElementName(int element) {
  ElementRef* e = FindElement(element);
  return e ? KeepDecoded(xml_node(e->node).name()) : "";
}

int VAVIR_FindFirstChild(int element, const char* name) {
  ElementRef* e = FindElement(element);
  std::string buffer;
  const char* stored = EncodeName(name, false, buffer);
  if (!e || !stored) return 0;
  return IdOf(e->doc, FindChild(xml_node(e->node), stored));
}

int VAVIR_FindNextChild(int child, const char* name) {
  ElementRef* e = FindElement(child);
  std::string buffer;
  const char* stored = EncodeName(name, false, buffer);
  if (!e || !stored || IsRoot(xml_node(e->node))) return 0;
  xml_node n(e->node);
  return IdOf(e->doc, FindChild(n.parent(), stored, n));
}

int VAVIR_GetFirstChild(int element) {
  ElementRef* e = FindElement(element);
  return e ? IdOf(e->doc, FirstChildElement(xml_node(e->node))) : 0;
}

int VAVIR_GetNextChild(int child) {
  ElementRef* e = FindElement(child);
  if (!e || IsRoot(xml_node(e->node))) return 0;
  return IdOf(e->doc, NextElement(xml_node(e->node)));
}

int VAVIR_FindFirstChildWithAttr(int element, const char* attrName, const char* text) {
  ElementRef* e = FindElement(element);
  std::string buffer;
  const char* stored = EncodeName(attrName, true, buffer);
  if (!e || !stored) return 0;
  const char* wanted = text ? text : "";
  for (xml_node c = FirstChildElement(xml_node(e->node)); c; c = NextElement(c)) {
    xml_attribute a = FindAttr(c, stored);
    if (a && std::strcmp(a.value(), wanted) == 0) return IdOf(e->doc, c);
  }
  return 0;
}

int VAVIR_AddChildElement(int element, const char* name) {
  ElementRef* e = FindElement(element);
  std::string buffer;
  const char* stored = EncodeName(name, false, buffer);
  if (!e || !stored) return 0;
  e->doc->mayBeTooDeep = true;
  return IdOf(e->doc, xml_node(e->node).append_child(stored));
}

BOOL VAVIR_DeleteElement(int element) {
  ElementRef* e = FindElement(element);
  if (!e) return FALSE;
  xml_node n(e->node);
  if (IsRoot(n)) return FALSE;
  RemoveElement(e->doc, n);
  return TRUE;
}

int VAVIR_DeleteAllElements(int element, const char* name) {
  ElementRef* e = FindElement(element);
  std::string buffer;
  const char* stored = EncodeName(name, false, buffer);
  if (!e || !stored) return 0;
  int count = 0;
  xml_node parent(e->node);
  for (xml_node c = FindChild(parent, stored); c;) {
    xml_node next = FindChild(parent, stored, c);
    RemoveElement(e->doc, c);
    ++count;
    c = next;
  }
  return count;
}

int VAVIR_CloneElementTree(int source, int target) {
  ElementRef* s = FindElement(source);
  ElementRef* t = FindElement(target);
  if (!s || !t) return 0;
  t->doc->mayBeTooDeep = true;
  return IdOf(t->doc, xml_node(t->node).append_copy(xml_node(s->node)));
}

const char* VAVIR_MakeValidElementName(const char* text) { return Keep(MakeValidName(text)); }

// ---- attributes ----

int VAVIR_GetInt(int element, const char* name) {
  xml_attribute a = GetAttr(element, name);
  return a ? ParseInt(a.value()) : 0;
}

BOOL VAVIR_SetInt(int element, const char* name, int value) {
  return SetAttr(element, name, FormatInt(value).c_str(), 'i') ? TRUE : FALSE;
}

double VAVIR_GetDouble(int element, const char* name) {
  xml_attribute a = GetAttr(element, name);
  return a ? ParseDouble(a.value()) : 0.0;
}

BOOL VAVIR_SetDouble(int element, const char* name, double value) {
  return SetAttr(element, name, FormatDouble(value).c_str(), 'd') ? TRUE : FALSE;
}

const char* VAVIR_GetString(int element, const char* name) {
  xml_attribute a = GetAttr(element, name);
  return a ? a.value() : "";
}

BOOL VAVIR_SetString(int element, const char* name, const char* value) {
  return SetAttr(element, name, value ? value : "", 's') ? TRUE : FALSE;
}

int VAVIR_GetIntWithDefault(int element, const char* name, int defaultValue, int flag) {
  xml_attribute a = GetAttr(element, name);
  if (!a) return defaultValue;
  bool ok;
  int v = ParseInt(a.value(), &ok);
  return (!ok && flag) ? defaultValue : v;
}

double VAVIR_GetDoubleWithDefault(int element, const char* name, double defaultValue, int flag) {
  xml_attribute a = GetAttr(element, name);
  if (!a) return defaultValue;
  bool ok;
  double v = ParseDouble(a.value(), &ok);
  return (!ok && flag) ? defaultValue : v;
}

BOOL VAVIR_DoesAttributeExist(int element, const char* name) { return GetAttr(element, name) ? TRUE : FALSE; }

BOOL VAVIR_DeleteAttr(int element, const char* name) {
  xml_node n;
  xml_attribute a = GetAttr(element, name, &n);
  if (!a) return FALSE;
  Document* doc = FindElement(element)->doc;
  auto it = doc->attributes.find(a.internal_object());
  if (it != doc->attributes.end()) {
    CHandleTable::Remove(it->second->id);
    doc->attributes.erase(it);
  }
  EraseTypeAt(n, UserIndex(n, a));
  n.remove_attribute(a);
  return TRUE;
}

int VAVIR_GetIntByPath(int docOrElement, const char* path, const char* name, int defaultValue) {
  Document* doc;
  xml_node n = Resolve(docOrElement, path, false, &doc);
  if (!n) return defaultValue;
  return VAVIR_GetIntWithDefault(IdOf(doc, n), name, defaultValue, 0);
}

BOOL VAVIR_SetIntByPath(int docOrElement, const char* path, const char* name, int value) {
  std::string buffer;
  if (!EncodeName(name, true, buffer)) return FALSE;
  Document* doc;
  xml_node n = Resolve(docOrElement, path, true, &doc);
  if (!n) return FALSE;
  return VAVIR_SetInt(IdOf(doc, n), name, value);
}

double VAVIR_GetDoubleByPath(int docOrElement, const char* path, const char* name, double defaultValue) {
  Document* doc;
  xml_node n = Resolve(docOrElement, path, false, &doc);
  if (!n) return defaultValue;
  return VAVIR_GetDoubleWithDefault(IdOf(doc, n), name, defaultValue, 0);
}

double VAVIR_GetDoubleUnderNode(int element, const char* childName, const char* name) {
  return VAVIR_GetDouble(VAVIR_FindFirstChild(element, childName), name);
}

// ---- attribute walk ----

int VAVIR_GetFirstAttrHandle(int element) {
  ElementRef* e = FindElement(element);
  if (!e) return 0;
  xml_node n(e->node);
  return IdOf(e->doc, n, FirstUserAttr(n.first_attribute()));
}

int VAVIR_GetNextAttrHandle(int attr) {
  AttributeRef* a = FindAttribute(attr);
  if (!a) return 0;
  return IdOf(a->doc, xml_node(a->owner), FirstUserAttr(xml_attribute(a->attr).next_attribute()));
}

const char* VAVIR_GetAttrNameByHandle(int attr) {
  AttributeRef* a = FindAttribute(attr);
  return a ? KeepDecoded(xml_attribute(a->attr).name()) : "";
}

int VAVIR_GetIntByHandle(int attr) {
  AttributeRef* a = FindAttribute(attr);
  return a ? ParseInt(xml_attribute(a->attr).value()) : 0;
}

const char* VAVIR_GetStringByHandle(int attr) {
  AttributeRef* a = FindAttribute(attr);
  return a ? xml_attribute(a->attr).value() : "";
}

int VAVIR_GetBinDataByHandle(int attr, void* buffer, int length) {
  AttributeRef* a = FindAttribute(attr);
  std::vector<unsigned char> bytes;
  if (!a || !BinaryOf(xml_node(a->owner), xml_attribute(a->attr), &bytes)) return 0;
  return CopyOut(bytes, buffer, length);
}

// ---- binary data ----

int VAVIR_GetBinDataLength(int element, const char* name) {
  xml_node n;
  xml_attribute a = GetAttr(element, name, &n);
  size_t length = 0;
  if (!a || TypeOf(n, a) != 'b' || !Base64DecodedLength(a.value(), &length)) return 0;
  return length > INT_MAX ? INT_MAX : static_cast<int>(length);
}

int VAVIR_GetBinData(int element, const char* name, void* buffer, int length) {
  xml_node n;
  xml_attribute a = GetAttr(element, name, &n);
  std::vector<unsigned char> bytes;
  if (!BinaryOf(n, a, &bytes)) return 0;
  return CopyOut(bytes, buffer, length);
}

// The flag is accepted for the callers' sake; binary data are always stored
// as the exact bytes given (base64 in the file).
BOOL VAVIR_SetBinData(int element, const char* name, int length, const void* data, int /*flag*/) {
  if (length < 0 || (length > 0 && !data)) return FALSE;
  return SetAttr(element, name, Base64Encode(data, static_cast<size_t>(length)).c_str(), 'b') ? TRUE : FALSE;
}

BOOL VAVIR_StoreFileInAttr(int element, const char* name, const char* path, int flag) {
  if (!FindElement(element) || !path || !*path) return FALSE;
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(KesuToNativePath(path), &bytes) || bytes.size() > INT_MAX) return FALSE;
  return VAVIR_SetBinData(element, name, static_cast<int>(bytes.size()), bytes.data(), flag);
}

// ---- fingerprints ----

BOOL VAVIR_GetFingerPrint(int element, unsigned char* digest) {
  ElementRef* e = FindElement(element);
  if (!e || !digest) return FALSE;
  Digest d;
  DigestTree(d, xml_node(e->node));
  d.Finish(digest);
  return TRUE;
}

BOOL VAVIR_GetFingerPrintOfFile(const char* path, unsigned char* digest) {
  if (!digest) return FALSE;
  std::memset(digest, 0, 16);
  if (!path || !*path) return FALSE;
  size_t size = 0;
  int fd = OpenRegular(KesuToNativePath(path), &size);
  if (fd < 0) return FALSE;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
  unsigned char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ok = false;
      break;
    }
    if (r == 0) break;
    EVP_DigestUpdate(ctx, buf, static_cast<size_t>(r));
  }
  ::close(fd);
  unsigned char out[16];
  unsigned int n = 16;
  EVP_DigestFinal_ex(ctx, out, &n);
  EVP_MD_CTX_free(ctx);
  if (ok) std::memcpy(digest, out, 16);
  return ok ? TRUE : FALSE;
}
