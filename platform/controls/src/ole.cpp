// Data sources, data objects, drop targets and the headless drag.
#include "afxole.h"

#include <cstring>

namespace {

COleDataSource*& ClipboardOwner() {
  static COleDataSource* owner = nullptr;
  return owner;
}

std::map<HWND, COleDropTarget*>& Targets() {
  static auto* m = new std::map<HWND, COleDropTarget*>;
  return *m;
}

KesuDragHook& DragHook() {
  static KesuDragHook hook;
  return hook;
}

HGLOBAL Copy(HGLOBAL from) {
  SIZE_T n = GlobalSize(from);
  HGLOBAL to = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, n);
  void* d = GlobalLock(to);
  const void* s = GlobalLock(from);
  if (d && s && n) std::memcpy(d, s, n);
  GlobalUnlock(from);
  GlobalUnlock(to);
  return to;
}

}  // namespace

HRESULT OleInitialize(LPVOID) { return S_OK; }
void OleUninitialize() {}

HRESULT OleFlushClipboard() {
  COleDataSource::FlushClipboard();
  return S_OK;
}

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

// ---------------------------------------------------------------------------
// COleDataSource

COleDataSource::~COleDataSource() {
  if (ClipboardOwner() == this) ClipboardOwner() = nullptr;
  Empty();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC) {
  for (auto& [cf, h] : m_data) {
    if (cf == cfFormat) {
      if (h != hGlobal) GlobalFree(h);
      h = hGlobal;
      return;
    }
  }
  m_data.emplace_back(cfFormat, hGlobal);
}

void COleDataSource::Empty() {
  for (auto& [cf, h] : m_data) GlobalFree(h);
  m_data.clear();
}

BOOL COleDataSource::HasFormat(CLIPFORMAT cfFormat) const {
  for (const auto& [cf, h] : m_data)
    if (cf == cfFormat && h) return TRUE;
  return FALSE;
}

HGLOBAL COleDataSource::CopyOf(CLIPFORMAT cfFormat) const {
  for (const auto& [cf, h] : m_data)
    if (cf == cfFormat && h) return Copy(h);
  return nullptr;
}

std::vector<CLIPFORMAT> COleDataSource::Formats() const {
  std::vector<CLIPFORMAT> out;
  for (const auto& [cf, h] : m_data) out.push_back(cf);
  return out;
}

void COleDataSource::SetClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    for (const auto& [cf, h] : m_data) SetClipboardData(cf, Copy(h));
    CloseClipboard();
  }
  COleDataSource*& owner = ClipboardOwner();
  if (owner && owner != this) {
    COleDataSource* old = owner;
    owner = nullptr;
    delete old;
  }
  owner = this;
}

COleDataSource* PASCAL COleDataSource::GetClipboardOwner() { return ClipboardOwner(); }

void PASCAL COleDataSource::FlushClipboard() {
  COleDataSource*& owner = ClipboardOwner();
  COleDataSource* old = owner;
  owner = nullptr;
  delete old;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, COleDropSource*) {
  KesuDragHook hook = DragHook();
  if (!hook) {
    KesuWindowLog("drag of data ended without a drop: no drag hook");
    return DROPEFFECT_NONE;
  }
  KesuDragSession session(this, dwEffects);
  hook(session);
  if (!session.Finished()) session.Cancel();
  return session.Result();
}

// ---------------------------------------------------------------------------
// COleDataObject

BOOL COleDataObject::AttachClipboard() {
  Release();
  m_clipboard = true;
  return TRUE;
}

void COleDataObject::Attach(COleDataSource* pSource) {
  Release();
  m_source = pSource;
}

void COleDataObject::Release() {
  m_clipboard = false;
  m_source = nullptr;
  m_enum.clear();
  m_next = 0;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC) const {
  if (m_source) return m_source->HasFormat(cfFormat);
  if (m_clipboard) return IsClipboardFormatAvailable(cfFormat);
  return FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC) const {
  if (m_source) return m_source->CopyOf(cfFormat);
  if (!m_clipboard || !OpenClipboard(nullptr)) return nullptr;
  HGLOBAL h = GetClipboardData(cfFormat);
  HGLOBAL copy = h ? Copy(h) : nullptr;
  CloseClipboard();
  return copy;
}

void COleDataObject::BeginEnumFormats() {
  m_enum.clear();
  m_next = 0;
  if (m_source) {
    m_enum = m_source->Formats();
  } else if (m_clipboard) {
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) m_enum.push_back(static_cast<CLIPFORMAT>(f));
  }
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
  if (m_next >= m_enum.size() || !lpFormatEtc) return FALSE;
  *lpFormatEtc = FORMATETC{m_enum[m_next++], nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return TRUE;
}

// ---------------------------------------------------------------------------
// COleDropTarget

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd) {
  if (!pWnd || !::IsWindow(pWnd->m_hWnd)) return FALSE;
  Revoke();
  m_hWnd = pWnd->m_hWnd;
  Targets()[m_hWnd] = this;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (!m_hWnd) return;
  auto it = Targets().find(m_hWnd);
  if (it != Targets().end() && it->second == this) Targets().erase(it);
  m_hWnd = nullptr;
}

COleDropTarget* COleDropTarget::KesuTargetOf(HWND hwnd) {
  auto it = Targets().find(hwnd);
  if (it == Targets().end()) return nullptr;
  if (!::IsWindow(hwnd)) {
    Targets().erase(it);
    return nullptr;
  }
  return it->second;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return static_cast<DROPEFFECT>(-1);
}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

// ---------------------------------------------------------------------------
// The headless drag

KesuDragHook KesuSetDragHook(KesuDragHook hook) {
  KesuDragHook old = std::move(DragHook());
  DragHook() = std::move(hook);
  return old;
}

DROPEFFECT KesuDragSession::MoveTo(HWND hwnd, POINT client, DWORD keyState) {
  if (m_finished) return DROPEFFECT_NONE;
  // The point on the screen, then the window there with a drop target.
  POINT screen = client;
  if (hwnd) ::ClientToScreen(hwnd, &screen);
  HWND under = ::WindowFromPoint(screen);
  HWND window = nullptr;
  COleDropTarget* target = nullptr;
  for (HWND w = under; w; w = ::GetParent(w)) {
    if ((target = COleDropTarget::KesuTargetOf(w))) {
      window = w;
      break;
    }
  }
  if (window != m_window && m_target) m_target->OnDragLeave(CWnd::FromHandle(m_window));
  bool entering = window != m_window;
  m_window = window;
  m_target = target;
  m_keys = keyState;
  m_effect = DROPEFFECT_NONE;
  if (!target) return DROPEFFECT_NONE;
  m_point = screen;
  ::ScreenToClient(window, &m_point);
  CWnd* wnd = CWnd::FromHandle(window);
  DROPEFFECT effect = target->OnDragScroll(wnd, keyState, CPoint(m_point));
  if (!(effect & DROPEFFECT_SCROLL)) {
    effect = entering ? target->OnDragEnter(wnd, &m_data, keyState, CPoint(m_point))
                      : target->OnDragOver(wnd, &m_data, keyState, CPoint(m_point));
  }
  m_effect = effect & (m_allowed | DROPEFFECT_SCROLL);
  return m_effect;
}

DROPEFFECT KesuDragSession::Drop() {
  if (m_finished) return m_result;
  m_finished = true;
  DROPEFFECT effect = m_effect & ~DROPEFFECT_SCROLL;
  if (!m_target || !::IsWindow(m_window)) return m_result = DROPEFFECT_NONE;
  CWnd* wnd = CWnd::FromHandle(m_window);
  if (effect == DROPEFFECT_NONE) {
    m_target->OnDragLeave(wnd);
    return m_result = DROPEFFECT_NONE;
  }
  DROPEFFECT done = m_target->OnDropEx(wnd, &m_data, effect, m_allowed, CPoint(m_point));
  if (done == static_cast<DROPEFFECT>(-1)) done = m_target->OnDrop(wnd, &m_data, effect, CPoint(m_point)) ? effect : DROPEFFECT_NONE;
  m_result = done & m_allowed;
  return m_result;
}

void KesuDragSession::Cancel() {
  if (m_finished) return;
  m_finished = true;
  if (m_target && ::IsWindow(m_window)) m_target->OnDragLeave(CWnd::FromHandle(m_window));
  m_target = nullptr;
  m_result = DROPEFFECT_NONE;
}

IMPLEMENT_DYNAMIC(COleException, CException)

void AFXAPI AfxThrowOleException(SCODE sc) { throw new COleException(sc); }
