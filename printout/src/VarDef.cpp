#include "VarDef.h"

#include "VAVIR.h"

CVarDef::CVarDef() : bPageBreak(FALSE), pEditorDoc(nullptr), m_hKeptDoc(0) {}

CVarDef::~CVarDef() { RemoveAll(); }

void CVarDef::RemoveAll() {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) delete entries[i];
  entries.RemoveAll();
  bPageBreak = FALSE;
  if (m_hKeptDoc != 0) VAVIR_CloseDoc(m_hKeptDoc);
  m_hKeptDoc = 0;
}

void CVarDef::GetValueList(CStringArray& names, CStringArray& descriptions, CStringArray& units,
                           CArray<double, double>& values, BOOL bExportedOnly) {
  (void)bExportedOnly;
  // Recalculation starts from an empty parser under the global one; no kind
  // of entry carries a value yet, so the lists stay empty.
  parser.RemoveAllVariables();
  parser.m_pParent = &g_GlobalParser;
  names.RemoveAll();
  descriptions.RemoveAll();
  units.RemoveAll();
  values.RemoveAll();
}

// ---- Document form ----------------------------------------------------------

namespace {

int CountChildren(int parent, const char* name) {
  int count = 0;
  for (int child = VAVIR_FindFirstChild(parent, name); child != 0; child = VAVIR_FindNextChild(child, name)) {
    ++count;
  }
  return count;
}

}  // namespace

void CVarDef::ReadData(int parent) {
  if (parent == 0 || CountChildren(parent, "vardef") != 1) return;
  const int vardef = VAVIR_FindFirstChild(parent, "vardef");
  // The entries (and the old form's variables) are not read: a list that
  // has any is kept whole for writing it back.
  if (m_hKeptDoc != 0) VAVIR_CloseDoc(m_hKeptDoc);
  m_hKeptDoc = 0;
  if (VAVIR_GetFirstChild(vardef) != 0) {
    m_hKeptDoc = VAVIR_CreateDoc("");
    VAVIR_CloneElementTree(vardef, VAVIR_GetRootElement(m_hKeptDoc));
  }
  // Without a version the list is in the old form, whose entry kinds do not
  // exist yet; nothing of it is read.
  if (VAVIR_GetDouble(vardef, "version") == 0.0) return;
  const int count = VAVIR_GetInt(vardef, "numOfEntries");
  entries.SetSize(count > 0 ? count : 0);
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) entries[i] = nullptr;
  // No entry kind can be made yet, so every "entry" child is skipped and its
  // slot stays empty.
  bPageBreak = VAVIR_GetInt(vardef, "bPageBreak");
}

void CVarDef::WriteData(int parent) {
  if (parent == 0) return;
  VAVIR_DeleteAllElements(parent, "vardef");
  const int kept = m_hKeptDoc != 0 ? VAVIR_FindFirstChild(VAVIR_GetRootElement(m_hKeptDoc), "vardef") : 0;
  bool ownEntries = false;
  for (INT_PTR i = 0; i < entries.GetSize() && !ownEntries; ++i) ownEntries = entries[i] != nullptr;
  if (kept != 0 && !ownEntries) {
    const int vardef = VAVIR_CloneElementTree(kept, parent);
    // The page break is the list's own; the old form has none. An unchanged
    // value leaves the attribute as it was stored.
    if (VAVIR_GetDouble(vardef, "version") != 0.0 && VAVIR_GetInt(vardef, "bPageBreak") != bPageBreak) {
      VAVIR_SetInt(vardef, "bPageBreak", bPageBreak);
    }
    return;
  }
  if (entries.GetSize() == 0) return;
  const int vardef = VAVIR_AddChildElement(parent, "vardef");
  VAVIR_SetDouble(vardef, "version", 1.1);
  VAVIR_SetInt(vardef, "numOfEntries", static_cast<int>(entries.GetSize()));
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    if (entries[i] == nullptr) continue;
    const int entry = VAVIR_AddChildElement(vardef, "entry");
    VAVIR_SetInt(entry, "idx", static_cast<int>(i));
    entries[i]->WriteData(entry);
  }
  VAVIR_SetInt(vardef, "bPageBreak", bPageBreak);
}

void CVarDef::WriteExports(int element) {
  (void)element;
  // Only variables and table sums export values; neither kind exists yet.
}

void CVarDef::ConvertToDocument(CoRIXSubData* pDocument) {
  (void)pDocument;
  // The editor document takes no converted variables until the variables'
  // RTF form exists.
}
