// Global memory blocks and the clipboard. The clipboard is in-process: what
// one part of the program puts there another part reads back; nothing is
// exchanged with other programs.
#pragma once

#include <string>

#include "winuser.h"

// ---------------------------------------------------------------------------
// Global memory. A block is addressed by its handle; GlobalLock gives its
// bytes (locks nest), GlobalSize its size. Handles of freed blocks are
// recognised and refused.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes a block (the contents are kept; new bytes are zero with
// GMEM_ZEROINIT). Returns the handle, which stays the same, or null.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL block);
// FALSE when the block is no longer locked.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Null on success, the handle when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
// The lock count, or GMEM_INVALID_HANDLE.
UINT GlobalFlags(HGLOBAL block);

// ---------------------------------------------------------------------------
// Clipboard
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17

// One window (or the program, with a null window) opens the clipboard at a
// time.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Drops the contents (their blocks are freed); the opener becomes the owner.
BOOL EmptyClipboard();
// The clipboard owns `data` from now on. Needs an open clipboard. CF_TEXT
// also offers CF_OEMTEXT and CF_UNICODETEXT (UTF-16) when those are not
// set, as the system does.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block of a format, owned by the clipboard (null when absent or when
// the clipboard is not open).
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The formats in the order they were set; 0 after the last.
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// Formats by name ("Rich Text Format", ...): the same number for the same
// name (without regard to case), from 0xC000 on.
UINT RegisterClipboardFormatA(LPCSTR name);
inline UINT RegisterClipboardFormat(LPCSTR name) { return RegisterClipboardFormatA(name); }
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int maxCount);
inline int GetClipboardFormatName(UINT format, LPSTR buffer, int maxCount) {
  return GetClipboardFormatNameA(format, buffer, maxCount);
}

// ---------------------------------------------------------------------------
// The clipboard of a display (the display backend installs the bridge): the
// in-process clipboard stays the one the program works with, and its text
// is the display's. `refresh` is called before the clipboard is opened or
// asked for a format: when another program offers text it hands it over
// with KesuClipboardTakeText. `published` is called when the clipboard is
// closed after new contents were set.
struct KesuClipboardBridge {
  void (*refresh)();
  void (*published)();
};
void KesuSetClipboardBridge(const KesuClipboardBridge* bridge);
// Replaces the contents with UTF-8 text (CF_TEXT and the formats made from
// it), owned by no window. FALSE while the clipboard is open.
BOOL KesuClipboardTakeText(const char* text);
// The clipboard's CF_TEXT (UTF-8); FALSE when it holds none.
BOOL KesuClipboardText(std::string* text);
