// Popup menus built from a flat list of items whose texts are paths:
// "a\b\item" puts "item" into the submenu "b" of the submenu "a". The items
// are collected as a tree, the menu is built in one go when it is shown, and
// the chosen command comes back as the result.
#pragma once

#include "afxtempl.h"
#include "afxwin.h"

class CMenuCreator {
 public:
  // One path segment: a command, a separator or (with children) a submenu.
  class CEntry {
   public:
    CEntry(LPCSTR text, CEntry* parent);
    virtual ~CEntry();
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;

    CString m_text;
    UINT m_flags;  // 0, MF_SEPARATOR, MF_CHECKED or both; unused for a submenu
    UINT m_id;     // unused for a submenu
    CArray<CEntry*, CEntry*> m_children;
    CEntry* m_pParent;
  };

  CMenuCreator();
  virtual ~CMenuCreator();
  CMenuCreator(const CMenuCreator&) = delete;
  CMenuCreator& operator=(const CMenuCreator&) = delete;

  // Adds the item at its path. A path that exists already adds nothing: the
  // earlier id and flags stay. An empty path adds nothing.
  void AddItem(LPCSTR path, UINT id, BOOL bSeparator, BOOL bChecked);
  // Shows the menu at the screen point and returns the chosen command, 0
  // when nothing was chosen. No command message is sent.
  UINT TrackMenu(int x, int y, CWnd* owner);

  const CArray<CEntry*, CEntry*>& GetEntries() const { return m_entries; }

 private:
  static void Build(CMenu& menu, const CArray<CEntry*, CEntry*>& entries);

  CArray<CEntry*, CEntry*> m_entries;
};
