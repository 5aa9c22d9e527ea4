// A tab control whose pages keep a fixed page id while they are hidden and
// shown again: hiding a page takes its tab away, showing it puts the tab back
// at its place among the others.
#pragma once

#include "afxcmn.h"
#include "afxtempl.h"

struct TabPageEntry {
  int nTabIndex = -1;  // the tab's position in the control; -1 while hidden
  int nPageId = -1;    // the caller's number of the page; also where its tab goes
  CString strCaption;
  bool bVisible = false;
};

TabPageEntry MakeTabPageEntry(int nTabIndex, int nPageId, LPCSTR caption, bool bVisible);

class CZUXTabCtrl : public CTabCtrl {
  DECLARE_DYNCREATE(CZUXTabCtrl)
 public:
  CZUXTabCtrl() = default;
  ~CZUXTabCtrl() override = default;

  // Inserts a tab with the caption at position `nPageId` and appends its
  // entry; returns the page id.
  int AddPage(int nPageId, LPCSTR caption);
  // Take the page's tab away or put it back; an id without entry changes
  // nothing.
  void HidePage(int nPageId);
  void ShowPage(int nPageId);
  bool IsPageVisible(int nPageId) const;
  // Deletes every tab and inserts the visible pages' tabs again in entry
  // order.
  void Rebuild();
  // Selects the page's tab (no tab for a hidden page) and returns the page
  // id selected before; -1 when none was or the id has no entry.
  int SelectPage(int nPageId);
  int GetCurSel() const { return CTabCtrl::GetCurSel(); }
  // The page id of the selected tab; -1 when none.
  int GetCurPageId() const;
  // Positions in the entry sequence; -1 when none.
  int FindByTabIndex(int nTabIndex) const;
  int FindByPageId(int nPageId) const;

  int GetPageCount() const { return static_cast<int>(m_Pages.GetSize()); }
  const TabPageEntry& GetPage(int nPos) const { return m_Pages[nPos]; }

 private:
  void SetPageVisible(int nPageId, bool bVisible);

  CArray<TabPageEntry, const TabPageEntry&> m_Pages;
};
