#include "VarDef.h"

#include "VAVIR.h"

CVarDef::CVarDef() : bPageBreak(FALSE), pEditorDoc(nullptr) {}

CVarDef::~CVarDef() { RemoveAll(); }

void CVarDef::RemoveAll() {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) delete entries[i];
  entries.RemoveAll();
  bPageBreak = FALSE;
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
