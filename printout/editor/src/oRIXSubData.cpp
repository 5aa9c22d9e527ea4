#include "oRIXSubData.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "DIZORADI.h"
#include "ImportData.h"
#include "ProgramDirs.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "VarDef.h"
#include "ZUXParser.h"
#include "kesufile.h"
#include "kesupath.h"
#include "oRIXRichEditCtrl.h"

namespace {

constexpr int kMaxColumns = 63;
// No table of the editor has more cells than 63 columns of 999 rows: a
// larger count of default cell texts is damage and must not make millions
// of them.
constexpr int kMaxDefaultTexts = kMaxColumns * 999;

// Deletes the first child of that name, then adds a new one.
int ReplaceChild(int element, const char* name) {
  const int old = VAVIR_FindFirstChild(element, name);
  if (old != 0) VAVIR_DeleteElement(old);
  return VAVIR_AddChildElement(element, name);
}

void ReadValues(int element, const char* listName, const char* itemName,
                CArray<CoRIXSubData::CVariableDef, const CoRIXSubData::CVariableDef&>& values) {
  // The stored values are appended: the position empties the lists before
  // it loads.
  const int list = VAVIR_FindFirstChild(element, listName);
  for (int child = VAVIR_FindFirstChild(list, itemName); child != 0; child = VAVIR_FindNextChild(child, itemName)) {
    CoRIXSubData::CVariableDef value;
    value.Read(child);
    values.Add(value);
  }
}

void WriteValues(int element, const char* listName, const char* itemName,
                 const CArray<CoRIXSubData::CVariableDef, const CoRIXSubData::CVariableDef&>& values) {
  const int list = ReplaceChild(element, listName);
  for (int i = 0; i < values.GetSize(); ++i) values[i].Write(VAVIR_AddChildElement(list, itemName));
}

// A text inside a script's string literal: every quote doubled.
CString ScriptString(const CString& text) {
  CString quoted = text;
  quoted.Replace("\"", "\"\"");
  return quoted;
}

}  // namespace

// ---- Table defaults ----------------------------------------------------------

CoRIXSubData::CTableProp::CTableProp() : nCol(7), nRow(2), nWidth(160) {
  static const int kWidths[7] = {2835, 850, 283, 2948, 397, 964, 737};
  for (int w : kWidths) colWidth.Add(w);
}

CoRIXSubData::CTableProp& CoRIXSubData::CTableProp::operator=(const CTableProp& other) {
  if (this == &other) return *this;
  nCol = other.nCol;
  nRow = other.nRow;
  nWidth = other.nWidth;
  colWidth.SetSize(other.colWidth.GetSize());
  for (int i = 0; i < other.colWidth.GetSize(); ++i) colWidth[i] = other.colWidth[i];
  defaultText.SetSize(other.defaultText.GetSize());
  for (int i = 0; i < other.defaultText.GetSize(); ++i) defaultText[i] = other.defaultText[i];
  return *this;
}

void CoRIXSubData::CTableProp::Read(int element) {
  // A missing attribute reads as 0, as the document library gives it.
  nRow = VAVIR_GetInt(element, "nRow");
  nWidth = VAVIR_GetInt(element, "nWidth");
  const int columns = VAVIR_GetInt(element, "nCol");
  // A damaged column count must not size the widths to millions of entries.
  if (columns >= 0 && columns <= kMaxColumns) {
    nCol = columns;
    colWidth.SetSize(columns);
    char name[32];
    for (int i = 0; i < columns; ++i) {
      std::snprintf(name, sizeof name, "colWidth_%d", i);
      colWidth[i] = VAVIR_GetInt(element, name);
    }
  }
  // Every text up to the count, a missing one as the empty text.
  const int count = std::clamp(VAVIR_GetInt(element, "numOfDefaultText"), 0, kMaxDefaultTexts);
  defaultText.RemoveAll();
  defaultText.SetSize(count);
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "defaultText_%d", i);
    defaultText[i] = VAVIR_GetString(element, name);
  }
}

void CoRIXSubData::CTableProp::Write(int element) const {
  VAVIR_SetInt(element, "nCol", nCol);
  VAVIR_SetInt(element, "nRow", nRow);
  VAVIR_SetInt(element, "nWidth", nWidth);
  char name[32];
  for (int i = 0; i < colWidth.GetSize(); ++i) {
    std::snprintf(name, sizeof name, "colWidth_%d", i);
    VAVIR_SetInt(element, name, colWidth[i]);
  }
  VAVIR_SetInt(element, "numOfDefaultText", static_cast<int>(defaultText.GetSize()));
  for (int i = 0; i < defaultText.GetSize(); ++i) {
    std::snprintf(name, sizeof name, "defaultText_%d", i);
    VAVIR_SetString(element, name, defaultText[i]);
  }
}

// ---- Values -----------------------------------------------------------------------

void CoRIXSubData::CVariableDef::Read(int element) {
  desc = VAVIR_GetString(element, "desc");
  varName = VAVIR_GetString(element, "varName");
  val = VAVIR_GetDouble(element, "val");
  unit = VAVIR_GetString(element, "unit");
}

void CoRIXSubData::CVariableDef::Write(int element) const {
  VAVIR_SetString(element, "desc", desc);
  VAVIR_SetString(element, "varName", varName);
  VAVIR_SetDouble(element, "val", val);
  VAVIR_SetString(element, "unit", unit);
}

void WriteExportValue(int parent, const char* path, const char* desc, const char* varName, double val,
                      const char* unit) {
  if (parent == 0) return;
  const CString p(path);
  const int slash = p.Find('\\');
  if (slash < 0) {
    int child = VAVIR_FindFirstChildWithAttr(parent, "desc", desc);
    if (child == 0) child = VAVIR_AddChildElement(parent, "value");
    VAVIR_SetString(child, "desc", desc);
    VAVIR_SetString(child, "varName", varName);
    VAVIR_SetDouble(child, "val", val);
    VAVIR_SetString(child, "unit", unit);
    return;
  }
  const CString folder = p.Left(slash);
  int child = VAVIR_FindFirstChildWithAttr(parent, "desc", folder);
  if (child == 0) child = VAVIR_AddChildElement(parent, "folder");
  VAVIR_SetString(child, "desc", folder);
  WriteExportValue(child, p.Mid(slash + 1), desc, varName, val, unit);
}

// ---- The document --------------------------------------------------------------

CoRIXSubData::CoRIXSubData()
    : bWord(FALSE),
      bCase(FALSE),
      bDirection(1),
      iPage(1),
      isEmpty(1),
      bRepaste(FALSE),
      editorPage(nullptr),
      owner(nullptr),
      ownerParser(nullptr),
      ownerVarDef(nullptr),
      ownerDocument(nullptr),
      session(DIZORADI_StartSession()) {
  pathCheck.InitHashTable(513);
}

CoRIXSubData::~CoRIXSubData() { DIZORADI_EndSession(session); }

void CoRIXSubData::Clear() {
  exportValues.RemoveAll();
  inputValues.RemoveAll();
  text.Clear();
  searchStr.Empty();
  iPage = 1;
  isEmpty = 1;
}

void CoRIXSubData::ReadData(int element) {
  if (element == 0) return;
  iPage = VAVIR_GetIntWithDefault(element, "iPage", 1, 0);
  // One block of the stored length; a missing or empty text still gives a
  // block that reads as the empty string.
  const int length = VAVIR_DoesAttributeExist(element, "rtfData") ? VAVIR_GetBinDataLength(element, "rtfData") : 0;
  text.Clear();
  char* block = text.AppendNew(length > 0 ? length : 0);
  if (length > 0) VAVIR_GetBinData(element, "rtfData", block, length);
  const int scriptLength = VAVIR_DoesAttributeExist(element, "VBScript") ? VAVIR_GetBinDataLength(element, "VBScript") : 0;
  if (scriptLength > 0) {
    std::string script(static_cast<size_t>(scriptLength), '\0');
    VAVIR_GetBinData(element, "VBScript", script.data(), scriptLength);
    VBScript = CString(script.c_str());
  }
  // Attributes that are missing read as the document library gives them
  // (0 or the empty text); only missing children leave members as they are.
  isEmpty = VAVIR_GetInt(element, "isEmpty");

  if (const int table = VAVIR_FindFirstChild(element, "tableProp"); table != 0) tableProp.Read(table);
  if (const int search = VAVIR_FindFirstChild(element, "searchReplaceSettings"); search != 0) {
    searchStr = VAVIR_GetString(search, "searchStr");
    replaceStr = VAVIR_GetString(search, "replaceStr");
    bWord = VAVIR_GetInt(search, "bWord");
    bCase = VAVIR_GetInt(search, "bCase");
    bDirection = VAVIR_GetInt(search, "bDirection");
  }
  if (const int import = VAVIR_FindFirstChild(element, "matImportSettings"); import != 0) {
    lastPath = VAVIR_GetString(import, "lastPath");
    lastObj = VAVIR_GetString(import, "lastObj");
    // Each stored path sets its ticks; paths the element does not name keep
    // theirs.
    for (int child = VAVIR_FindFirstChild(import, "pathCheck"); child != 0;
         child = VAVIR_FindNextChild(child, "pathCheck")) {
      pathCheck.SetAt(CString(VAVIR_GetString(child, "path")), VAVIR_GetInt(child, "check"));
    }
  }
  ReadValues(element, "exportValues", "exportValue", exportValues);
  ReadValues(element, "inputValues", "inputValue", inputValues);

  // Older documents kept their imported values here; they belong to the
  // position's printout variables now.
  if (const int imports = VAVIR_FindFirstChild(element, "importValues"); imports != 0 && ownerVarDef != nullptr) {
    for (int child = VAVIR_FindFirstChild(imports, "importValue"); child != 0;
         child = VAVIR_FindNextChild(child, "importValue")) {
      auto* entry = new CVarDef::CVarDefImpVal();
      entry->value.ReadData(child);
      ownerVarDef->entries.Add(entry);
    }
  }

  LoadMacros(TRUE);
  RunScriptEvent(1);
}

void CoRIXSubData::WriteData(int element, int exportsElement) {
  if (element == 0) return;
  VAVIR_SetInt(element, "iPage", iPage);
  if (text.GetCount() > 0) {
    // The block's own size: up to and with its terminating zero.
    VAVIR_SetBinData(element, "rtfData", text.GetBlockSize(0), text.GetBlock(0), 1);
  }
  VAVIR_SetBinData(element, "VBScript", VBScript.GetLength(), VBScript.GetString(), 1);
  VAVIR_SetInt(element, "isEmpty", isEmpty);

  tableProp.Write(ReplaceChild(element, "tableProp"));
  const int search = ReplaceChild(element, "searchReplaceSettings");
  VAVIR_SetString(search, "searchStr", searchStr);
  VAVIR_SetString(search, "replaceStr", replaceStr);
  VAVIR_SetInt(search, "bWord", bWord);
  VAVIR_SetInt(search, "bCase", bCase);
  VAVIR_SetInt(search, "bDirection", bDirection);
  const int import = ReplaceChild(element, "matImportSettings");
  VAVIR_SetString(import, "lastPath", lastPath);
  VAVIR_SetString(import, "lastObj", lastObj);
  for (POSITION pos = pathCheck.GetStartPosition(); pos != nullptr;) {
    CString path;
    int check = 0;
    pathCheck.GetNextAssoc(pos, path, check);
    const int child = VAVIR_AddChildElement(import, "pathCheck");
    VAVIR_SetString(child, "path", path);
    VAVIR_SetInt(child, "check", check);
  }
  WriteValues(element, "exportValues", "exportValue", exportValues);
  WriteValues(element, "inputValues", "inputValue", inputValues);
  // The legacy imported values were taken over by the printout variables.
  VAVIR_DeleteAllElements(element, "importValues");

  if (exportsElement != 0) {
    for (int i = 0; i < exportValues.GetSize(); ++i) {
      const CVariableDef& v = exportValues[i];
      if (v.bSkipExport) continue;
      const CString path(VAVIR_MakeValidElementName(v.desc));
      const CString shown = v.desc.IsEmpty() ? v.varName : v.desc;
      WriteExportValue(exportsElement, path, shown, v.varName, v.val, v.unit);
    }
  }
  RunScriptEvent(2);
}

void GetMacroFileNames(CString* zux, CString* user) {
  CString dir = GetProgramRoot();
  if (dir.IsEmpty() || dir[dir.GetLength() - 1] != '\\') dir += '\\';
  CString zuxDefault;
  zuxDefault.Format("%sVBScriptZUX.bas", dir.GetString());
  CString userDefault;
  userDefault.Format("%sVBScriptUSER.bas", dir.GetString());
  if (zux != nullptr) theRegSettings.GetString("oRIX", "zuxMacroFile", zux, zuxDefault);
  if (user != nullptr) theRegSettings.GetString("oRIX", "userMacroFile", user, userDefault);
}

BOOL EditMacroFile(int session, const char* path, const char* error, int line, int column) {
  if (path == nullptr) return FALSE;
  const std::string native = KesuToNativePath(path);
  std::string text;
  {
    std::ifstream in(native, std::ios::binary);
    if (in) {
      std::ostringstream buffer;
      buffer << in.rdbuf();
      text = buffer.str();
    }
  }
  const char* edited = DIZORADI_EditMacro(session, text.c_str(), error, line, column);
  if (edited == nullptr) return FALSE;
  // Whole or not at all: the old file stays until the new one is complete.
  if (KesuWriteFile(native, edited) != 0) return FALSE;
  return TRUE;
}

BOOL CoRIXSubData::LoadMacros(BOOL bSilent) {
  DIZORADI_ClearSession(session);
  CString files[2];
  GetMacroFileNames(&files[0], &files[1]);
  int line = 0;
  int column = 0;
  for (const CString& file : files) {
    DIZORADI_LoadMacroFile(session, file);
    const CString error(DIZORADI_GetLastError(session, &line, &column));
    if (!bSilent && !error.IsEmpty()) {
      EditMacroFile(session, file, error, line, column);
      return FALSE;
    }
  }
  DIZORADI_AddMacro(session, VBScript);
  const CString error(DIZORADI_GetLastError(session, &line, &column));
  if (!bSilent && !error.IsEmpty()) {
    const char* edited = DIZORADI_EditMacro(session, VBScript, error, line, column);
    if (edited != nullptr) VBScript = edited;
    return FALSE;
  }
  return TRUE;
}

void CoRIXSubData::RunScriptEvent(int event) {
  if (!HasOwner()) return;
  static const char* const kFormats[4] = {"OnInitDocument( \"%s\", \"%s\")", "OnExitDocument( \"%s\", \"%s\")",
                                          "OnStartCalculation( \"%s\", \"%s\")", "OnEndCalculation( \"%s\", \"%s\")"};
  if (event < 1 || event > 4) return;
  const CString complete(ownerDocument != nullptr && *ownerDocument != 0 ? VAVIR_GetCompleteFileName(*ownerDocument)
                                                                          : "");
  const int slash = complete.ReverseFind('\\');
  CString name = complete.Mid(slash + 1);
  name = name.Left(name.GetLength() >= 4 ? name.GetLength() - 4 : 0);
  const CString folder = slash >= 0 ? complete.Left(slash) : CString();
  CString call;
  call.Format(kFormats[event - 1], ScriptString(name).GetString(), ScriptString(folder).GetString());
  DIZORADI_Execute(session, call);
}

void CoRIXSubData::Recalculate(BOOL bVariablesOnly) {
  if (!HasOwner() || text.GetCount() != 1) return;
  CArray<CImportData::ImpVal, const CImportData::ImpVal&> values;
  ownerVarDef->GetImportedValues(values);
  for (int i = 0; i < values.GetSize(); ++i) {
    const CImportData::ImpVal& v = values[i];
    ownerParser->AddVariable(v.GetVariablePath(), v.desc, v.unit, v.value);
  }
  if (!bVariablesOnly) {
    CoRIXRichEditCtrl::CFormulaArray formulas;
    CoRIXRichEditCtrl::RunFormulas(text, kFormulaColour, formulas, session, nullptr, ownerParser, nullptr);
  }
}

void CoRIXSubData::RefreshAndRecalculate() {
  if (!HasOwner()) return;
  ownerVarDef->UpdateImportedValues();
  Recalculate(FALSE);
}
