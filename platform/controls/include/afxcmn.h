// The class library's wrappers of the common controls: CImageList,
// CTabCtrl, CTreeCtrl, CListCtrl, CSpinButtonCtrl, CProgressCtrl,
// CToolTipCtrl, CToolBarCtrl, CRichEditCtrl, and the control bars
// CControlBar and CToolBar. Most members send the control's messages; the wrappers of the
// standard controls (CButton, CEdit, ...) are in afxwin.h.
#pragma once

#include <map>

#include "afxgdi.h"
#include "afxwin.h"
#include "commctrl.h"
#include "richedit.h"
#include "richole.h"

// ---------------------------------------------------------------------------
// Image lists

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
 public:
  // Declaring the deleted copy constructor suppresses the implicit default constructor, so it has
  // to be asked for here; dynamic creation needs it as well.
  CImageList() = default;
  ~CImageList() override;
  // A copy would put the same handle into two objects that both take themselves for its owner.
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // Null until a Create or Attach has succeeded. The members below pass it on without testing it.
  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }
  // Reads a member, so it needs a real object: a null CImageList pointer has to be tested by the
  // caller, as SetImageList in the controls below does.
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  // The permanent object of a handle, else a temporary one that wraps it
  // (never destroying it) until DeleteTempMap.
  static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
  static CImageList* PASCAL FromHandlePermanent(HIMAGELIST hImageList);
  static void PASCAL DeleteTempMap();
  // The Create overloads pass a new handle straight in, including the null of a failed creation,
  // so this result is their success report.
  BOOL Attach(HIMAGELIST hImageList);
  // Hands the handle to the caller, who is then responsible for destroying it.
  HIMAGELIST Detach();

  // cx and cy are the size of one image. nInitial is the room made at the start and nGrow the
  // number of images added when that room runs out; neither changes the image count.
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
  }
  // From a bitmap resource: images `cx` wide, transparent in `crMask`.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    // MAKEINTRESOURCE carries the numeric id in the name pointer. The number of images follows
    // from the bitmap's width: 96 pixels with cx 16 make six images.
    return Attach(::ImageList_LoadBitmapA(nullptr, MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask));
  }
  BOOL Create(CImageList* pImageList) {
    // Duplicates the list instead of sharing its handle, so the two objects can be destroyed
    // independently. A null source gives FALSE.
    return pImageList && Attach(::ImageList_Duplicate(pImageList->m_hImageList));
  }
  BOOL DeleteImageList();

  int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
  BOOL SetImageCount(UINT uNewCount) { return ::ImageList_SetImageCount(m_hImageList, uNewCount); }
  int Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    // The image list copies the bits, so the caller keeps both bitmaps. A null mask pointer
    // becomes a null handle, which suits a list created without a mask. The result is the index of
    // the first new image, or -1.
    return ::ImageList_Add(m_hImageList, pbmImage ? static_cast<HBITMAP>(*pbmImage) : nullptr,
                           pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
  }
  int Add(CBitmap* pbmImage, COLORREF crMask) {
    // Builds the mask from the colour: pixels equal to crMask become transparent. The source
    // bitmap may be changed in the process, so it should not be reused as an untouched original.
    return ::ImageList_AddMasked(m_hImageList, pbmImage ? static_cast<HBITMAP>(*pbmImage) : nullptr, crMask);
  }
  // Index -1 tells ImageList_ReplaceIcon to append instead of replacing an image; the result is
  // the new index.
  int Add(HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
  int Replace(int nImage, HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    return ::ImageList_Replace(m_hImageList, nImage, pbmImage ? static_cast<HBITMAP>(*pbmImage) : nullptr,
                               pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr);
  }
  BOOL Remove(int nImage) { return ::ImageList_Remove(m_hImageList, nImage); }
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    // A null device context gives FALSE without a call, because m_hDC could not be read from it.
    return pDC && ::ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
  }
  BOOL DrawIndirect(CDC* pDC, int nImage, POINT pt, SIZE sz, POINT ptOrigin, UINT fStyle = ILD_NORMAL,
                    COLORREF rgbBack = CLR_DEFAULT, COLORREF rgbFore = CLR_DEFAULT) {
    (void)ptOrigin;
    // ImageList_DrawEx takes the two colours before the style, the reverse of this parameter list.
    // A size of 0 by 0 draws the whole image.
    return pDC && ::ImageList_DrawEx(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, sz.cx, sz.cy, rgbBack, rgbFore, fStyle);
  }
  // Makes a new icon at each call, which the caller has to release with DestroyIcon.
  HICON ExtractIcon(int nImage) { return ::ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
    // The bitmaps reported in IMAGEINFO still belong to the image list and must not be deleted by
    // the caller.
    return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
  }
  // Returns the previous colour. CLR_NONE makes images draw transparently through their mask
  // instead of over a solid background.
  COLORREF SetBkColor(COLORREF cr) { return ::ImageList_SetBkColor(m_hImageList, cr); }
  COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }

 private:
  // One table for the whole class, keyed by handle, so a handle has at most one permanent object.
  static std::map<HIMAGELIST, CImageList*>& Permanent();
};

// ---------------------------------------------------------------------------
// Tab control

class CTabCtrl : public CWnd {
  // Gives the class run-time type information without creation by name, which CImageList has in
  // addition.
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  using CWnd::Create;
  // A Create declared here would hide the overloads of CWnd; the using line before it keeps them
  // callable. The same pair appears in the other control classes.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TABCONTROLA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT, 0, 0)); }
  // The caller sets the mask in the structure. The result is the index of the new tab, or -1 on
  // failure.
  LONG InsertItem(int nItem, TCITEMA* pTabCtrlItem) {
    return static_cast<LONG>(SendMessage(TCM_INSERTITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  // The mask names the text alone, so the zeros passed for image and parameter are ignored by the
  // control.
  LONG InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }
  LONG InsertItem(int nItem, LPCSTR lpszItem, int nImage) { return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0); }
  LONG InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam) {
    TCITEMA item{};
    item.mask = nMask;
    // The structure also serves for reading text back, hence its non-const pointer; an insertion
    // does not write through it.
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
  }
  BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(nItem), 0)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS, 0, 0)); }
  // The caller fills in the mask first and, when asking for text, also a buffer with its size.
  BOOL GetItem(int nItem, TCITEMA* pTabCtrlItem) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  BOOL SetItem(int nItem, TCITEMA* pTabCtrlItem) {
    return static_cast<BOOL>(SendMessage(TCM_SETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL, 0, 0)); }
  // Returns the previous selection, or -1. The parent gets no TCN_SELCHANGE for a selection made
  // this way, so code that switches pages has to run separately.
  int SetCurSel(int nItem) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(nItem), 0)); }
  int GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS, 0, 0)); }
  // Without the TCS_BUTTONS style this also changes the selected tab and, unlike SetCurSel,
  // notifies the parent.
  void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(nItem), 0); }
  BOOL GetItemRect(int nItem, LPRECT lpRect) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
  }
  // Converts in place. TRUE turns a wanted display area into the window rectangle around it; FALSE
  // turns a window rectangle into the area left for the page.
  void AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect)); }
  int HitTest(TCHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  CImageList* GetImageList() const {
    // The result may be a temporary wrapper, so it should not be kept beyond DeleteTempMap.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST, 0, 0)));
  }
  // A null pointer removes the list. The result wraps the previous one. The tab control does not
  // destroy its image list, so the CImageList must outlive its use here and be destroyed by its
  // owner.
  CImageList* SetImageList(CImageList* pImageList) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr))));
  }
  CSize SetItemSize(CSize size) {
    LRESULT r = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    // The old size comes back packed into one result, width in the low word and height in the high
    // word, so it is limited to 16 bits per side.
    return CSize(LOWORD(r), HIWORD(r));
  }
  // A width of -1 goes back to the control's default minimum.
  int SetMinTabWidth(int cx) { return static_cast<int>(SendMessage(TCM_SETMINTABWIDTH, 0, cx)); }
  void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
  int GetRowCount() const { return static_cast<int>(SendMessage(TCM_GETROWCOUNT, 0, 0)); }
  void DeselectAll(BOOL fExcludeFocus) { SendMessage(TCM_DESELECTALL, fExcludeFocus, 0); }
  BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE) {
    // The flag travels in the low word of the parameter. Highlighting is a visual state apart from
    // the selection.
    return static_cast<BOOL>(SendMessage(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(idItem), MAKELPARAM(fHighlight, 0)));
  }
};

// ---------------------------------------------------------------------------
// Tree view

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::CreateEx(dwExStyle, WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
  }

  // The structure carries the parent and the sibling to insert after as well as the item. The
  // result is null on failure.
  HTREEITEM InsertItem(LPTVINSERTSTRUCTA lpInsertStruct) {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
  }
  // The overloads with separate arguments end here. Starting from a zeroed structure, nMask
  // decides which of the copied fields the control looks at, so callers may pass 0 for the rest.
  HTREEITEM InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCTA ins{};
    ins.hParent = hParent;
    ins.hInsertAfter = hInsertAfter;
    ins.item.mask = nMask;
    ins.item.pszText = const_cast<LPSTR>(lpszItem);
    ins.item.iImage = nImage;
    ins.item.iSelectedImage = nSelectedImage;
    ins.item.state = nState;
    ins.item.stateMask = nStateMask;
    ins.item.lParam = lParam;
    return InsertItem(&ins);
  }
  // With the defaults the item goes to the end of the top level. TVI_FIRST, TVI_SORT or a
  // sibling's handle can be given instead of TVI_LAST.
  HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST) {
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
  }
  HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST) {
    // Both images are named in the mask, so an index of 0 is a real choice of the first image and
    // not "none".
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
  }
  // Takes the item's descendants with it, so handles to them become invalid too.
  BOOL DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem))); }
  // TVI_ROOT stands for the invisible parent of the top-level items, so deleting it empties the
  // tree.
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM hItem, UINT nCode) {
    // nCode is a TVE_ action. TVE_COLLAPSERESET, which also removes the children, has to be
    // combined with TVE_COLLAPSE.
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT, 0, 0)); }
  UINT GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT, 0, 0)); }
  void SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent, 0); }
  // nImageList picks the normal images (TVSIL_NORMAL) or the state images (TVSIL_STATE), two
  // separate lists.
  CImageList* GetImageList(int nImageList) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageList), 0)));
  }
  // Returns the previous list, which the tree does not destroy. The new list likewise stays with
  // its owner and has to live as long as the tree uses it.
  CImageList* SetImageList(CImageList* pImageList, int nImageList) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
        TVM_SETIMAGELIST, static_cast<WPARAM>(nImageList), reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr))));
  }

  // The named walkers below differ in the TVGN_ code they pass. Null means there is no such item,
  // which is how a loop over GetNextSiblingItem ends. Relations that belong to the whole tree,
  // such as the root or the selection, take a null hItem.
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  // The given item has to be visible itself for this relation to be meaningful.
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
  // Finds the last item that the expanded branches expose, which may lie below the part scrolled
  // into the window.
  HTREEITEM GetLastVisibleItem() const { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  BOOL ItemHasChildren(HTREEITEM hItem) const;

  // The code decides what selecting means: the caret moves the selection, the drop highlight marks
  // a target, and the first-visible code scrolls.
  BOOL Select(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
  // A null item takes the highlight away, which is needed when a drag ends or leaves the tree.
  BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
  BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }

  // The caller sets hItem and the mask beforehand, and for text also a buffer and its size.
  BOOL GetItem(TVITEMA* pItem) const { return static_cast<BOOL>(SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(TVITEMA* pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  // The setters for text, image, state and data go through here with a mask for their own field,
  // so the placeholder zeros do not overwrite the others.
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
               UINT nStateMask, LPARAM lParam) {
    TVITEMA item{};
    item.hItem = hItem;
    item.mask = nMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
  }
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem) { return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0); }
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
  }
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    // This message takes the item in the first parameter and the mask in the second, unlike most
    // tree messages here, which take the item in the second.
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
  }
  // Bits outside nStateMask keep their value. To clear a state, name it in the mask and leave it
  // out of nState.
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
  }
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
  }
  // Check boxes are the state images 1 (clear) and 2 (checked).
  BOOL GetCheck(HTREEITEM hItem) const { return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2; }
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE) {
    // The state image index sits in bits 12 to 15: checked is 2, so 0x2000, and clear is 1, so
    // 0x1000. GetCheck shifts by 12 to get the 2 back.
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
  }

  UINT GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT, 0, 0)); }
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const {
    TVHITTESTINFO info{};
    info.pt = pt;
    // Selects the structure overload below. That call writes the flags into info, so they are
    // copied out after it.
    HTREEITEM h = HitTest(&info);
    if (pFlags) *pFlags = info.flags;
    return h;
  }
  // The point is in client coordinates. The result is null when no item lies there, and the flags
  // then tell which area or side was hit.
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  BOOL EnsureVisible(HTREEITEM hItem) {
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)));
  }
  // Sorts the direct children of hItem by their text; deeper levels keep their order.
  BOOL SortChildren(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem))); }
  // The structure names the parent, the comparison function and a value for it. The function gets
  // the items' lParam values, so item data has to be set before sorting.
  BOOL SortChildrenCB(LPTVSORTCB pSort) {
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort)));
  }
  // Returns the previous height; -1 restores the default. Without TVS_NONEVENHEIGHT an odd height
  // is rounded down, so 19 becomes 18.
  SHORT SetItemHeight(SHORT cyHeight) { return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(cyHeight), 0)); }
  SHORT GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT, 0, 0)); }
  // Returns the previous colour, where -1 stands for the system colour; passing -1 goes back to
  // it.
  COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(clr))); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR, 0, 0)); }
  COLORREF SetTextColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(clr))); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETTEXTCOLOR, 0, 0)); }
  COLORREF SetLineColor(COLORREF clrNew = CLR_DEFAULT) {
    return static_cast<COLORREF>(SendMessage(TVM_SETLINECOLOR, 0, static_cast<LPARAM>(clrNew)));
  }
  CEdit* GetEditControl() const { return nullptr; }
  CEdit* EditLabel(HTREEITEM) { return nullptr; }
  CImageList* CreateDragImage(HTREEITEM) { return nullptr; }
};

// ---------------------------------------------------------------------------
// List view

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT, 0, 0)); }
  // For an ordinary list this reserves room and adds no items. For an LVS_OWNERDATA list it sets
  // the number of rows the control will ask for.
  void SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems), 0); }
  // Creates a row, so iSubItem must be 0; other columns are filled afterwards with SetItemText.
  // The returned index can differ from the requested one in a sorted list, and -1 means failure.
  int InsertItem(const LVITEMA* pItem) {
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  int InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
  int InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
  }
  // The state comes before the image here, while SetItem below takes the image first. All these
  // arguments are integral, so the compiler will not catch a mix-up.
  int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam) {
    LVITEMA item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
  }
  BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS, 0, 0)); }
  BOOL GetItem(LVITEMA* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(const LVITEMA* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
  // For a subitem the control accepts text and image; state and parameter belong to the whole row,
  // so they need nSubItem 0.
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam) {
    LVITEMA item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
  }
  // This message takes the row in its first parameter and reads the column and text from the
  // structure, so neither the mask nor iItem needs to be set.
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
  }
  CString GetItemText(int nItem, int nSubItem) const;
  // nLen counts the terminating null. The result is the number of characters copied without it,
  // and longer text is cut.
  int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
  }
  // Item data belongs to the row, hence column 0. SortItems passes this value to its comparison
  // function.
  BOOL SetItemData(int nItem, DWORD_PTR dwData) { return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData)); }
  DWORD_PTR GetItemData(int nItem) const;
  // Just the bits in nMask change: LVIS_SELECTED in the mask with state 0 deselects. An index of
  // -1 applies the change to every item.
  BOOL SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEMA item{};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
  }
  BOOL SetItemState(int nItem, LVITEMA* pItem) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)));
  }
  UINT GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
  }
  // The search starts after nItem, which is itself left out, so -1 starts at the first row. A
  // result of -1 means nothing matched the flags.
  int GetNextItem(int nItem, int nFlags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
  }
  // The selected items: the position is the item index plus one (null at the end).
  POSITION GetFirstSelectedItemPosition() const {
    // Adding one lets row 0 differ from the null position: a first selected row 0 gives 1, and a
    // result of -1 gives 0.
    return reinterpret_cast<POSITION>(static_cast<intptr_t>(1 + GetNextItem(-1, LVNI_SELECTED)));
  }
  int GetNextSelectedItem(POSITION& pos) const {
    // The position names the row to return now, and the one after it is looked up at once. With
    // rows 4 and 7 selected, position 5 returns 4 and leaves 8. A null position must not be
    // passed; it would give row -1.
    int item = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    pos = reinterpret_cast<POSITION>(static_cast<intptr_t>(1 + GetNextItem(item, LVNI_SELECTED)));
    return item;
  }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT, 0, 0)); }
  // The mark is the row from which a range selection extends, not a count or the selection itself.
  int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK, 0, 0)); }
  int SetSelectionMark(int iIndex) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex)); }

  int InsertColumn(int nCol, const LVCOLUMNA* pColumn) {
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
  }
  // A width or subitem of -1 means "not given": its mask bit stays off and the control uses its
  // own default. A width of 0 is therefore a real, invisible column.
  int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1) {
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = const_cast<LPSTR>(lpszColumnHeading);
    col.fmt = nFormat;
    if (nWidth != -1) {
      col.mask |= LVCF_WIDTH;
      col.cx = nWidth;
    }
    if (nSubItem != -1) {
      col.mask |= LVCF_SUBITEM;
      col.iSubItem = nSubItem;
    }
    // The numeric column goes in the call and not in the structure; the result is the new column's
    // index, or -1.
    return InsertColumn(nCol, &col);
  }
  BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol), 0)); }
  BOOL GetColumn(int nCol, LVCOLUMNA* pColumn) const {
    return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
  }
  BOOL SetColumn(int nCol, const LVCOLUMNA* pColumn) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
  }
  int GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol), 0)); }
  BOOL SetColumnWidth(int nCol, int cx) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
  }
  CImageList* GetImageList(int nImageList) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList), 0)));
  }
  // Unless the control has LVS_SHAREIMAGELISTS, it destroys its image lists together with itself.
  // Without that style, a CImageList that also owns the handle has to be detached from it.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                    reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr))));
  }
  DWORD SetExtendedStyle(DWORD dwNewStyle) {
    // The zero in the first parameter means no mask, so the whole extended style is replaced.
    // Combine with GetExtendedStyle to add one bit and keep the others. The result is the previous
    // style.
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
  }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
  }
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The message reads the wanted part, an LVIR_ code, from the left member before it overwrites
    // the rectangle, so this must come before the send.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
  }
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    // On input top holds the subitem's index and left the LVIR_ code; the reply replaces both with
    // coordinates.
    ref.top = iSubItem;
    ref.left = nArea;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(static_cast<RECT*>(&ref))));
  }
  // Takes client coordinates and returns the row, or -1 when none was hit. The flags are copied
  // out after the call because the control writes them.
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    int i = HitTest(&info);
    if (pFlags) *pFlags = info.flags;
    return i;
  }
  int HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  // Also stores the column in iSubItem, which HitTest does not report. The result is the row, or
  // -1.
  int SubItemHitTest(LVHITTESTINFO* pInfo) {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
  }
  // nStart itself is left out of the search, so -1 covers the list from its beginning, and passing
  // the last match continues after it. The flags in pFindInfo choose between text and item data.
  int FindItem(LVFINDINFOA* pFindInfo, int nStart = -1) const {
    return static_cast<int>(SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
  }
  // The comparison function gets the lParam values of two rows, not their indices, followed by
  // dwData. Row indices held elsewhere are out of date after the sort.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
  }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX, 0, 0)); }
  // Counts the rows that fit completely in the window, which can exceed the number of rows
  // present.
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE, 0, 0)); }
  // The amounts are relative. In report view the vertical part is in pixels but takes effect in
  // whole lines.
  BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR, 0, 0)); }
  BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR, 0, 0)); }
  BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR, 0, 0)); }
  // The background behind the text is separate from that of the control; CLR_NONE lets the latter
  // show through.
  BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))); }
  // Measures the bare text. A column just this wide would cut it, because the control adds
  // margins.
  int GetStringWidth(LPCSTR lpsz) const {
    return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(lpsz)));
  }
  // Marks the rows from nFirst to nLast, both included, for repainting; they are drawn with the
  // next paint unless UpdateWindow is called.
  BOOL RedrawItems(int nFirst, int nLast) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast)); }
  BOOL Update(int nItem) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(nItem), 0)); }
};

// ---------------------------------------------------------------------------
// Up-down control

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // The upper limit goes into the low word and the lower one into the high word: 0 to 100 is sent
  // as low 100, high 0. The progress bar below uses the opposite order.
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
  DWORD GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE, 0, 0)); }
  void GetRange(int& lower, int& upper) const {
    DWORD r = GetRange();
    // The cast to short restores the sign of a 16-bit limit: -5 travels as 0xFFFB and would
    // otherwise read as 65531.
    lower = static_cast<short>(HIWORD(r));
    upper = static_cast<short>(LOWORD(r));
  }
  void GetRange32(int& lower, int& upper) const {
    // The two addresses are the message parameters, so limits beyond 16 bits come back whole.
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
  // nPos is cut to 16 bits. The previous position comes back in the low word, and the cast to
  // short keeps its sign. Use SetPos32 for larger values.
  int SetPos(int nPos) { return static_cast<int>(static_cast<short>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0)))); }
  // The position; the high word is non-zero when the buddy's text is not a number in range.
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS, 0, 0)); }
  int SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
  // A non-null lpbError receives TRUE when the value could not be read, which tells a real 0 from
  // a failure.
  int GetPos32(LPBOOL lpbError = nullptr) const {
    return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
  }
  // Returns the window that was the buddy before.
  CWnd* SetBuddy(CWnd* pWndBuddy) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(KesuSafeHwnd(pWndBuddy)), 0)));
  }
  CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY, 0, 0))); }
  // The base is 10 or 16. The result is the previous one, and 0 signals a base that was refused.
  int SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(nBase), 0)); }
  UINT GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE, 0, 0)); }
  // nAccel is the number of elements in pAccel, which should be sorted by rising nSec: the step
  // size changes as the arrow is held longer.
  BOOL SetAccel(int nAccel, UDACCEL* pAccel) {
    return static_cast<BOOL>(SendMessage(UDM_SETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
  }
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const {
    return static_cast<UINT>(SendMessage(UDM_GETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
  }
};

// ---------------------------------------------------------------------------
// Progress bar

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(PROGRESS_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // The lower limit is in the low word here, the reverse of the up-down control's message.
  void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
  void GetRange(int& nLower, int& nUpper) const {
    // The message's own result carries a single limit, so both are taken from this structure, at
    // full 32 bits.
    PBRANGE range{};
    SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    nLower = range.iLow;
    nUpper = range.iHigh;
  }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS, 0, 0)); }
  // Returns the previous position, not the one now set.
  int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos), 0)); }
  int OffsetPos(int nPos) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos), 0)); }
  int SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep), 0)); }
  // Moves by the amount given to SetStep. Past the upper limit the bar starts over from the
  // beginning, so a full bar does not stay full.
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT, 0, 0)); }
  COLORREF SetBarColor(COLORREF clrBar) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, static_cast<LPARAM>(clrBar))); }
  COLORREF SetBkColor(COLORREF clrNew) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, static_cast<LPARAM>(clrNew))); }
};

// ---------------------------------------------------------------------------
// Tooltips

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  // A tooltip window owned by the parent's top-level window.
  using CWnd::Create;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  // The default text is a marker that makes the control ask for the text with TTN_NEEDTEXT when
  // the tip is about to show.
  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACKA, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  // A tool is known by its window and id together, so the pair given here has to be the one used
  // in AddTool.
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  BOOL GetToolInfo(TOOLINFOA& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  // The structure replaces the tool's settings, so it is best filled by GetToolInfo and then
  // altered.
  void SetToolInfo(LPTOOLINFOA lpToolInfo) { SendMessage(TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(lpToolInfo)); }
  BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFOA lpToolInfo) const;
  // Tools added without TTF_SUBCLASS rely on this: the control does not see the mouse messages of
  // another window until they are passed on, typically from PreTranslateMessage.
  void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
  // While deactivated, the control shows no tips but keeps its tools.
  void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate, 0); }
  // TTDT_AUTOMATIC derives the three times from one: 500 ms before the tip shows gives 5000 ms of
  // display and 100 ms between tools.
  void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(nDelay, 0)); }
  // Despite its name, dwDuration selects which time to set by a TTDT_ code; iTime is the value in
  // milliseconds, carried in 16 bits.
  void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
  int GetDelayTime(DWORD dwDuration) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, dwDuration, 0)); }
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT, 0, 0)); }
  void Pop() { SendMessage(TTM_POP, 0, 0); }
  void Update() { SendMessage(TTM_UPDATE, 0, 0); }
  void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr, 0); }
  void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr, 0); }
  // Setting a width also turns on wrapping and line breaks in the text; -1 leaves the tip on one
  // line as wide as needed. Returns the previous width.
  int SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }

 protected:
  void FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

// ---------------------------------------------------------------------------
// Toolbars

class CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(TOOLBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // nID is the button's command id, not its place in the bar; CommandToIndex converts between the
  // two. The flag goes into the low word of the parameter, as in the four setters after this one.
  BOOL EnableButton(int nID, BOOL bEnable = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bEnable, 0)));
  }
  BOOL CheckButton(int nID, BOOL bCheck = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bCheck, 0)));
  }
  BOOL PressButton(int nID, BOOL bPress = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bPress, 0)));
  }
  BOOL HideButton(int nID, BOOL bHide = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bHide, 0)));
  }
  BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_INDETERMINATE, static_cast<WPARAM>(nID), MAKELPARAM(bIndeterminate, 0)));
  }
  BOOL IsButtonEnabled(int nID) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(nID), 0)); }
  BOOL IsButtonChecked(int nID) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(nID), 0)); }
  BOOL IsButtonPressed(int nID) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONPRESSED, static_cast<WPARAM>(nID), 0)); }
  BOOL IsButtonHidden(int nID) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, static_cast<WPARAM>(nID), 0)); }
  BOOL IsButtonIndeterminate(int nID) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONINDETERMINATE, static_cast<WPARAM>(nID), 0));
  }
  // Replaces the whole state, so TBSTATE_ENABLED has to be included or the button becomes
  // disabled. Combine with GetState to change one bit.
  BOOL SetState(int nID, UINT nState) { return static_cast<BOOL>(SendMessage(TB_SETSTATE, static_cast<WPARAM>(nID), MAKELPARAM(nState, 0))); }
  int GetState(int nID) const { return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(nID), 0)); }
  int AddBitmap(int nNumButtons, UINT nBitmapID) {
    TBADDBITMAP ab{nullptr, nBitmapID};
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&ab)));
  }
  int AddBitmap(int nNumButtons, CBitmap* pBitmap) {
    // With a null instance the second member is taken as a bitmap handle and not a resource id.
    // The bitmap has to stay alive while the toolbar uses it.
    TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(pBitmap ? static_cast<HBITMAP>(*pBitmap) : nullptr)};
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&ab)));
  }
  BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons) {
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONSA, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
  }
  BOOL InsertButton(int nIndex, LPTBBUTTON lpButton) {
    // The new button goes to the left of the one at nIndex.
    return static_cast<BOOL>(SendMessage(TB_INSERTBUTTONA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
  }
  BOOL DeleteButton(int nIndex) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex), 0)); }
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const {
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
  }
  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT, 0, 0)); }
  // An unknown id gives -1, which as a UINT is 0xFFFFFFFF, so a test for a negative value would
  // not catch it.
  UINT CommandToIndex(UINT nID) const { return static_cast<UINT>(SendMessage(TB_COMMANDTOINDEX, nID, 0)); }
  // Takes a position, while GetRect takes a command id. Separators may share an id, so this is the
  // form that can tell them apart.
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
  }
  BOOL GetRect(int nID, LPRECT lpRect) const {
    return static_cast<BOOL>(SendMessage(TB_GETRECT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpRect)));
  }
  // Has to be sent before buttons are added to a toolbar created by class name, because the
  // control learns from this size which version of TBBUTTON is in use.
  void SetButtonStructSize(int nSize) { SendMessage(TB_BUTTONSTRUCTSIZE, static_cast<WPARAM>(nSize), 0); }
  BOOL SetButtonSize(CSize size) { return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy))); }
  // Belongs before the first bitmap is added, since the control cuts the added strip into images
  // of this size.
  BOOL SetBitmapSize(CSize size) { return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy))); }
  CSize GetButtonSize() const {
    LRESULT r = SendMessage(TB_GETBUTTONSIZE, 0, 0);
    // The size arrives packed, width in the low word and height in the high word.
    return CSize(LOWORD(r), HIWORD(r));
  }
  // Needed after a change of button size, bitmaps or strings; the control does not work out its
  // new size by itself then.
  void AutoSize() { SendMessage(TB_AUTOSIZE, 0, 0); }
  CToolTipCtrl* GetToolTips() const;
  // Buttons added earlier are not registered with the new tooltip control, so call this before
  // adding them.
  void SetToolTips(CToolTipCtrl* pTip) { SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(KesuSafeHwnd(pTip)), 0); }
  // Returns the previous list. The toolbar does not own the new one, so its CImageList has to
  // outlive this use.
  CImageList* SetImageList(CImageList* pImageList) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr))));
  }
  CImageList* GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST, 0, 0)));
  }
  BOOL GetButtonInfo(int nID, TBBUTTONINFOA* ptbbi) const {
    // The message answers with the button's index, and -1 on failure. A plain cast would make the
    // first button, index 0, look like a failure and -1 like success. The caller sets cbSize and
    // dwMask beforehand.
    return SendMessage(TB_GETBUTTONINFOA, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)) >= 0;
  }
  BOOL SetButtonInfo(int nID, TBBUTTONINFOA* ptbbi) {
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
  }
  DWORD GetStyle() const { return static_cast<DWORD>(SendMessage(TB_GETSTYLE, 0, 0)); }
  void SetStyle(DWORD dwStyle) { SendMessage(TB_SETSTYLE, 0, static_cast<LPARAM>(dwStyle)); }
  DWORD SetExtendedStyle(DWORD dwExStyle) {
    // The zero first parameter is an empty mask, so the given value replaces the extended style
    // completely.
    return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(dwExStyle)));
  }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE, 0, 0)); }
};

// Bar styles (the control bar's own style bits, CControlBar::m_dwStyle).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
// The four alignment bits together, 0x1000 to 0x8000; masking a style with it leaves the side the
// bar is docked to.
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
// Lies above the low 16 bits that hold the other bar styles, so a bar style cannot be kept in a
// WORD.
#define CBRS_GRIPPER 0x00400000L
// A bar at the top or bottom runs horizontally, so testing a style against this mask gives its
// orientation.
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
// The low 16 bits plus CBRS_GRIPPER: 0xFFFF with 0x00400000.
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
// The border is on the side opposite to the alignment, facing the rest of the parent: left
// alignment 0x1000 with right border 0x0400 gives 0x1400. The next three follow the same pattern.
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Button styles of CToolBar (the button style in the low word, the state
// in the high word).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP MAKELONG(TBSTYLE_CHECKGROUP, 0)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
// From here on the value sits in the high word, so it can be combined with a button style above:
// TBBS_CHECKBOX | TBBS_CHECKED is a check button that is down.
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
// Because of the inversion a style with an empty high word, such as TBBS_BUTTON, is an enabled
// button, and setting this bit disables it.
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)  // the enabled bit, inverted
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)

// A bar that takes its part of its parent when the parent calls
// CWnd::RepositionBars.
class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  // These are the CBRS_ bits, kept apart from the window style that CWnd reports.
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle);
  // The size the bar needs along its side.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  int GetCount() const;
  // Stores the four values and does no layout. Omitted arguments become 0, so a call with one
  // argument clears the other three borders.
  void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0) {
    m_cxLeftBorder = cxLeft, m_cyTopBorder = cyTop, m_cxRightBorder = cxRight, m_cyBottomBorder = cyBottom;
  }

  // Holds bits from the CBRS_ set above, not WS_ bits.
  DWORD m_dwStyle = 0;
  int m_cxLeftBorder = 0, m_cxRightBorder = 0, m_cyTopBorder = 0, m_cyBottomBorder = 0;

 protected:
  // The bar's side of the layout: the parent's RepositionBars asks its children in turn, and this
  // handler takes the bar's share of the remaining rectangle. Bars are therefore placed in the
  // order in which they are asked.
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// A control bar whose window is itself the toolbar control. It works with button positions and
// TBBS_ styles, while GetToolBarCtrl gives access to the messages by command id.
class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar() = default;
  ~CToolBar() override;

  using CControlBar::Create;
  // dwStyle mixes WS_ window bits and CBRS_ bar bits in one value; the default CBRS_TOP also
  // brings a bottom border, which the default of CreateEx leaves out.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                UINT nID = AFX_IDW_TOOLBAR);
  // The buttons of a toolbar resource, with the bitmap resource of the same
  // id as their images.
  BOOL LoadToolBar(UINT nIDResource);
  BOOL LoadToolBar(LPCSTR lpszResourceName);
  // Supplies the images alone; the buttons that refer to them come from SetButtons.
  BOOL LoadBitmap(UINT nIDResource);
  // Buttons from command ids (ID_SEPARATOR = 0 for a separator); images in
  // order.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  void SetHeight(int cyHeight);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  // The result has the TBBS_ form: button style in the low word, state in the high word, with the
  // enabled bit inverted.
  UINT GetButtonStyle(int nIndex) const;
  // Takes a complete TBBS_ value, so start from GetButtonStyle and change single bits, for example
  // by adding TBBS_CHECKED.
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  // A separator of width iImage (as TBBS_SEPARATOR) leaves room for a
  // control placed over it.
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  BOOL SetButtonText(int nIndex, LPCSTR lpszText);
  CString GetButtonText(int nIndex) const;
  // The toolbar window as a CToolBarCtrl (the same window).
  CToolBarCtrl& GetToolBarCtrl() const {
    // Copied at each call, because the window may have been created, or destroyed, since the last
    // one. The member is mutable so that this works from a const method.
    m_toolBarCtrl.m_hWnd = m_hWnd;
    return m_toolBarCtrl;
  }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

 private:
  // Has no window of its own: it borrows the bar's handle and may hold an old one between calls,
  // so reach it through GetToolBarCtrl.
  mutable CToolBarCtrl m_toolBarCtrl;
};

#define ID_SEPARATOR 0

// ---------------------------------------------------------------------------
// Rich edit: the window classes live in "MSFTEDIT.DLL" (AfxInitRichEdit2
// loads it).

class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The window class is registered when its DLL loads, so AfxInitRichEdit2 has to run first or
    // the creation fails.
    return CWnd::Create(RICHEDIT_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // Uses the extended message, whose positions have 32 bits. Equal cpMin and cpMax mean a bare
  // caret.
  void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
  void GetSel(long& nStartChar, long& nEndChar) const {
    CHARRANGE cr{};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
  }
  void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
  // 0 and -1 select the whole text.
  void SetSel(long nStartChar, long nEndChar) {
    CHARRANGE cr{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
    SetSel(cr);
  }
  // With nothing selected the text is inserted at the caret. By default the replacement cannot be
  // undone, so pass TRUE for changes the user should be able to take back.
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
  }
  DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const {
    // The control tells the versions of the structure apart by this size, so it is set here before
    // the send and callers need not do it.
    cf.cbSize = sizeof(CHARFORMAT2);
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
  }
  // The mask that comes back in cf names the attributes that are the same throughout the
  // selection; the others are mixed and their fields should not be relied on.
  DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const {
    cf.cbSize = sizeof(CHARFORMAT2);
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
  }
  // The caller's dwMask decides which attributes are applied; a field that is filled in but not
  // named there has no effect.
  BOOL SetDefaultCharFormat(CHARFORMAT2& cf) {
    cf.cbSize = sizeof(CHARFORMAT2);
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
  }
  BOOL SetSelectionCharFormat(CHARFORMAT2& cf) {
    cf.cbSize = sizeof(CHARFORMAT2);
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
  }
  // SCF_WORD widens the change to whole words: with an empty selection, the word at the caret is
  // formatted.
  BOOL SetWordCharFormat(CHARFORMAT2& cf) {
    cf.cbSize = sizeof(CHARFORMAT2);
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&cf)));
  }
  DWORD GetParaFormat(PARAFORMAT2& pf) const {
    pf.cbSize = sizeof(PARAFORMAT2);
    return static_cast<DWORD>(SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
  }
  // Applies to the paragraphs the selection touches, even when it covers a part of them, and
  // changes the attributes named in dwMask.
  BOOL SetParaFormat(PARAFORMAT2& pf) {
    pf.cbSize = sizeof(PARAFORMAT2);
    return static_cast<BOOL>(SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
  }
  // The control calls the function in es repeatedly until it delivers no more data. es.dwError has
  // to be checked afterwards, since the returned character count does not show a failure. Without
  // SFF_SELECTION in nFormat the whole content is replaced.
  long StreamIn(int nFormat, EDITSTREAM& es) {
    return static_cast<long>(SendMessage(EM_STREAMIN, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
  }
  long StreamOut(int nFormat, EDITSTREAM& es) {
    return static_cast<long>(SendMessage(EM_STREAMOUT, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
  }
  DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK, 0, 0)); }
  // A rich edit control starts with an empty mask and then sends no EN_CHANGE or similar
  // notifications, so the wanted ones have to be turned on here. The previous mask is returned and
  // can be restored later.
  DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, dwEventMask)); }
  // Zero selects the control's default limit, not unlimited text. The limit holds for typing and
  // pasting.
  void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
  BOOL SetTargetDevice(HDC hDC, long lLineWidth) {
    return static_cast<BOOL>(SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), lLineWidth));
  }
  void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  // A null rectangle restores the default formatting area.
  void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly, 0)); }
  // A non-zero bSysColor uses the system window colour and ignores cr. Returns the previous
  // colour.
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(bSysColor), cr));
  }
  // The control adds its own reference to the callback object, so the caller still releases the
  // one it holds.
  BOOL SetOLECallback(IRichEditOleCallback* pCallback) {
    return static_cast<BOOL>(SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(pCallback)));
  }
  IRichEditOle* GetIRichEditOle() const {
    IRichEditOle* ole = nullptr;
    SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    // The interface comes with a reference the caller must release. It stays null when the control
    // does not supply one.
    return ole;
  }
  BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO, 0, 0)); }
  BOOL CanRedo() const { return static_cast<BOOL>(SendMessage(EM_CANREDO, 0, 0)); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO, 0, 0)); }
  BOOL Redo() { return static_cast<BOOL>(SendMessage(EM_REDO, 0, 0)); }
  void Cut() { SendMessage(WM_CUT, 0, 0); }
  void Copy() { SendMessage(WM_COPY, 0, 0); }
  void Paste() { SendMessage(WM_PASTE, 0, 0); }
  void Clear() { SendMessage(WM_CLEAR, 0, 0); }
  long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH, 0, 0)); }
  // Both addresses are message parameters, filled by the control. 0 and 0 mean that no zoom is
  // set.
  BOOL GetZoom(int& nNumerator, int& nDenominator) const {
    return static_cast<BOOL>(SendMessage(EM_GETZOOM, reinterpret_cast<WPARAM>(&nNumerator),
                                         reinterpret_cast<LPARAM>(&nDenominator)));
  }
  // The scale is the quotient, so 3 and 2 show the text at 150 percent. 0 and 0 turn zooming off;
  // other ratios have to lie between 1/64 and 64.
  BOOL SetZoom(int nNumerator, int nDenominator) {
    return static_cast<BOOL>(SendMessage(EM_SETZOOM, static_cast<WPARAM>(nNumerator), nDenominator));
  }
};
