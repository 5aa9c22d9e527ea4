// The data-transfer part of the class library's OLE support: data sources
// for the clipboard and for drags, data objects that read them, and drop
// targets. Everything is in-process: the clipboard is that of winclip.h, and
// a drag is driven headlessly by the drag hook below (tests and the host).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "afxwin.h"
#include "winclip.h"

typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000u

typedef WORD CLIPFORMAT;
#define DVASPECT_CONTENT 1
#define TYMED_HGLOBAL 1
struct FORMATETC {
  CLIPFORMAT cfFormat;
  void* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};
typedef FORMATETC* LPFORMATETC;

HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
// Lets the clipboard keep what a data source put there and releases the
// data source.
HRESULT OleFlushClipboard();

class COleDataObject;

// A failed OLE call: its result code.
class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = 0) : m_sc(sc) {}
  SCODE m_sc;
};
// Throws a new COleException with the result (caught as COleException*).
[[noreturn]] void AFXAPI AfxThrowOleException(SCODE sc);
class COleDropTarget;

// What a drag source can say while a drag runs; the headless drag does not
// ask it.
class COleDropSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropSource)
 public:
  virtual BOOL OnBeginDrag(CWnd*) { return TRUE; }
};

// Data in global memory blocks, by format.
class COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)
 public:
  COleDataSource() = default;
  ~COleDataSource() override;
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // The data source owns the block from now on (a block of the same format
  // it held before is freed).
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
  void Empty();
  // Puts the data on the clipboard; the clipboard owns the data source from
  // then on (it is deleted when other data replaces it or the clipboard is
  // flushed).
  void SetClipboard();
  static COleDataSource* PASCAL GetClipboardOwner();
  static void PASCAL FlushClipboard();
  // A drag of the data; returns what the drop did (DROPEFFECT_NONE when it
  // was cancelled or nothing took it).
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);

  // What data objects read.
  BOOL HasFormat(CLIPFORMAT cfFormat) const;
  HGLOBAL CopyOf(CLIPFORMAT cfFormat) const;
  std::vector<CLIPFORMAT> Formats() const;

 private:
  std::vector<std::pair<CLIPFORMAT, HGLOBAL>> m_data;
};

// A view of data: the clipboard's, or a data source's during a drag.
class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject() = default;
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  BOOL AttachClipboard();
  void Attach(COleDataSource* pSource);
  void Release();
  BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr) const;
  // A copy of the data in a new global block; the caller frees it.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr) const;
  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

 private:
  bool m_clipboard = false;
  COleDataSource* m_source = nullptr;
  std::vector<CLIPFORMAT> m_enum;
  size_t m_next = 0;
};

// A window that takes drops. The handlers get points in the window's client
// coordinates and the key state (MK_CONTROL, MK_SHIFT, MK_LBUTTON).
class COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)
 public:
  COleDropTarget() = default;
  ~COleDropTarget() override;
  BOOL Register(CWnd* pWnd);
  void Revoke();

  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // (DROPEFFECT)-1: not handled, OnDrop decides.
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

  // The target registered for a window, or null.
  static COleDropTarget* KesuTargetOf(HWND hwnd);

  HWND m_hWnd = nullptr;
};

// ---------------------------------------------------------------------------
// Headless drags. COleDataSource::DoDragDrop hands the drag to the drag
// hook, which moves it over windows and drops it (or not). Without a hook a
// drag ends at once with DROPEFFECT_NONE (logged).
class KesuDragSession {
 public:
  KesuDragSession(COleDataSource* source, DWORD allowed) : m_allowed(allowed) { m_data.Attach(source); }
  // Moves over a point of a window (client coordinates): the drop target of
  // the window (or of its nearest ancestor with one) hears of it. Returns the
  // effect the target offers there.
  DROPEFFECT MoveTo(HWND hwnd, POINT client, DWORD keyState = MK_LBUTTON);
  // Drops where the drag is; returns the effect of the drop.
  DROPEFFECT Drop();
  // Ends without a drop.
  void Cancel();
  DWORD Allowed() const { return m_allowed; }
  DROPEFFECT Result() const { return m_result; }
  bool Finished() const { return m_finished; }

 private:
  COleDataObject m_data;
  DWORD m_allowed;
  HWND m_window = nullptr;  // the window of the current target
  COleDropTarget* m_target = nullptr;
  POINT m_point{0, 0};
  DWORD m_keys = 0;
  DROPEFFECT m_effect = DROPEFFECT_NONE;
  DROPEFFECT m_result = DROPEFFECT_NONE;
  bool m_finished = false;
};

using KesuDragHook = std::function<void(KesuDragSession& drag)>;
// Installs a hook (an empty one removes it) and returns the previous one.
KesuDragHook KesuSetDragHook(KesuDragHook hook);
