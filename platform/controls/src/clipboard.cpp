// Global memory blocks and the in-process clipboard.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ctlint.h"
#include "winclip.h"

namespace {

// GlobalLock hands out a pointer into bytes, so resizing or erasing the block ends the validity of
// pointers given out before.
struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
  UINT flags = 0;
};

// The mutex guards the table, the counter and the fields of the blocks, but not the bytes a caller
// reaches through a locked pointer.
struct Memory {
  std::mutex mutex;
  std::map<uintptr_t, std::unique_ptr<Block>> blocks;
  uintptr_t next = 0x4A0000;  // handles are numbers, never reused
};

Memory& Mem() {
  // Allocated once and not deleted, so blocks remain usable while other static objects are being
  // destroyed.
  static auto* m = new Memory;
  return *m;
}

// The caller must hold the mutex, and use the result only while holding it, since GlobalFree may
// erase the block afterwards.
Block* FindBlock(HGLOBAL h) {
  auto& blocks = Mem().blocks;
  auto it = blocks.find(reinterpret_cast<uintptr_t>(h));
  return it == blocks.end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  std::lock_guard<std::mutex> lock(Mem().mutex);
  auto b = std::make_unique<Block>();
  b->flags = flags;
  try {
    // The bytes are zeroed whatever the flags say. A size of 0 also gives a valid handle.
    b->bytes.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The counter steps before use, so the first handle is 0x4A0010 and null is not a handle from
  // here.
  uintptr_t h = (Mem().next += 0x10);
  Mem().blocks[h] = std::move(b);
  return reinterpret_cast<HGLOBAL>(h);
}

HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
  std::lock_guard<std::mutex> lock(Mem().mutex);
  Block* b = FindBlock(block);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // With GMEM_MODIFY the size is ignored and just the moveable flag changes.
  if (flags & GMEM_MODIFY) {
    b->flags = (b->flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
    return block;
  }
  try {
    // The handle stays the same, old bytes are kept and added ones are zero. If memory runs out,
    // the block remains as it was. The data may move, so a pointer from an earlier GlobalLock must
    // be fetched again.
    b->bytes.resize(bytes, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return block;
}

LPVOID GlobalLock(HGLOBAL block) {
  std::lock_guard<std::mutex> lock(Mem().mutex);
  Block* b = FindBlock(block);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++b->locks;
  // A block of no bytes still has an address.
  if (b->bytes.empty()) b->bytes.reserve(1);
  return b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  std::lock_guard<std::mutex> lock(Mem().mutex);
  Block* b = FindBlock(block);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (b->locks > 0) --b->locks;
  SetLastError(NO_ERROR);
  // FALSE also means the last lock is gone, so NO_ERROR tells it from a bad handle. After two
  // locks the first call gives TRUE, the second FALSE.
  return b->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
  std::lock_guard<std::mutex> lock(Mem().mutex);
  Block* b = FindBlock(block);
  return b ? b->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (!block) return nullptr;
  std::lock_guard<std::mutex> lock(Mem().mutex);
  auto it = Mem().blocks.find(reinterpret_cast<uintptr_t>(block));
  if (it == Mem().blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    // The result is reversed from the usual: the handle comes back on failure, null on success.
    // The lock count does not hold up the freeing.
    return block;
  }
  Mem().blocks.erase(it);
  return nullptr;
}

UINT GlobalFlags(HGLOBAL block) {
  std::lock_guard<std::mutex> lock(Mem().mutex);
  Block* b = FindBlock(block);
  if (!b) return GMEM_INVALID_HANDLE;
  // The low byte holds the lock count, so it is capped at 255 to keep it out of the flag bits.
  return static_cast<UINT>(std::min(b->locks, 0xFF)) | (b->flags & GMEM_DISCARDABLE);
}

// ---------------------------------------------------------------------------
// Clipboard

namespace {

// A synthesized entry was derived from CF_TEXT by SetClipboardData and is replaced when new
// CF_TEXT comes; data set by a program for that format is left alone.
struct Entry {
  UINT format;
  HANDLE data;
  bool synthesized;
};

// Programs open it, empty it, set data and close it. The entries own their handles, and their
// order is the order of enumeration.
struct Clipboard {
  bool open = false;
  bool changed = false;  // new contents since it was opened
  const KesuClipboardBridge* bridge = nullptr;
  HWND opener = nullptr;
  HWND owner = nullptr;
  std::vector<Entry> entries;
  // Names compare without regard to case; byNumber keeps the spelling of the first registration.
  std::map<std::string, UINT, bool (*)(const std::string&, const std::string&)> names{
      [](const std::string& a, const std::string& b) { return kesuctl::CompareNoCase(a, b) < 0; }};
  std::map<UINT, std::string> byNumber;
  // Registered formats start at 0xC000, above the predefined ones.
  UINT nextFormat = 0xC000;
};

Clipboard& Clip() {
  static auto* c = new Clipboard;
  return *c;
}

// The pointer leads into the vector, so adding or clearing entries makes it invalid.
Entry* FindEntry(UINT format) {
  for (Entry& e : Clip().entries)
    if (e.format == format) return &e;
  return nullptr;
}

void FreeData(UINT format, HANDLE data) {
  if (!data) return;
  // Handles of these formats are GDI objects, not memory blocks, and need the other way of
  // freeing.
  if (format == CF_BITMAP || format == CF_PALETTE || format == CF_ENHMETAFILE) {
    DeleteObject(static_cast<HGDIOBJ>(data));
  } else {
    GlobalFree(data);
  }
}

// UTF-8 text of a block to UTF-16 in a new block.
HGLOBAL WideCopyOf(HGLOBAL text) {
  const char* s = static_cast<const char*>(GlobalLock(text));
  if (!s) return nullptr;
  // Bounded by the block size, as the text need not end in a null byte.
  size_t n = strnlen(s, GlobalSize(text));
  std::vector<uint16_t> out;
  for (size_t i = 0; i < n;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    // The lead byte tells how many bytes follow, and the mask keeps its data bits. For C3 A9, one
    // follows: C3 leaves 3, and 3 shifted by six with 0x29 added is 0xE9. A sequence cut off at
    // the end stops at n.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < n; ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    if (cp >= 0x10000) {
      // Code points above 0xFFFF take two units: U+1F600 less 0x10000 is 0xF600, which gives D83D
      // and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
  }
  out.push_back(0);
  GlobalUnlock(text);
  HGLOBAL w = GlobalAlloc(GMEM_MOVEABLE, out.size() * sizeof(uint16_t));
  // If the allocation failed, the lock fails as well and null is returned.
  if (void* p = GlobalLock(w)) {
    std::memcpy(p, out.data(), out.size() * sizeof(uint16_t));
    GlobalUnlock(w);
  }
  return w;
}

HGLOBAL CopyBlock(HGLOBAL from) {
  SIZE_T n = GlobalSize(from);
  HGLOBAL to = GlobalAlloc(GMEM_MOVEABLE, n);
  void* d = GlobalLock(to);
  const void* s = GlobalLock(from);
  if (d && s && n) std::memcpy(d, s, n);
  GlobalUnlock(from);
  GlobalUnlock(to);
  return to;
}

}  // namespace

namespace {

void RefreshFromDisplay() {
  Clipboard& c = Clip();
  // Only while closed, so the contents do not change under a program that has the clipboard open.
  if (!c.open && c.bridge && c.bridge->refresh) c.bridge->refresh();
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = Clip();
  if (c.open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Must come before open is set: RefreshFromDisplay does nothing on an open clipboard, and
  // KesuClipboardTakeText refuses one.
  RefreshFromDisplay();
  c.open = true;
  c.changed = false;
  c.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = Clip();
  if (!c.open) return FALSE;
  // Closed before the bridge is told, so its callback finds a clipboard it can open.
  c.open = false;
  c.opener = nullptr;
  if (c.changed && c.bridge && c.bridge->published) c.bridge->published();
  c.changed = false;
  return TRUE;
}

void KesuSetClipboardBridge(const KesuClipboardBridge* bridge) { Clip().bridge = bridge; }

BOOL KesuClipboardTakeText(const char* text) {
  Clipboard& c = Clip();
  if (c.open || !text) return FALSE;
  const size_t n = std::strlen(text);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n + 1);
  if (char* p = static_cast<char*>(GlobalLock(h))) {
    std::memcpy(p, text, n + 1);
    GlobalUnlock(h);
  }
  // Taken over without the bridge: what came from the display does not go
  // back to it.
  const KesuClipboardBridge* bridge = c.bridge;
  // This also keeps OpenClipboard from calling refresh, which could lead straight back here.
  c.bridge = nullptr;
  // With no opener, EmptyClipboard leaves the clipboard without an owner window.
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, h);
  c.changed = false;
  CloseClipboard();
  c.bridge = bridge;
  return TRUE;
}

// Works without opening the clipboard or asking the bridge for newer text. On failure the caller's
// string is unchanged.
BOOL KesuClipboardText(std::string* text) {
  Entry* e = FindEntry(CF_TEXT);
  if (!e || !e->data || !text) return FALSE;
  const char* p = static_cast<const char*>(GlobalLock(e->data));
  if (!p) return FALSE;
  text->assign(p, strnlen(p, GlobalSize(e->data)));
  GlobalUnlock(e->data);
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = Clip();
  if (!c.open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  for (Entry& e : c.entries) FreeData(e.format, e.data);
  c.entries.clear();
  // Ownership passes here, not on opening: a program that only reads leaves the owner as it is.
  c.owner = c.opener;
  c.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = Clip();
  if (!c.open || format == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  c.changed = true;
  if (Entry* e = FindEntry(format)) {
    // Setting the same handle again must not free it, as it is still in use.
    if (e->data != data) FreeData(format, e->data);
    e->data = data;
    e->synthesized = false;
  } else {
    c.entries.push_back(Entry{format, data, false});
  }
  if (format == CF_TEXT && data) {
    // Text brings its other two forms with it: a plain copy for CF_OEMTEXT and a UTF-16 one for
    // CF_UNICODETEXT.
    for (UINT other : {static_cast<UINT>(CF_OEMTEXT), static_cast<UINT>(CF_UNICODETEXT)}) {
      Entry* e = FindEntry(other);
      if (e && !e->synthesized) continue;
      HANDLE copy = other == CF_UNICODETEXT ? WideCopyOf(data) : CopyBlock(data);
      if (e) {
        FreeData(other, e->data);
        e->data = copy;
      } else {
        c.entries.push_back(Entry{other, copy, true});
      }
    }
  }
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = Clip();
  if (!c.open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  Entry* e = FindEntry(format);
  // The handle still belongs to the clipboard. Callers copy the data and do not free it;
  // EmptyClipboard or a replacement ends its life.
  return e ? e->data : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  RefreshFromDisplay();
  Entry* e = FindEntry(format);
  return e && e->data ? TRUE : FALSE;
}

int CountClipboardFormats() { return static_cast<int>(Clip().entries.size()); }

// Start with 0 and pass each result back in. After setting CF_TEXT (1) on an empty clipboard the
// results are 1, 7, 13 and then 0. An unknown format also gives 0.
UINT EnumClipboardFormats(UINT format) {
  auto& entries = Clip().entries;
  if (format == 0) return entries.empty() ? 0 : entries.front().format;
  for (size_t i = 0; i + 1 < entries.size(); ++i)
    if (entries[i].format == format) return entries[i + 1].format;
  return 0;
}

HWND GetClipboardOwner() { return Clip().owner; }

HWND GetOpenClipboardWindow() { return Clip().open ? Clip().opener : nullptr; }

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Clipboard& c = Clip();
  auto it = c.names.find(name);
  // The same name, in whatever case, gets the number it had before.
  if (it != c.names.end()) return it->second;
  UINT f = c.nextFormat++;
  c.names[name] = f;
  c.byNumber[f] = name;
  return f;
}

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int maxCount) {
  auto it = Clip().byNumber.find(format);
  if (it == Clip().byNumber.end()) return 0;
  return kesuctl::CopyOut(it->second, buffer, maxCount);
}

namespace kesuctl {

// Used by the edit controls: the clipboard's text (CF_TEXT), if any.
bool ClipboardText(HWND owner, std::string* text) {
  if (!OpenClipboard(owner)) return false;
  HANDLE h = GetClipboardData(CF_TEXT);
  bool ok = false;
  if (h) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      // Copied out before closing, since the handle may be freed once others can open the
      // clipboard.
      text->assign(p, strnlen(p, GlobalSize(h)));
      ok = true;
    }
    GlobalUnlock(h);
  }
  CloseClipboard();
  return ok;
}

bool SetClipboardText(HWND owner, const std::string& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
  if (char* p = static_cast<char*>(GlobalLock(h))) {
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(h);
  }
  // From here on the clipboard owns the block, so it is not freed here.
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
  return true;
}

}  // namespace kesuctl
