// The class library's wrappers of the common controls and the control bars.
#include "afxcmn.h"

#include <cstring>
#include <memory>

// ---------------------------------------------------------------------------
// CImageList

IMPLEMENT_DYNCREATE(CImageList, CObject)

std::map<HIMAGELIST, CImageList*>& CImageList::Permanent() {
  // The map is allocated once and never freed, so image list objects with static lifetime can
  // still look themselves up while the program shuts down.
  static auto* m = new std::map<HIMAGELIST, CImageList*>;
  return *m;
}

namespace {
// Wrappers made by FromHandle for lists that no object has attached. They are kept apart from the
// permanent map because membership there is what marks an object as the owner of its list.
std::map<HIMAGELIST, CImageList*>& Temporary() {
  static auto* m = new std::map<HIMAGELIST, CImageList*>;
  return *m;
}
}  // namespace

// Destroys the list only if this object is its registered owner; DeleteImageList makes that
// distinction.
CImageList::~CImageList() { DeleteImageList(); }

CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST h) {
  auto it = Permanent().find(h);
  return it == Permanent().end() ? nullptr : it->second;
}

// Prefers the owning object and otherwise makes a wrapper, cached by handle so that repeated calls
// return the same pointer. The wrapper belongs to the temporary map and dies in DeleteTempMap, so
// callers must not delete it or keep it beyond that point.
CImageList* PASCAL CImageList::FromHandle(HIMAGELIST h) {
  if (!h) return nullptr;
  if (CImageList* p = FromHandlePermanent(h)) return p;
  CImageList*& t = Temporary()[h];
  if (!t) {
    t = new CImageList;
    t->m_hImageList = h;
  }
  return t;
}

void PASCAL CImageList::DeleteTempMap() {
  for (auto& [h, t] : Temporary()) {
    t->m_hImageList = nullptr;  // a temporary object never destroys the list
    delete t;
  }
  Temporary().clear();
}

// Makes this object the owner. Refuses a null handle, and refuses when the object already holds a
// list, which would otherwise be lost. Attaching a handle that another object has registered takes
// over the map entry, and the other object then counts as a mere wrapper.
BOOL CImageList::Attach(HIMAGELIST h) {
  if (!h || m_hImageList) return FALSE;
  m_hImageList = h;
  Permanent()[h] = this;
  return TRUE;
}

// Gives the handle up without destroying it; the caller becomes responsible for the list.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h) {
    auto it = Permanent().find(h);
    // The entry is erased only if it names this object, so detaching a wrapper leaves the real
    // owner registered.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hImageList = nullptr;
  return h;
}

// Ownership is decided by the permanent map: an object that is not registered for its handle just
// forgets it and returns FALSE. An owner is unregistered by Detach before the list is destroyed,
// so the map does not keep a dead handle.
BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  auto it = Permanent().find(m_hImageList);
  if (it == Permanent().end() || it->second != this) {
    m_hImageList = nullptr;  // a temporary wrapper
    return FALSE;
  }
  return ::ImageList_Destroy(Detach());
}

// ---------------------------------------------------------------------------
// Controls

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  if (!lpRect) return FALSE;
  // TVM_GETITEMRECT takes its input through the output buffer: the item handle has to stand in the
  // first bytes of the rectangle when the message is sent, and the control then overwrites it with
  // the result. memcpy avoids writing a handle through a RECT pointer.
  std::memcpy(lpRect, &hItem, sizeof(hItem));
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEMA item{};
  item.hItem = hItem;
  item.mask = TVIF_CHILDREN;
  if (!GetItem(&item)) return FALSE;
  return item.cChildren != 0;
}

// Returns an empty string when the item cannot be read. The text is limited by the local buffer of
// 4096 bytes, terminator included.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  char buffer[4096] = {};
  TVITEMA item{};
  item.hItem = hItem;
  item.mask = TVIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof(buffer);
  if (!GetItem(&item)) return CString();
  return CString(buffer);
}

// Both output arguments keep their former values when the item cannot be read.
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEMA item{};
  item.hItem = hItem;
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  if (!GetItem(&item)) return FALSE;
  nImage = item.iImage;
  nSelectedImage = item.iSelectedImage;
  return TRUE;
}

// A result of 0 can mean either a stored zero or an item that could not be read.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEMA item{};
  item.hItem = hItem;
  item.mask = TVIF_PARAM;
  if (!GetItem(&item)) return 0;
  return static_cast<DWORD_PTR>(item.lParam);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  char buffer[4096] = {};
  // The buffer starts zeroed, so a call that writes nothing yields an empty string.
  GetItemText(nItem, nSubItem, buffer, sizeof(buffer));
  return CString(buffer);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEMA item{};
  item.iItem = nItem;
  item.mask = LVIF_PARAM;
  if (!GetItem(&item)) return 0;
  return static_cast<DWORD_PTR>(item.lParam);
}

// ---------------------------------------------------------------------------
// CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  // Created with no position or size, as a tooltip control sizes and places its window when it
  // shows a tip. It is topmost so that tips are not covered by ordinary windows.
  return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0, KesuSafeHwnd(pParentWnd),
                        nullptr);
}

// Builds the key by which the control recognises a tool: the pair of hwnd and uId. Adding,
// deleting and updating go through here, so the same pWnd and nIDTool lead to the same tool. The
// whole structure is reset first, so callers must set text, rectangle and extra flags afterwards.
void CToolTipCtrl::FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  ti = TOOLINFOA{};
  ti.cbSize = sizeof(ti);
  HWND h = KesuSafeHwnd(pWnd);
  if (nIDTool == 0) {
    // The tool is the window itself, within its parent.
    ti.hwnd = ::GetParent(h);
    // With this flag the control reads uId as a window handle and not as a number, and the tool's
    // area is that whole window.
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(h);
  } else {
    ti.hwnd = h;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  if (!pWnd) return FALSE;
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool) ti.rect = *lpRectTool;
  // Lets the control watch the tool window's mouse messages itself, so the program need not relay
  // them. It is added with |= to keep a TTF_IDISHWND set by FillInToolInfo.
  ti.uFlags |= TTF_SUBCLASS;
  ti.lpszText = const_cast<LPSTR>(lpszText);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  CString text;
  text.LoadString(nIDText);
  return AddTool(pWnd, static_cast<LPCSTR>(text), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // Zeroed so that str ends up empty when the control has no text to give; the buffer size goes
  // along in wParam.
  char buffer[1024] = {};
  ti.lpszText = buffer;
  SendMessage(TTM_GETTEXTA, sizeof(buffer), reinterpret_cast<LPARAM>(&ti));
  str = buffer;
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRect) ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  CString text;
  text.LoadString(nIDText);
  UpdateTipText(static_cast<LPCSTR>(text), pWnd, nIDTool);
}

// Overwrites all of toolInfo, including a text buffer the caller may have put there. The text
// pointer stays null, so this asks for the tool's data without its text; GetText fetches that.
BOOL CToolTipCtrl::GetToolInfo(TOOLINFOA& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
  FillInToolInfo(toolInfo, pWnd, nIDTool);
  toolInfo.lpszText = nullptr;
  return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFOA lpToolInfo) const {
  TTHITTESTINFOA hit{};
  hit.hwnd = KesuSafeHwnd(pWnd);
  hit.pt = pt;
  hit.ti.cbSize = sizeof(TOOLINFOA);
  BOOL found = static_cast<BOOL>(SendMessage(TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit)));
  // The caller's structure is touched only on a hit.
  if (found && lpToolInfo) *lpToolInfo = hit.ti;
  return found;
}

// Returns the program's own object for the tooltip window if there is one, else a view cached per
// window handle. The caller does not own the view, and it is deleted by a later call that finds
// its window gone.
CToolTipCtrl* CToolBarCtrl::GetToolTips() const {
  HWND h = reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS, 0, 0));
  if (!h) return nullptr;
  if (auto* p = dynamic_cast<CToolTipCtrl*>(CWnd::FromHandlePermanent(h))) return p;
  // A view of the toolbar's own tooltip window; it never owns the window.
  static auto* views = new std::map<HWND, std::unique_ptr<CToolTipCtrl>>;
  for (auto it = views->begin(); it != views->end();) {
    if (!::IsWindow(it->first)) {
      // Cleared before the erase deletes the view, so that the CWnd destructor has no window
      // handle to act on.
      it->second->m_hWnd = nullptr;
      it = views->erase(it);
    } else {
      ++it;
    }
  }
  auto& view = (*views)[h];
  if (!view) {
    view = std::make_unique<CToolTipCtrl>();
    view->m_hWnd = h;
  }
  return view.get();
}

// ---------------------------------------------------------------------------
// Control bars

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
END_MESSAGE_MAP()

void CControlBar::SetBarStyle(DWORD dwStyle) {
  // Kept even when there is no window yet; only the tooltip bit has to be carried over to a live
  // window's style.
  m_dwStyle = dwStyle & CBRS_ALL;
  // A toolbar shows tooltips when its bar style asks for them.
  if (m_hWnd) {
    DWORD style = GetStyle();
    DWORD want = (dwStyle & CBRS_TOOLTIPS) ? (style | TBSTYLE_TOOLTIPS) : (style & ~static_cast<DWORD>(TBSTYLE_TOOLTIPS));
    if (want != style) ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(want));
  }
}

// 32767 stands for "as long as the space allows" in the direction the bar runs; only the other
// dimension, taken from the current window size, is a real measure.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL bHorz) {
  CRect r;
  GetWindowRect(&r);
  return bHorz ? CSize(32767, r.Height()) : CSize(r.Width(), 32767);
}

int CControlBar::GetCount() const {
  return static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0));
}

// Handles one step of the parent's layout: the bar takes a strip from the edge it is aligned to
// and shrinks the shared rectangle, so bars asked later are placed inside it. With an area of 0,0
// to 800,600, a top bar 30 high gets rows 0 to 30 and leaves an area starting at 30. Hidden bars
// and bars without an alignment take nothing.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!layout || !(GetStyle() & WS_VISIBLE)) return 0;
  DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  if (!align) return 0;
  bool horz = (align & CBRS_ORIENT_HORZ) != 0;
  CSize size = CalcFixedLayout(layout->bStretch, horz);
  // A reference into the caller's structure: the changes to area below are how the remaining space
  // gets back to the parent. place is a separate copy for the bar itself.
  CRect& area = *static_cast<CRect*>(&layout->rect);
  CRect place = area;
  if (align & CBRS_ALIGN_TOP) {
    place.bottom = place.top + size.cy;
    area.top += size.cy;
  } else if (align & CBRS_ALIGN_BOTTOM) {
    place.top = place.bottom - size.cy;
    area.bottom -= size.cy;
  } else if (align & CBRS_ALIGN_LEFT) {
    place.right = place.left + size.cx;
    area.left += size.cx;
  } else {
    place.left = place.right - size.cx;
    area.right -= size.cx;
  }
  // Thicknesses add up across bars while lengths only take the maximum. Horizontal bars therefore
  // add to cy, vertical ones to cx.
  if (horz) layout->sizeTotal.cy += size.cy, layout->sizeTotal.cx = std::max<LONG>(layout->sizeTotal.cx, size.cx);
  else layout->sizeTotal.cx += size.cx, layout->sizeTotal.cy = std::max<LONG>(layout->sizeTotal.cy, size.cy);
  // Without hDWP the parent is only measuring, so the space is accounted for but the window stays
  // put. The handle serves just as this switch; the move is made directly.
  if (layout->hDWP) MoveWindow(place.left, place.top, place.Width(), place.Height(), TRUE);
  return 0;
}

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

CToolBar::~CToolBar() {
  // The control view shares the window; it must not outlive it as its owner.
  m_toolBarCtrl.m_hWnd = nullptr;
  // The list set by LoadBitmap belongs to the bar, and it can be asked for only while the window
  // exists, hence here and not after the base destructor. It is taken out of the control before
  // being destroyed.
  if (HIMAGELIST images = m_hWnd ? reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TB_GETIMAGELIST, 0, 0)) : nullptr) {
    ::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, 0);
    ::ImageList_Destroy(images);
  }
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

// dwStyle mixes two kinds of bits: the CBRS ones are kept in m_dwStyle for the layout, the rest
// become window styles. The CCS_NO... styles stop the control from aligning and sizing itself,
// which would compete with OnSizeParent. The 100 by 26 rectangle is only a starting size.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  m_dwStyle = dwStyle & CBRS_ALL;
  SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
  DWORD style = (dwStyle & ~static_cast<DWORD>(CBRS_ALL)) | (dwCtrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NOMOVEY |
                CCS_NODIVIDER | CCS_NORESIZE;
  if (m_dwStyle & CBRS_TOOLTIPS) style |= TBSTYLE_TOOLTIPS;
  return CWnd::Create(TOOLBARCLASSNAMEA, nullptr, style, CRect(0, 0, 100, 26), pParentWnd, nID);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
  if (!m_hWnd) return FALSE;
  HBITMAP bitmap = ::LoadBitmapA(nullptr, MAKEINTRESOURCE(nIDResource));
  if (!bitmap) return FALSE;
  BITMAP bm{};
  ::GetObjectA(bitmap, sizeof(bm), &bm);
  // The picture size when no toolbar template has this resource id.
  SIZE image{16, 15};
  if (const KesuToolbarTemplate* t = KesuFindToolbarTemplate(nIDResource)) image = SIZE{t->buttonWidth, t->buttonHeight};
  // An image may not be taller than the bitmap: a template height of 15 with a bitmap 13 high
  // gives 13.
  image.cy = std::min<LONG>(image.cy, bm.bmHeight);
  // Toolbar pictures show the light grey of their background as transparent.
  HIMAGELIST list = ::ImageList_Create(image.cx, image.cy, ILC_COLOR32 | ILC_MASK, 0, 4);
  ::ImageList_AddMasked(list, bitmap, RGB(192, 192, 192));
  ::DeleteObject(bitmap);
  // The control gets the new list before the old one is destroyed, so it does not refer to a dead
  // list in between.
  HIMAGELIST old = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
  if (old) ::ImageList_Destroy(old);
  return TRUE;
}

// Needs the window to exist and a template with this id. Buttons are 7 pixels larger than their
// pictures each way, so 16 by 15 pictures give buttons of 23 by 22. The result of LoadBitmap is
// not passed on: a toolbar whose buttons were set counts as loaded even without pictures.
BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  const KesuToolbarTemplate* t = KesuFindToolbarTemplate(nIDResource);
  if (!t || !m_hWnd) return FALSE;
  SetSizes(SIZE{t->buttonWidth + 7, t->buttonHeight + 7}, SIZE{t->buttonWidth, t->buttonHeight});
  if (!SetButtons(t->buttons.data(), static_cast<int>(t->buttons.size()))) return FALSE;
  LoadBitmap(nIDResource);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCSTR lpszResourceName) {
  // Only numeric ids packed into the pointer are accepted; a real string name is refused.
  if (!lpszResourceName || !IS_INTRESOURCE(lpszResourceName)) return FALSE;
  return LoadToolBar(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszResourceName)));
}

// Replaces all existing buttons; a count of zero leaves the bar empty and still succeeds. A null
// array gives nIDCount entries with id 0.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  if (!m_hWnd) return FALSE;
  while (::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0) > 0) ::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0);
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    TBBUTTON b{};
    UINT id = lpIDArray ? lpIDArray[i] : 0;
    if (id == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
      // For a separator this field is its width in pixels, not a picture number.
      b.iBitmap = 6;
    } else {
      b.idCommand = static_cast<int>(id);
      // Only real buttons use up a picture, so the bitmap holds none for separators: button,
      // separator, button get picture 0, width 6, picture 1.
      b.iBitmap = image++;
      b.fsStyle = TBSTYLE_BUTTON;
      b.fsState = TBSTATE_ENABLED;
    }
    buttons.push_back(b);
  }
  if (!buttons.empty())
    ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  return TRUE;
}

// Width goes into the low word and height into the high word of each message, so both must fit 16
// bits.
void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  ::SendMessageA(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
  ::SendMessageA(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

// Keeps the button width and changes only the height. The 4 pixels taken off are those
// CalcFixedLayout adds: with no top and bottom borders, 30 gives buttons of 26 and a bar of 30
// again.
void CToolBar::SetHeight(int cyHeight) {
  LRESULT size = ::SendMessageA(m_hWnd, TB_GETBUTTONSIZE, 0, 0);
  ::SendMessageA(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(LOWORD(size), cyHeight - 4));
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  return static_cast<int>(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0));
}

UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON b{};
  if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) return 0;
  // Separators are reported as ID_SEPARATOR whatever command id they carry.
  return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!::SendMessageA(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)) && lpRect)
    *lpRect = RECT{};
}

// Packs the style into the low word and the state into the high word, with the enabled bit
// inverted so that a plain enabled button is 0. With TBSTATE_ENABLED being 4, an enabled checked
// button has state 5 and gives 1 in the high word; a disabled unchecked one has state 0 and gives
// 4.
UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON b{};
  if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) return 0;
  return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  TBBUTTON b{};
  // Read only to check the index; an invalid one leaves the bar unchanged.
  if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) return;
  TBBUTTONINFOA info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
  info.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
  // The same XOR undoes the inversion of GetButtonStyle, so a value read there can be written back
  // unchanged.
  info.fsState = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
  ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  TBBUTTON b{};
  if (!::SendMessageA(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) {
    // An invalid index gives zeros, which a caller cannot tell by nStyle alone from a plain
    // enabled button.
    nID = 0, nStyle = 0, iImage = 0;
    return;
  }
  nID = static_cast<UINT>(b.idCommand);
  nStyle = MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
  iImage = b.iBitmap;
}

// Sets command, style, state and picture in one message, with nStyle packed as GetButtonStyle
// returns it.
void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
  info.idCommand = static_cast<int>(nID);
  info.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
  info.fsState = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
  info.iImage = iImage;
  if (LOWORD(nStyle) & TBSTYLE_SEP) {
    // A separator's image number is its width.
    info.dwMask |= TBIF_SIZE;
    // Clamped before the narrowing to 16 bits, as -1 would otherwise become a width of 65535.
    info.cx = static_cast<WORD>(std::max(0, iImage));
  }
  ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  // The structure has one non-const text pointer for both setting and getting, hence the cast.
  info.pszText = const_cast<LPSTR>(lpszText);
  return static_cast<BOOL>(::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info)));
}

CString CToolBar::GetButtonText(int nIndex) const {
  // Starts zeroed, so a button without text or an invalid index yields an empty string.
  char buffer[256] = {};
  TBBUTTONINFOA info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = buffer;
  info.cchText = sizeof(buffer);
  ::SendMessageA(m_hWnd, TB_GETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
  return CString(buffer);
}

// Measures from the buttons and not from the window as the base class does. The width is the last
// button's right edge plus borders and 4 pixels; an empty bar has just the latter two. The height
// is one button plus the same allowance: 22 without borders gives 26.
CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz) {
  RECT all{};
  int count = static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0));
  if (count > 0) ::SendMessageA(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&all));
  LRESULT size = ::SendMessageA(m_hWnd, TB_GETBUTTONSIZE, 0, 0);
  int w = all.right + m_cxLeftBorder + m_cxRightBorder + 4;
  int h = HIWORD(size) + m_cyTopBorder + m_cyBottomBorder + 4;
  return bHorz ? CSize(32767, h) : CSize(w, 32767);
}
