/*
 * Extends the MFC rich edit control with storage for embedded OLE objects, formatting keys, RTF
 * streaming through memory blocks and a start text from a template. Once the window exists,
 * HandOverCallback gives the control a reference-counted callback, whose GetNewStorage supplies a
 * sub-storage for an inserted object. Text travels through a CRtfBlockBuffer: ReadBlock feeds its
 * first block to the control and WriteBlock collects what the control sends. StreamIn records the
 * inserted range before it calls OnTextInserted, and falls back to NewFromTemplate when it is not
 * given exactly one block.
 */
#include "OleRichEditCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ProgramDirs.h"
#include "kesupath.h"
#include "winresdata.h"

IMPLEMENT_DYNAMIC(COleRichEditCtrl, CRichEditCtrl)

BEGIN_MESSAGE_MAP(COleRichEditCtrl, CRichEditCtrl)
  ON_WM_CREATE()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// Used for the root storage and for its sub-storages. CreateStorage demands exclusive sharing for
// a sub-storage, so STGM_SHARE_EXCLUSIVE has to stay.
constexpr DWORD kStorageMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// The stream callbacks: the cookie is the buffer.
DWORD CALLBACK ReadBlock(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got) {
  auto* blocks = reinterpret_cast<CRtfBlockBuffer*>(cookie);
  *got = 0;
  // Zero bytes with a zero return value tell the control that the stream has ended, so an empty
  // buffer is no error. The read position lives in the buffer, which is why callers reset it
  // before they stream.
  if (blocks->GetCount() < 1 || wanted <= 0) return 0;
  const int n = std::min<int>(wanted, blocks->Remaining(0));
  const char* from = blocks->Advance(0, n);
  if (from && n > 0) std::memcpy(buffer, from, static_cast<size_t>(n));
  *got = n;
  return 0;
}

// The control may call this several times for one text. Each call appends a copy, since the
// control's buffer holds the bytes only during the call, and StreamOut joins the pieces
// afterwards.
DWORD CALLBACK WriteBlock(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written) {
  auto* blocks = reinterpret_cast<CRtfBlockBuffer*>(cookie);
  blocks->AppendCopy(reinterpret_cast<const char*>(buffer), static_cast<int>(size));
  *written = size;
  return 0;
}

// An empty result alone does not tell a missing file from an empty one; found does.
std::string ReadWholeFile(const CString& path, bool* found) {
  std::string bytes;
  *found = false;
  FILE* f = std::fopen(KesuToNativePath(path).c_str(), "rb");
  if (!f) return bytes;
  *found = true;
  char chunk[4096];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------
// The OLE callback

COleRichEditCtrl::IExRichEditOleCallback::IExRichEditOleCallback() {
  // Without a name the compound file is a temporary one. It is the root under which GetNewStorage
  // creates its sub-storages, so it lives as long as the callback.
  const HRESULT hr = StgCreateDocfile(nullptr, kStorageMode, 0, &pStorage);
  if (FAILED(hr) || !pStorage) AfxThrowOleException(FAILED(hr) ? hr : E_FAIL);
}

COleRichEditCtrl::IExRichEditOleCallback::~IExRichEditOleCallback() {
  if (pStorage) pStorage->Release();
}

HRESULT COleRichEditCtrl::IExRichEditOleCallback::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOleCallback)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

ULONG COleRichEditCtrl::IExRichEditOleCallback::AddRef() { return static_cast<ULONG>(++m_dwRef); }

// The object deletes itself with the last reference, so it must be created with new and no member
// may be touched after the delete. The count is held in a local for that reason.
ULONG COleRichEditCtrl::IExRichEditOleCallback::Release() {
  const int left = --m_dwRef;
  if (left == 0) delete this;
  return static_cast<ULONG>(std::max(left, 0));
}

HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetNewStorage(LPSTORAGE* storage) {
  // The counter goes up before the name is built, so no two objects share one: after four storages
  // the next is "REOLEStorage5". With STGM_CREATE a repeated name would replace the earlier
  // element.
  ++m_iNumStorages;
  const std::wstring name = L"REOLEStorage" + std::to_wstring(m_iNumStorages);
  const HRESULT hr = pStorage->CreateStorage(name.c_str(), kStorageMode, 0, 0, storage);
  if (FAILED(hr)) AfxThrowOleException(hr);
  return hr;
}

HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetInPlaceContext(void**, void**, void*) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::ShowContainerUI(BOOL) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::QueryInsertObject(LPCLSID, LPSTORAGE, LONG) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::DeleteObject(void*) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::QueryAcceptData(void*, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) {
  return S_OK;
}
HRESULT COleRichEditCtrl::IExRichEditOleCallback::ContextSensitiveHelp(BOOL) { return S_OK; }
// E_NOTIMPL makes the control build the clipboard data itself.
HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD, void**) { return E_NOTIMPL; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetDragDropEffect(BOOL, DWORD, LPDWORD) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetContextMenu(WORD, void*, CHARRANGE*, HMENU*) { return S_OK; }

// ---------------------------------------------------------------------------
// The control

COleRichEditCtrl::COleRichEditCtrl() = default;

COleRichEditCtrl::~COleRichEditCtrl() {
  if (m_pIRichEditOleCallback) m_pIRichEditOleCallback->Release();
}

BOOL COleRichEditCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  // The class is registered by Msftedit.dll, which must be loaded before the window is created.
  cs.lpszClass = MSFTEDIT_CLASS;
  return CRichEditCtrl::PreCreateWindow(cs);
}

// Creates the callback once and may run again when the control did not accept it. The AddRef is
// this object's own reference, which the destructor gives back; the control counts its own.
void COleRichEditCtrl::HandOverCallback() {
  if (!m_pIRichEditOleCallback) {
    m_pIRichEditOleCallback = new IExRichEditOleCallback;
    m_pIRichEditOleCallback->AddRef();
  }
  m_bCallbackSet = SetOLECallback(m_pIRichEditOleCallback);
}

// Also reached when an existing dialog control is subclassed, which gets no WM_CREATE. For a
// window being created it runs before OnCreate, possibly too early for the control to accept the
// callback, hence the second try there.
void COleRichEditCtrl::PreSubclassWindow() {
  CRichEditCtrl::PreSubclassWindow();
  HandOverCallback();
}

int COleRichEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CRichEditCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_bCallbackSet) HandOverCallback();
  return 0;
}

BOOL COleRichEditCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const BOOL result = CRichEditCtrl::OnMouseWheel(nFlags, zDelta, pt);
  // With Ctrl the parent hears of it too (the editor page zooms): the key
  // flags alone.
  if ((nFlags & MK_CONTROL) && GetParent()) GetParent()->SendMessage(WM_MOUSEWHEEL, nFlags, 0);
  return result;
}

// Works with bold, italic and underline because their CFM_ and CFE_ bits have the same value, so
// the mask serves as the effect too. The mask is narrowed before sending; otherwise the other
// formats just read would be applied to the whole selection.
void COleRichEditCtrl::ToggleEffect(DWORD mask) {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  const DWORD effects = (cf.dwEffects & mask) ? 0 : mask;
  cf.dwMask = mask;
  cf.dwEffects = effects;
  SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

BOOL COleRichEditCtrl::PreTranslateMessage(MSG* pMsg) {
  // Caught before dialog navigation can move the focus. Returning TRUE also keeps the key from
  // being translated, so no second tab arrives as WM_CHAR.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    SETTEXTEX st{ST_KEEPUNDO | ST_SELECTION, CP_UNICODE};
    const WCHAR tab[] = L"\t";
    SendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st), reinterpret_cast<LPARAM>(tab));
    return TRUE;
  }
  // A letter typed with Ctrl arrives as its place in the alphabet: F is 6, K is 11 and U is 21.
  if (pMsg->message == WM_CHAR) {
    DWORD mask = 0;
    if (pMsg->wParam == 6) mask = CFM_BOLD;        // Ctrl+F
    if (pMsg->wParam == 11) mask = CFM_ITALIC;     // Ctrl+K
    if (pMsg->wParam == 21) mask = CFM_UNDERLINE;  // Ctrl+U
    if (mask) {
      ToggleEffect(mask);
      SetFocus();
      return TRUE;
    }
  }
  return CRichEditCtrl::PreTranslateMessage(pMsg);
}

void COleRichEditCtrl::StreamIn(CRtfBlockBuffer& buffer, BOOL bSelection) {
  if (buffer.GetCount() != 1) {
    NewFromTemplate();
    return;
  }
  // The start is read before streaming and the end after it. If 10 to 14 is selected and six
  // characters replace it, the second call gives 16 and the range is {10, 16}.
  long before = 0;
  long ignored = 0;
  CRichEditCtrl::GetSel(before, ignored);
  buffer.ResetReadPos(0);
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&buffer), 0, ReadBlock};
  CRichEditCtrl::StreamIn(bSelection ? (SF_RTF | SFF_SELECTION) : SF_RTF, es);
  long after = 0;
  CRichEditCtrl::GetSel(ignored, after);
  m_insertedRange = bSelection ? CHARRANGE{static_cast<LONG>(before), static_cast<LONG>(after)}
                               : CHARRANGE{0, static_cast<LONG>(GetTextLength())};
  OnTextInserted();
}

void COleRichEditCtrl::StreamOut(CRtfBlockBuffer& buffer, BOOL bSelection) {
  // Old blocks must go first, since WriteBlock only appends.
  buffer.Clear();
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&buffer), 0, WriteBlock};
  CRichEditCtrl::StreamOut(bSelection ? (SF_RTF | SFF_SELECTION) : SF_RTF, es);
  buffer.Join();
  // The text ends with one zero byte, counted in the size; the block keeps
  // one more behind its size for readers that take it as a string.
  if (buffer.GetCount() == 0 || buffer.GetBlockSize(0) == 0 ||
      buffer.GetBlock(0)[buffer.GetBlockSize(0) - 1] != '\0') {
    // The bytes are copied out before Clear drops the block they come from.
    std::string bytes = buffer.GetCount() ? std::string(buffer.GetBlock(0), static_cast<size_t>(buffer.GetBlockSize(0)))
                                          : std::string();
    bytes += '\0';
    buffer.Clear();
    buffer.AppendCopy(bytes.data(), static_cast<int>(bytes.size()));
  }
}

// Code page 0 means the text is read in the system's ANSI code page. Null counts as an empty text
// and so deletes the selection.
void COleRichEditCtrl::ReplaceSelection(LPCSTR text) {
  SETTEXTEX st{ST_KEEPUNDO | ST_SELECTION, 0};
  SendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st), reinterpret_cast<LPARAM>(text ? text : ""));
}

BOOL COleRichEditCtrl::GetSel(long& start, long& end) const {
  CRichEditCtrl::GetSel(start, end);
  return start != end;
}

void COleRichEditCtrl::SetSel(long start, long end) { CRichEditCtrl::SetSel(start, end); }

void COleRichEditCtrl::Redo() { SendMessage(EM_REDO, 0, 0); }

int COleRichEditCtrl::GetZoomPercent() const {
  int num = 0;
  int den = 0;
  SendMessage(EM_GETZOOM, reinterpret_cast<WPARAM>(&num), reinterpret_cast<LPARAM>(&den));
  // No ratio set is 100 %; the computation would divide by zero.
  if (den == 0) return 100;
  // Adding 0.5 rounds to the nearest percent: 2/3 gives 66.67, then 67.17, and the cast leaves 67.
  return static_cast<int>(static_cast<double>(num) / den * 100.0 + 0.5);
}

void COleRichEditCtrl::SetZoom(int percent) {
  SendMessage(EM_SETZOOM, static_cast<WPARAM>(percent), 100);
  SetFocus();
}

void COleRichEditCtrl::NewFromTemplate() {
  // Raises the text limit, which would otherwise stop longer input.
  SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
  CClientDC dc(this);
  // Lines wrap at a fixed width of 9086 twips, about 16 cm, whatever the window's width.
  SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(dc.m_hDC), 9086);
  SendMessage(EM_SETEVENTMASK, 0, ENM_SELCHANGE | ENM_KEYEVENTS);
  RECT rect{};
  GetRect(&rect);
  rect.left = 20;
  rect.top = 5;
  SetRect(&rect);

  bool found = false;
  const std::string bytes = ReadWholeFile(GetCommonDataDir() + "\\Vorlagen\\Freie Textvorlage.rtf", &found);
  CRtfBlockBuffer buffer;
  if (found && !bytes.empty()) {
    buffer.AppendCopy(bytes.data(), static_cast<int>(bytes.size()));
    SetSel(0, -1);
    StreamIn(buffer, FALSE);
  } else {
    // Without the template: an empty text.
    SetWindowText("");
  }
  // The caret goes to the start so that SetParagraphStyle below works on the first paragraph.
  SetSel(0, 0);

  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = 0x60007;  // bold, italic, underline and superscript (with the animation bit) off
  SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  cf.dwMask = CFM_FACE;
  std::strcpy(cf.szFaceName, "Arial");
  SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  cf.dwMask = CFM_SIZE;
  // Heights are in twips, a twentieth of a point, so 200 is 10 pt.
  cf.yHeight = 200;
  SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  SetParagraphStyle(1);
}

// Replaces the whole text and returns what the control's StreamIn reports, or 0 if the resource is
// missing. It calls the base class directly, so m_insertedRange stays as it was and OnTextInserted
// does not run.
int COleRichEditCtrl::LoadRtfResource(UINT id, LPCSTR type) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCE(id), type);
  if (!resource) return 0;
  const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, resource)));
  if (!bytes) return 0;
  // The resource's bytes are read as a file in memory.
  CRtfBlockBuffer memory;
  memory.AppendCopy(bytes, static_cast<int>(::SizeofResource(module, resource)));
  memory.ResetReadPos(0);
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&memory), 0, ReadBlock};
  return static_cast<int>(CRichEditCtrl::StreamIn(SF_RTF, es));
}

// Does nothing here. StreamIn calls it last, when m_insertedRange already describes the new text.
void COleRichEditCtrl::OnTextInserted() {}
