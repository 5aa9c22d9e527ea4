#include "VarDef.h"

#include <cstring>

#include "RegSettings.h"
#include "SlotCount.h"
#include "VAVIR.h"

CVarDef::ImpValWarningProc CVarDef::s_pfnImpValWarning = nullptr;

CVarDef::CVarDef() : bPageBreak(FALSE), bPrint(TRUE), bImpValWarningShown(FALSE), pEditorDoc(nullptr) {
  parser.m_pParent = &g_GlobalParser;
}

CVarDef::~CVarDef() { DeleteEntries(); }

CVarDef::CVarDefEntry* CVarDef::CreateEntry(int kind) {
  switch (kind) {
    case kVariable: return new CVarDefVariable;
    case kHeader: return new CVarDefHeader;
    case kFormula: return new CVarDefFormula;
    case kText: return new CVarDefText;
    case kPicture: return new CVarDefPicture;
    case kSkizze: return new CVarDefSkizze;
    case kImpVal: return new CVarDefImpVal;
    case kTableSum: return new CVarDefTableSum;
    default: return nullptr;
  }
}

void CVarDef::SetEntryType(int index, int kind) {
  if (index < 0 || index >= entries.GetSize()) return;
  CVarDefEntry* old = entries[index];
  if (old != nullptr && old->type == kind) return;
  entries[index] = CreateEntry(kind);
  delete old;
}

void CVarDef::SetEntryCount(int count) {
  if (count < 0) count = 0;
  const INT_PTR oldCount = entries.GetSize();
  for (INT_PTR i = count; i < oldCount; ++i) delete entries[i];
  entries.SetSize(count);
  for (INT_PTR i = oldCount; i < count; ++i) entries[i] = nullptr;
}

void CVarDef::DeleteEntries() {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) delete entries[i];
  entries.RemoveAll();
}

void CVarDef::RemoveAll() {
  DeleteEntries();
  bPageBreak = FALSE;
  bImpValWarningShown = FALSE;
}

// ---- Values -----------------------------------------------------------------

void CVarDef::Recalculate() {
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    CVarDefEntry* entry = entries[i];
    if (entry == nullptr) continue;
    if (entry->type == kVariable) static_cast<CVarDefVariable*>(entry)->parser.RemoveAllVariables();
    if (entry->type == kTableSum) static_cast<CVarDefTableSum*>(entry)->parser.RemoveAllVariables();
  }
  parser.RemoveAllVariables();
  parser.m_pParent = &g_GlobalParser;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    if (entries[i] == nullptr || entries[i]->type != kImpVal) continue;
    const CImportData::ImpVal& value = static_cast<CVarDefImpVal*>(entries[i])->value;
    parser.AddVariable(value.GetVariablePath(), value.desc, value.unit, value.value);
  }

  // Each variable and table sum holds a parser whose parent is the scope it
  // was met in, so the entries below see everything above them.
  CZUXParser* scope = &parser;
  double sum = 0.0;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    CVarDefEntry* entry = entries[i];
    if (entry == nullptr) continue;
    switch (entry->type) {
      case kVariable: {
        auto* variable = static_cast<CVarDefVariable*>(entry);
        variable->parser.m_pParent = scope;
        variable->val.SetParser(scope);
        const double value = variable->val.GetValue();
        variable->parser.AddVariable(variable->varName, variable->desc, variable->unit, value);
        scope = &variable->parser;
        sum += value;
        break;
      }
      case kFormula: {
        auto* formula = static_cast<CVarDefFormula*>(entry);
        formula->val.SetParser(scope);
        sum += formula->val.GetValue();
        break;
      }
      case kImpVal:
        sum += static_cast<CVarDefImpVal*>(entry)->value.value;
        break;
      case kTableSum: {
        // The sum goes on: a later sum of the same block includes this one's rows.
        auto* tableSum = static_cast<CVarDefTableSum*>(entry);
        tableSum->val = sum;
        tableSum->parser.m_pParent = scope;
        tableSum->parser.AddVariable(tableSum->varName, tableSum->desc, tableSum->unit, tableSum->val);
        scope = &tableSum->parser;
        break;
      }
      case kHeader:
      case kText:
      case kPicture:
      case kSkizze:
        sum = 0.0;
        break;
      default:
        break;
    }
  }
}

void CVarDef::GetValueList(CStringArray& names, CStringArray& descriptions, CStringArray& units,
                           CArray<double, double>& values, BOOL bExportedOnly) {
  Recalculate();
  names.RemoveAll();
  descriptions.RemoveAll();
  units.RemoveAll();
  values.RemoveAll();
  auto add = [&](const CString& name, const CString& desc, const CString& unit, double value) {
    names.Add(name);
    descriptions.Add(desc);
    units.Add(unit);
    values.Add(value);
  };
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    CVarDefEntry* entry = entries[i];
    if (entry == nullptr) continue;
    if (entry->type == kVariable) {
      auto* variable = static_cast<CVarDefVariable*>(entry);
      if (!bExportedOnly || variable->bExported) {
        add(variable->varName, variable->desc, variable->unit, variable->val.GetValue());
      }
    } else if (entry->type == kTableSum) {
      auto* tableSum = static_cast<CVarDefTableSum*>(entry);
      if (!bExportedOnly || tableSum->bExported) add(tableSum->varName, tableSum->desc, tableSum->unit, tableSum->val);
    } else if (entry->type == kImpVal) {
      // Imported values are listed whatever is asked: the position needs
      // them in its parser either way.
      const CImportData::ImpVal& value = static_cast<CVarDefImpVal*>(entry)->value;
      add(value.GetVariablePath(), value.desc, value.unit, value.value);
    }
  }
}

void CVarDef::GetImportedValues(CArray<CImportData::ImpVal, const CImportData::ImpVal&>& values) {
  values.RemoveAll();
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    if (entries[i] != nullptr && entries[i]->type == kImpVal) {
      values.Add(static_cast<CVarDefImpVal*>(entries[i])->value);
    }
  }
}

void CVarDef::UpdateImportedValues() {
  CStringArray lines;
  CArray<INT_PTR, INT_PTR> slots;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    CVarDefEntry* entry = entries[i];
    if (entry == nullptr) continue;
    if (entry->type == kImpVal) static_cast<CVarDefImpVal*>(entry)->value.Update();
    const char* message = entry->GetImportMessage();
    if (message == nullptr || *message == '\0' || entry->type != kImpVal) continue;
    const CImportData::ImpVal& value = static_cast<CVarDefImpVal*>(entry)->value;
    CString line;
    line.Format("%s [%s] = %.2lf", value.varPath.GetString(), value.unit.GetString(), value.value);
    lines.Add(line);
    slots.Add(i);
  }

  int warn = 1;
  theRegSettings.GetInt("", "bLTWarning", &warn, 1);
  if (!bImpValWarningShown && warn != 0 && lines.GetSize() > 0) {
    // Shown once per list, whatever the user answers.
    bImpValWarningShown = TRUE;
    if (s_pfnImpValWarning != nullptr && s_pfnImpValWarning(lines) == IDOK) {
      // From the last line to the first, so that the remembered slots stay
      // valid while entries go.
      for (INT_PTR i = slots.GetSize() - 1; i >= 0; --i) {
        if (i >= lines.GetSize() || !lines[i].IsEmpty()) continue;
        delete entries[slots[i]];
        entries.RemoveAt(slots[i]);
      }
    }
  }
  Recalculate();
}

// ---- Source positions ---------------------------------------------------------

CVarDef::CXMLDocOptimizer::~CXMLDocOptimizer() {
  POSITION pos = documents.GetStartPosition();
  while (pos != nullptr) {
    CString path;
    int doc = 0;
    documents.GetNextAssoc(pos, path, doc);
    if (doc != 0) VAVIR_CloseDoc(doc);
  }
}

int CVarDef::CXMLDocOptimizer::GetDocument(const CString& path) {
  int doc = 0;
  if (documents.Lookup(path, doc)) return doc;
  doc = VAVIR_OpenDoc(path);
  documents.SetAt(path, doc);
  return doc;
}

void CVarDef::CImpValPosListFinder::FindSourcePositions(const CString& positionPath, CStringArray& sourceFiles,
                                                       CArray<int, int>& changed) {
  if (positionPath.GetLength() < 4 || positionPath.Right(4).CompareNoCase(".csx") != 0) return;
  const int doc = GetDocument(positionPath);
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  const int vardef = VAVIR_FindFirstChild(input, "vardef");
  for (int entry = VAVIR_GetFirstChild(vardef); entry != 0; entry = VAVIR_GetNextChild(entry)) {
    // The document library reads an int attribute as its decimal text.
    if (CString(VAVIR_GetString(entry, "type")) != "6") continue;
    const CString path = VAVIR_GetString(entry, "varPath");
    if (path.IsEmpty()) continue;
    CString sourceFile;
    CStringArray parts;
    SplitImpValPath(path, sourceFile, parts);
    sourceFiles.Add(sourceFile);
    const int source = GetDocument(sourceFile);
    const int root = VAVIR_GetRootElement(source);
    const int sourceInput = VAVIR_FindFirstChild(root, "input");
    const int info = VAVIR_FindFirstChild(root, "info");
    if (sourceInput == 0 || info == 0) continue;
    unsigned char current[16] = {};
    unsigned char stored[16] = {};
    VAVIR_GetFingerPrint(sourceInput, current);
    if (VAVIR_GetBinDataLength(info, "input_fingerprint") == 16) {
      VAVIR_GetBinData(info, "input_fingerprint", stored, 16);
    }
    changed.Add(memcmp(current, stored, 16) != 0 ? 1 : 0);
  }
}

namespace printout_detail {

int SafeSlotCount(int declared, int parent, const char* childName) {
  if (declared < 0) return 0;
  if (declared <= kPlainSlotLimit) return declared;
  int count = 0;
  for (int child = VAVIR_FindFirstChild(parent, childName); child != 0;
       child = VAVIR_FindNextChild(child, childName)) {
    const int idx = VAVIR_GetInt(child, "idx");
    if (idx >= 0 && idx < declared && idx <= kMaxSlotIndex && idx >= count) count = idx + 1;
  }
  return count;
}

}  // namespace printout_detail
