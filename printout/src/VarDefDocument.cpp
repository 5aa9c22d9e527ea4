// The document form of the printout variables: the "vardef" element with one
// "entry" child per filled slot, the older "numOfVars"/"var" form, and the
// exported values.
#include <cstdlib>
#include <cstring>

#include "SlotCount.h"
#include "VAVIR.h"
#include "VarDef.h"

namespace {

int CountChildren(int parent, const char* name) {
  int count = 0;
  for (int child = VAVIR_FindFirstChild(parent, name); child != 0; child = VAVIR_FindNextChild(child, name)) {
    ++count;
  }
  return count;
}

// Puts `entry` into its slot; an entry already there (a duplicate index)
// is replaced and deleted.
void PlaceEntry(CArray<CVarDef::CVarDefEntry*, CVarDef::CVarDefEntry*>& entries, int idx,
                CVarDef::CVarDefEntry* entry) {
  delete entries[idx];
  entries[idx] = entry;
}

template <class Kind>
const Kind* SameKind(const CVarDef::CVarDefEntry* self, const CVarDef::CVarDefEntry* other) {
  return other != nullptr && other->type == self->type ? static_cast<const Kind*>(other) : nullptr;
}

}  // namespace

// ---- Entries ------------------------------------------------------------------

void CVarDef::CVarDefEntry::ReadData(int element) {
  if (VAVIR_GetInt(element, "type") != type) AfxMessageBox("Wrong class type in CVarDefEntry::ReadData");
  format = VAVIR_GetInt(element, "format");
  textHeight = VAVIR_GetInt(element, "textHeight");
  digits = VAVIR_GetIntWithDefault(element, "digits", 2, 0);
}

void CVarDef::CVarDefEntry::WriteData(int element) {
  VAVIR_SetInt(element, "type", type);
  VAVIR_SetInt(element, "format", format);
  VAVIR_SetInt(element, "textHeight", textHeight);
  VAVIR_SetInt(element, "digits", digits);
}

void CVarDef::CVarDefVariable::Copy(const CVarDefEntry* other) {
  if (const auto* from = SameKind<CVarDefVariable>(this, other)) {
    desc = from->desc;
    varName = from->varName;
    val = from->val;
    unit = from->unit;
    bExported = from->bExported;
  }
}

void CVarDef::CVarDefVariable::ReadData(int element) {
  CVarDefEntry::ReadData(element);
  desc = VAVIR_GetString(element, "desc");
  varName = VAVIR_GetString(element, "varName");
  val.ReadElement(element, "val");
  unit = VAVIR_GetString(element, "unit");
  bExported = VAVIR_GetInt(element, "bExported");
}

void CVarDef::CVarDefVariable::WriteData(int element) {
  CVarDefEntry::WriteData(element);
  VAVIR_SetString(element, "desc", desc);
  VAVIR_SetString(element, "varName", varName);
  val.WriteElement(element, "val");
  VAVIR_SetString(element, "unit", unit);
  VAVIR_SetInt(element, "bExported", bExported);
}

void CVarDef::CVarDefHeader::Copy(const CVarDefEntry* other) {
  if (const auto* from = SameKind<CVarDefHeader>(this, other)) title = from->title;
}

void CVarDef::CVarDefHeader::ReadData(int element) {
  CVarDefEntry::ReadData(element);
  title = VAVIR_GetString(element, "title");
}

void CVarDef::CVarDefHeader::WriteData(int element) {
  CVarDefEntry::WriteData(element);
  VAVIR_SetString(element, "title", title);
}

void CVarDef::CVarDefFormula::Copy(const CVarDefEntry* other) {
  if (const auto* from = SameKind<CVarDefFormula>(this, other)) {
    desc = from->desc;
    val = from->val;
    unit = from->unit;
  }
}

void CVarDef::CVarDefFormula::ReadData(int element) {
  CVarDefEntry::ReadData(element);
  desc = VAVIR_GetString(element, "desc");
  val.ReadElement(element, "val");
  unit = VAVIR_GetString(element, "unit");
}

void CVarDef::CVarDefFormula::WriteData(int element) {
  CVarDefEntry::WriteData(element);
  VAVIR_SetString(element, "desc", desc);
  val.WriteElement(element, "val");
  VAVIR_SetString(element, "unit", unit);
}

void CVarDef::CVarDefText::Copy(const CVarDefEntry* other) {
  if (const auto* from = SameKind<CVarDefText>(this, other)) text = from->text;
}

void CVarDef::CVarDefText::ReadData(int element) {
  CVarDefEntry::ReadData(element);
  text = VAVIR_GetString(element, "text");
}

void CVarDef::CVarDefText::WriteData(int element) {
  CVarDefEntry::WriteData(element);
  VAVIR_SetString(element, "text", text);
}

void CVarDef::CVarDefFileEntry::FreeBytes() {
  std::free(fileBytes);
  fileBytes = nullptr;
  fileLength = 0;
}

void CVarDef::CVarDefFileEntry::SetBytes(const void* data, int length) {
  FreeBytes();
  if (data == nullptr || length <= 0) return;
  fileBytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length)));
  if (fileBytes == nullptr) return;
  std::memcpy(fileBytes, data, static_cast<size_t>(length));
  fileLength = length;
}

void CVarDef::CVarDefFileEntry::CopyFile(const CVarDefFileEntry& other) {
  if (&other == this) return;
  SetBytes(other.fileBytes, other.fileLength);
  dWidth = other.dWidth;
  dHeight = other.dHeight;
}

void CVarDef::CVarDefFileEntry::ReadFile(int element) {
  FreeBytes();
  const int length = VAVIR_GetBinDataLength(element, "fileBuffer");
  if (length > 0) {
    fileBytes = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(length), 1));
    if (fileBytes != nullptr) {
      fileLength = length;
      VAVIR_GetBinData(element, "fileBuffer", fileBytes, length);
    }
  }
}

void CVarDef::CVarDefFileEntry::WriteFile(int element) const {
  VAVIR_SetBinData(element, "fileBuffer", fileLength, fileBytes != nullptr ? fileBytes : reinterpret_cast<const unsigned char*>(""), 1);
}

void CVarDef::CVarDefPicture::Copy(const CVarDefEntry* other) {
  if (const auto* from = SameKind<CVarDefPicture>(this, other)) {
    fileName = from->fileName;
    CopyFile(*from);
  }
}

void CVarDef::CVarDefPicture::ReadData(int element) {
  CVarDefEntry::ReadData(element);
  ReadFile(element);
  fileName = VAVIR_GetString(element, "fileName");
  dWidth = VAVIR_GetDouble(element, "dWidth");
  dHeight = VAVIR_GetDouble(element, "dHeight");
}

void CVarDef::CVarDefPicture::WriteData(int element) {
  CVarDefEntry::WriteData(element);
  WriteFile(element);
  VAVIR_SetString(element, "fileName", fileName);
  VAVIR_SetDouble(element, "dWidth", dWidth);
  VAVIR_SetDouble(element, "dHeight", dHeight);
}

void CVarDef::CVarDefSkizze::Copy(const CVarDefEntry* other) {
  if (const auto* from = SameKind<CVarDefSkizze>(this, other)) CopyFile(*from);
}

void CVarDef::CVarDefSkizze::ReadData(int element) {
  CVarDefEntry::ReadData(element);
  ReadFile(element);
  dWidth = VAVIR_GetDouble(element, "dWidth");
  dHeight = VAVIR_GetDouble(element, "dHeight");
}

void CVarDef::CVarDefSkizze::WriteData(int element) {
  CVarDefEntry::WriteData(element);
  WriteFile(element);
  VAVIR_SetDouble(element, "dWidth", dWidth);
  VAVIR_SetDouble(element, "dHeight", dHeight);
}

void CVarDef::CVarDefImpVal::Copy(const CVarDefEntry* other) {
  if (const auto* from = SameKind<CVarDefImpVal>(this, other)) value = from->value;
}

void CVarDef::CVarDefImpVal::ReadData(int element) {
  CVarDefEntry::ReadData(element);
  value.ReadData(element);
  // A failed refresh keeps the value read and leaves its message.
  value.Update();
}

void CVarDef::CVarDefImpVal::WriteData(int element) {
  CVarDefEntry::WriteData(element);
  value.WriteData(element);
}

void CVarDef::CVarDefTableSum::Copy(const CVarDefEntry* other) {
  if (const auto* from = SameKind<CVarDefTableSum>(this, other)) {
    desc = from->desc;
    varName = from->varName;
    unit = from->unit;
    bExported = from->bExported;
  }
}

void CVarDef::CVarDefTableSum::ReadData(int element) {
  CVarDefEntry::ReadData(element);
  desc = VAVIR_GetString(element, "desc");
  varName = VAVIR_GetString(element, "varName");
  unit = VAVIR_GetString(element, "unit");
  val = VAVIR_GetDouble(element, "val");
  bExported = VAVIR_GetInt(element, "bExported");
}

void CVarDef::CVarDefTableSum::WriteData(int element) {
  CVarDefEntry::WriteData(element);
  VAVIR_SetString(element, "desc", desc);
  VAVIR_SetString(element, "varName", varName);
  VAVIR_SetString(element, "unit", unit);
  VAVIR_SetDouble(element, "val", val);
  VAVIR_SetInt(element, "bExported", bExported);
}

// ---- The list -------------------------------------------------------------------

void CVarDef::ReadData(int parent) {
  if (parent == 0 || CountChildren(parent, "vardef") != 1) return;
  const int vardef = VAVIR_FindFirstChild(parent, "vardef");
  // What the list held is replaced, never left behind unowned.
  DeleteEntries();
  if (VAVIR_GetDouble(vardef, "version") == 0.0) {
    ReadOldData(vardef);
    return;
  }
  const int count = printout_detail::SafeSlotCount(VAVIR_GetInt(vardef, "numOfEntries"), vardef, "entry");
  SetEntryCount(count);
  for (int child = VAVIR_FindFirstChild(vardef, "entry"); child != 0; child = VAVIR_FindNextChild(child, "entry")) {
    const int idx = VAVIR_GetInt(child, "idx");
    if (idx < 0 || idx >= count) continue;
    CVarDefEntry* entry = CreateEntry(VAVIR_GetInt(child, "type"));
    if (entry == nullptr) continue;
    entry->ReadData(child);
    PlaceEntry(entries, idx, entry);
  }
  bPageBreak = VAVIR_GetInt(vardef, "bPageBreak");
}

void CVarDef::ReadOldData(int vardef) {
  const int count = printout_detail::SafeSlotCount(VAVIR_GetInt(vardef, "numOfVars"), vardef, "var");
  SetEntryCount(count);
  for (int child = VAVIR_FindFirstChild(vardef, "var"); child != 0; child = VAVIR_FindNextChild(child, "var")) {
    const int idx = VAVIR_GetInt(child, "idx");
    if (idx < 0 || idx >= count) continue;
    if (VAVIR_GetInt(child, "bHeader") != 0) {
      auto* heading = new CVarDefHeader;
      heading->title = VAVIR_GetString(child, "name");
      PlaceEntry(entries, idx, heading);
    } else {
      auto* variable = new CVarDefVariable;
      variable->desc = VAVIR_GetString(child, "name");
      variable->varName = VAVIR_GetString(child, "shortName");
      variable->val.ReadElement(child, "val");
      variable->unit = VAVIR_GetString(child, "unit");
      PlaceEntry(entries, idx, variable);
    }
  }
}

void CVarDef::WriteData(int parent) {
  if (parent == 0) return;
  VAVIR_DeleteAllElements(parent, "vardef");
  if (entries.GetSize() == 0) return;
  // Values are stored as last computed: the position recalculates the list
  // when its variables change, and saving leaves the list as it is.
  const int vardef = VAVIR_AddChildElement(parent, "vardef");
  VAVIR_SetDouble(vardef, "version", 1.1);
  VAVIR_SetInt(vardef, "numOfEntries", static_cast<int>(entries.GetSize()));
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    if (entries[i] == nullptr) continue;
    const int entry = VAVIR_AddChildElement(vardef, "entry");
    VAVIR_SetInt(entry, "idx", static_cast<int>(i));
    VAVIR_SetInt(entry, "type", entries[i]->type);
    entries[i]->WriteData(entry);
  }
  VAVIR_SetInt(vardef, "bPageBreak", bPageBreak);
}

void CVarDef::WriteExports(int element) {
  if (element == 0) return;
  auto write = [element](const CString& desc, const CString& varName, double val, const CString& unit) {
    const int value = VAVIR_AddChildElement(element, "value");
    VAVIR_SetString(value, "desc", desc);
    VAVIR_SetString(value, "varName", varName);
    VAVIR_SetDouble(value, "val", val);
    VAVIR_SetString(value, "unit", unit);
  };
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    const CVarDefEntry* entry = entries[i];
    if (entry == nullptr) continue;
    if (entry->type == kVariable) {
      const auto* v = static_cast<const CVarDefVariable*>(entry);
      if (v->bExported) write(v->desc, v->varName, v->val.m_dValue, v->unit);  // as last computed
    } else if (entry->type == kTableSum) {
      const auto* s = static_cast<const CVarDefTableSum*>(entry);
      if (s->bExported) write(s->desc, s->varName, s->val, s->unit);
    }
  }
}
