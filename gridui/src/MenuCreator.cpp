#include "MenuCreator.h"

CMenuCreator::CEntry::CEntry(LPCSTR text, CEntry* parent) : m_text(text), m_flags(0), m_id(0), m_pParent(parent) {}

CMenuCreator::CEntry::~CEntry() {
  for (INT_PTR i = 0; i < m_children.GetSize(); ++i) delete m_children[i];
}

CMenuCreator::CMenuCreator() = default;

CMenuCreator::~CMenuCreator() {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) delete m_entries[i];
}

void CMenuCreator::AddItem(LPCSTR path, UINT id, BOOL bSeparator, BOOL bChecked) {
  CString rest(path);
  CArray<CEntry*, CEntry*>* level = &m_entries;
  CEntry* parent = nullptr;
  while (!rest.IsEmpty()) {
    const int backslash = rest.Find('\\');
    const CString segment = backslash < 0 ? rest : rest.Left(backslash);
    rest = backslash < 0 ? CString() : rest.Mid(backslash + 1);

    CEntry* entry = nullptr;
    for (INT_PTR i = 0; i < level->GetSize() && !entry; ++i) {
      if ((*level)[i]->m_text == segment) entry = (*level)[i];
    }
    if (!entry) {
      entry = new CEntry(segment, parent);
      level->Add(entry);
      if (rest.IsEmpty()) {
        entry->m_id = id;
        entry->m_flags = (bSeparator ? MF_SEPARATOR : 0u) | (bChecked ? MF_CHECKED : 0u);
      }
    }
    parent = entry;
    level = &entry->m_children;
  }
}

void CMenuCreator::Build(CMenu& menu, const CArray<CEntry*, CEntry*>& entries) {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    const CEntry* entry = entries[i];
    if (entry->m_children.GetSize() > 0) {
      CMenu submenu;
      submenu.CreatePopupMenu();
      Build(submenu, entry->m_children);
      // The submenu now belongs to its parent menu.
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.Detach()), entry->m_text);
    } else {
      menu.AppendMenu(entry->m_flags, entry->m_id, entry->m_text);
    }
  }
}

UINT CMenuCreator::TrackMenu(int x, int y, CWnd* owner) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  Build(menu, m_entries);
  const UINT choice = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, x, y, owner));
  menu.DestroyMenu();
  return choice;
}
