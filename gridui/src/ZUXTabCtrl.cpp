#include "ZUXTabCtrl.h"

IMPLEMENT_DYNCREATE(CZUXTabCtrl, CTabCtrl)

TabPageEntry MakeTabPageEntry(int nTabIndex, int nPageId, LPCSTR caption, bool bVisible) {
  TabPageEntry entry;
  entry.nTabIndex = nTabIndex;
  entry.nPageId = nPageId;
  entry.strCaption = caption != nullptr ? caption : "";
  entry.bVisible = bVisible;
  return entry;
}

int CZUXTabCtrl::AddPage(int nPageId, LPCSTR caption) {
  const int index = static_cast<int>(InsertItem(nPageId, caption));
  m_Pages.Add(MakeTabPageEntry(index, nPageId, caption, true));
  return nPageId;
}

void CZUXTabCtrl::SetPageVisible(int nPageId, bool bVisible) {
  const int pos = FindByPageId(nPageId);
  if (pos < 0) return;
  m_Pages[pos].bVisible = bVisible;
  Rebuild();
}

void CZUXTabCtrl::HidePage(int nPageId) { SetPageVisible(nPageId, false); }

void CZUXTabCtrl::ShowPage(int nPageId) { SetPageVisible(nPageId, true); }

bool CZUXTabCtrl::IsPageVisible(int nPageId) const {
  const int pos = FindByPageId(nPageId);
  return pos >= 0 && m_Pages[pos].bVisible;
}

void CZUXTabCtrl::Rebuild() {
  DeleteAllItems();
  CArray<TabPageEntry, const TabPageEntry&> pages;
  pages.Copy(m_Pages);
  m_Pages.RemoveAll();
  for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
    const TabPageEntry& page = pages[i];
    if (page.bVisible) {
      // A position beyond the tabs there are places the tab last, so the
      // tabs keep the order of the entries.
      const int index = static_cast<int>(InsertItem(page.nPageId, page.strCaption));
      m_Pages.Add(MakeTabPageEntry(index, page.nPageId, page.strCaption, true));
    } else {
      m_Pages.Add(MakeTabPageEntry(-1, page.nPageId, page.strCaption, false));
    }
  }
}

int CZUXTabCtrl::SelectPage(int nPageId) {
  const int pos = FindByPageId(nPageId);
  if (pos < 0) return -1;
  const int before = GetCurPageId();
  SetCurSel(m_Pages[pos].nTabIndex);
  return before;
}

int CZUXTabCtrl::GetCurPageId() const {
  const int cur = GetCurSel();
  if (cur < 0) return -1;
  const int pos = FindByTabIndex(cur);
  return pos >= 0 ? m_Pages[pos].nPageId : -1;
}

int CZUXTabCtrl::FindByTabIndex(int nTabIndex) const {
  for (INT_PTR i = 0; i < m_Pages.GetSize(); ++i)
    if (m_Pages[i].nTabIndex == nTabIndex) return static_cast<int>(i);
  return -1;
}

int CZUXTabCtrl::FindByPageId(int nPageId) const {
  for (INT_PTR i = 0; i < m_Pages.GetSize(); ++i)
    if (m_Pages[i].nPageId == nPageId) return static_cast<int>(i);
  return -1;
}
