/*
 * Keeps a list of imported variables, each with a path, a name, a description, a value and a unit,
 * and refreshes them from .csx documents. ReadData and WriteData carry the list between the slots
 * of values and "value" child elements, matched by their idx attribute. ImpVal::Update has
 * SplitImpValPath turn the stored path into a file name and a chain of names, walks that chain
 * below "exports", and takes over the value and unit it finds. A failed update leaves the old
 * value in place and puts a translated text into message.
 */
#include "ImportData.h"

#include "SlotCount.h"

#include "TreloManager.h"
#include "VAVIR.h"

namespace {

CString Translate(const char* text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "ImportData", text));
}

}  // namespace

// Copies the five stored fields but not message, so the text of the last Update stays with the
// object that ran it. The assignment below does the same.
CImportData::ImpVal::ImpVal(const ImpVal& other)
    : varPath(other.varPath), desc(other.desc), varName(other.varName), value(other.value), unit(other.unit) {}

CImportData::ImpVal& CImportData::ImpVal::operator=(const ImpVal& other) {
  if (this != &other) {
    varPath = other.varPath;
    desc = other.desc;
    varName = other.varName;
    value = other.value;
    unit = other.unit;
  }
  return *this;
}

void CImportData::ImpVal::ReadData(int element) {
  varPath = VAVIR_GetString(element, "varPath");
  desc = VAVIR_GetString(element, "desc");
  varName = VAVIR_GetString(element, "varName");
  value = VAVIR_GetDouble(element, "value");
  unit = VAVIR_GetString(element, "unit");
}

void CImportData::ImpVal::WriteData(int element) const {
  VAVIR_SetString(element, "varPath", varPath);
  VAVIR_SetString(element, "desc", desc);
  VAVIR_SetString(element, "varName", varName);
  VAVIR_SetDouble(element, "value", value);
  VAVIR_SetString(element, "unit", unit);
}

// Swaps the last path segment for varName: "A\B\C" with the name "X" gives "A\B\X". Without a
// backslash ReverseFind yields -1, Left(0) is empty and varName stands alone.
CString CImportData::ImpVal::GetVariablePath() const {
  return varPath.Left(varPath.ReverseFind('\\') + 1) + varName;
}

// Returns 0 for success or an empty path, 1 if the document cannot be opened and 2 if the variable
// is not in it.
int CImportData::ImpVal::Update() {
  CString fileName;
  CStringArray parts;
  SplitImpValPath(varPath, fileName, parts);
  message.Empty();
  if (fileName.IsEmpty()) return 0;

  int result = 1;
  const int doc = VAVIR_OpenDoc(fileName);
  if (doc != 0) {
    int element = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "exports");
    for (INT_PTR i = 0; i < parts.GetSize() && element != 0; ++i) {
      element = VAVIR_FindFirstChildWithAttr(element, "desc", parts[i]);
    }
    result = 2;
    if (element != 0) {
      value = VAVIR_GetDouble(element, "val");
      unit = VAVIR_GetString(element, "unit");
      result = 0;
    }
    VAVIR_CloseDoc(doc);
  }

  if (result == 1) {
    // Translations must keep the placeholders in number, type and order, because the arguments are
    // passed to match them.
    message.Format(Translate("Datei '%s' nicht gefunden (alter Wert %s=%.2lf %s)."), fileName.GetString(),
                   varName.GetString(), value, unit.GetString());
  } else if (result == 2) {
    const CString last = parts.GetSize() > 0 ? parts[parts.GetSize() - 1] : CString();
    message.Format(Translate("Datei '%s': Variable '%s' nicht gefunden (alter Wert:%.2lf %s)."),
                   fileName.GetString(), last.GetString(), value, unit.GetString());
  }
  return result;
}

void CImportData::ReadData(int element) {
  if (element == 0) return;
  const int count = printout_detail::SafeSlotCount(VAVIR_GetInt(element, "numOfValues"), element, "value");
  values.RemoveAll();
  values.SetSize(count);
  for (int child = VAVIR_FindFirstChild(element, "value"); child != 0; child = VAVIR_FindNextChild(child, "value")) {
    const int idx = VAVIR_GetInt(child, "idx");
    // Slots are filled by idx, not by document order. An index outside the list is skipped, and of
    // two children with the same idx the later one wins.
    if (idx < 0 || idx >= count) continue;
    values[idx].ReadData(child);
  }
}

void CImportData::WriteData(int element) const {
  if (element == 0) return;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    const int child = VAVIR_AddChildElement(element, "value");
    VAVIR_SetInt(child, "idx", static_cast<int>(i));
    values[i].WriteData(child);
  }
}

// Splits at backslashes: "P\A\B" gives the file name "P.csx" and the parts "A" and "B". The parts
// are appended, so the caller passes an empty array.
void SplitImpValPath(const CString& path, CString& fileName, CStringArray& parts) {
  fileName.Empty();
  if (path.IsEmpty()) return;
  int start = 0;
  bool first = true;
  for (;;) {
    const int slash = path.Find('\\', start);
    const CString part = slash < 0 ? path.Mid(start) : path.Mid(start, slash - start);
    if (first) {
      fileName = part + ".csx";
      first = false;
    } else {
      parts.Add(part);
    }
    if (slash < 0) break;
    start = slash + 1;
  }
}
