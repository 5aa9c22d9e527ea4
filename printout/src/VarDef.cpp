#include "VarDef.h"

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
