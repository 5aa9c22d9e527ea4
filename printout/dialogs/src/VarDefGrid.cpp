/*
 * Edits a position's variable list in a grid: row r shows entry r - 1, and a free row at the
 * bottom waits for the next entry. ExchangeData moves the data both ways, and RefreshValues saves
 * the cells, shows the recalculated numbers and redraws the sketches. Saving writes the cells into
 * the entries at the same places, so code that reorders the list itself must load it before the
 * next save. m_bBusy keeps OnCellChanged quiet while cells are filled, and m_bFilled blocks saving
 * before the first load.
 */
#include "VarDefGrid.h"

#include <cstring>

#include "BaseData.h"
#include "DlgImportVal.h"
#include "ExecProg.h"
#include "FileSystem.h"
#include "ProgramDirs.h"
#include "TreloManager.h"
#include "afxdlgs.h"
#include "afxfile.h"

namespace {

constexpr const char* kContext = "VarDefGrid";

CString Translate(const char* text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", kContext, text));
}

// Listed in the order of the entry types: the combo index is stored as the kind, and the kind
// selects the label. A new type needs its place here and in kTitles.
constexpr const char* kKindLabels[CVarDef::kEntryTypeCount] = {
    "Variable", "Überschrift", "Berechnung", "Freier Text", "Abbildung", "Skizze", "Wert Übernahme", "Summe Tabelle"};

constexpr const char* kUnits[] = {"m", "cm", "mm", "m²", "m³", "kN", "kN/cm²", "kN/m", "kN/m²", "kN/m³", "kNm", "°"};

constexpr const char* kDescTitle = "Beschreibung (Rechte Maustaste für Formatierungen)";

// The header titles per kind, columns 0 to 5.
constexpr const char* kTitles[CVarDef::kEntryTypeCount][CVarDefGrid::kColumnCount] = {
    {"Typ", kDescTitle, "Variable", "Wert/Formel", "Einheit", "Export"},
    {"Typ", "Überschrift (Rechte Maustaste für Formatierungen)", "-", "-", "-", "-"},
    {"Typ", kDescTitle, "-", "Formel", "-", "-"},
    {"Typ", "Text (Rechte Maustaste für Formatierungen)", "-", "-", "-", "-"},
    {"Typ", "Dateiname", "-", "Breite", "Höhe", "-"},
    {"Typ", "-", "-", "Breite", "Höhe", "-"},
    {"Typ", kDescTitle, "Variable", "Wert", "Einheit", "Auswahl"},
    {"Typ", kDescTitle, "Variable", "Wert", "Einheit", "Auswahl"},
};

constexpr int kWeights[CVarDefGrid::kColumnCount] = {14, 37, 10, 10, 6, 8};

// Pictures larger than this are refused: the file is read into memory whole,
// kept in the position document and written into the printout as hex text
// (twice its size), so an arbitrarily large file would exhaust memory.
constexpr ULONGLONG kMaxPictureBytes = 64ull * 1024 * 1024;

// The format bits of the commands 7 to 12 and their menu texts.
constexpr int kFormatBits[] = {CVarDef::kBold,     CVarDef::kItalic, CVarDef::kUnderline,
                               CVarDef::kCentered, CVarDef::kRight,  CVarDef::kJustified};
// Parallel to kFormatBits: the offset of a command from kFirstFormat picks from both tables. Their
// length of six is written out in BuildContextMenu and OnMenuCommand.
constexpr const char* kFormatTexts[] = {"Format\\Fett",     "Format\\Kursiv",      "Format\\Unterstrichen",
                                        "Format\\Zentriert", "Format\\Rechtsbündig", "Format\\Blocksatz"};
// A size is added to kStandardSize to form its command, so the largest must stay below the
// distance to kFirstDigits, or it would be taken for a number of digits.
constexpr int kTextSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22};

// The kinds whose column 3 is a value with selectable decimal places. Pictures and sketches have a
// number there too, but it is their width.
bool HasValueColumn(int kind) {
  return kind == CVarDef::kVariable || kind == CVarDef::kFormula || kind == CVarDef::kImpVal ||
         kind == CVarDef::kTableSum;
}

// Reads a whole file; FALSE when it cannot be opened or read, or is larger
// than `limit` (then `tooLarge`).
BOOL ReadWholeFile(const CString& path, ULONGLONG limit, CByteArray& bytes, bool& tooLarge) {
  // Reset first, so that after a failure the flag tells an oversized file from an unreadable one.
  tooLarge = false;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
  try {
    const ULONGLONG length = file.GetLength();
    // Tested before the buffer is made, so an oversized file costs no memory. Both callers pass 64
    // MB, which also keeps the length within the UINT that Read takes.
    if (length > limit) {
      tooLarge = true;
      return FALSE;
    }
    bytes.SetSize(static_cast<INT_PTR>(length));
    // A short read counts as a failure, though the array already has its full size; after FALSE
    // its content must not be used.
    if (length > 0 && file.Read(bytes.GetData(), static_cast<UINT>(length)) != length) return FALSE;
  } catch (CException* e) {
    // MFC throws file and memory exceptions as pointers, which the handler has to free.
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// A fresh folder of its own below the temporary folder; "" when none can be
// made.
CString MakeScratchFolder() {
  const CString temp = GetTempDir();
  if (temp.IsEmpty()) return CString();
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    CString folder;
    // The counter tells apart folders made within the same clock tick. Creating a folder that
    // exists fails, so a name already in use leads to the next attempt and a foreign folder is not
    // taken over.
    folder.Format("%s\\kesu-skizze-%lu-%u", temp.GetString(), static_cast<unsigned long>(::GetTickCount()),
                  ++counter);
    if (::CreateDirectoryA(folder, nullptr)) return folder;
  }
  return CString();
}

// Sets a flag for the time of a scope.
class FlagScope {
 public:
  // The old value is put back instead of FALSE, so an inner scope would not clear the flag for an
  // outer one.
  FlagScope(BOOL& flag, BOOL value) : flag_(flag), old_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  BOOL& flag_;
  BOOL old_;
};

}  // namespace

// On failure the message holds the translated reason, on success it is empty. A file of exactly 64
// MB still passes, and so does an empty one.
BOOL ReadPictureFile(const CString& path, CByteArray& bytes, CString& message) {
  bool tooLarge = false;
  message.Empty();
  if (!ReadWholeFile(path, kMaxPictureBytes, bytes, tooLarge)) {
    message.Format(tooLarge ? Translate("Die Datei '%s' ist größer als 64 MB und wird nicht übernommen.")
                            : Translate("Die Datei '%s' kann nicht gelesen werden."),
                   path.GetString());
    return FALSE;
  }
  // Any readable file is taken: the printout writes only what it recognises
  // as a picture and leaves out the rest.
  return TRUE;
}

// ---------------------------------------------------------------------------
// Rows and cells

CVarDef* CVarDefGrid::GetList() const { return data != nullptr ? &data->m_VarDef : nullptr; }

// Row 1 is entry 0. The title row and the free row give null, and so does a slot without an entry,
// so callers have to test the result.
CVarDef::CVarDefEntry* CVarDefGrid::EntryOfRow(int nRow) const {
  CVarDef* list = GetList();
  if (list == nullptr || nRow < 1 || nRow > list->entries.GetSize()) return nullptr;
  return list->entries[nRow - 1];
}

void CVarDefGrid::SetupGrid() {
  InitGrid(1, kColumnCount, 1, 0);
  for (int col = 0; col < kColumnCount; ++col) SetColumnWeight(col, kWeights[col]);
  SetColumnTitles(-1);
  // Only the start layout, before any data: loading sets the row count anew.
  SetDataRowCount(2);
  AdjustLayout();
}

void CVarDefGrid::InitRow(int nRow) {
  FormatRow(nRow);
  BuildContextMenu();
}

// Sets up the cells for the kind of the row's entry; a row without an entry is laid out as a
// variable. The contents are filled in separately by ExchangeData.
void CVarDefGrid::FormatRow(int nRow) {
  if (nRow < 1 || nRow >= GetRowCount()) return;
  const CVarDef::CVarDefEntry* entry = EntryOfRow(nRow);
  const int kind = entry != nullptr ? entry->type : CVarDef::kVariable;

  CStringArray labels;
  for (const char* label : kKindLabels) labels.Add(Translate(label));
  SetCellType(nRow, kKindColumn, cellComboList);
  SetComboItems(nRow, kKindColumn, labels);

  CStringArray units;
  for (const char* unit : kUnits) units.Add(unit);
  auto text = [&](int col) { SetCellType(nRow, col, cellText); };
  auto number = [&](int col) {
    SetCellType(nRow, col, cellDouble);
    SetCellFormat(nRow, col, "%lf", "%.2lf", 1.0);
  };
  auto length = [&](int col) {
    SetCellType(nRow, col, cellDouble);
    SetCellFormat(nRow, col, "%lf", "%.1lf cm", 1.0);
  };
  auto unitCombo = [&](int col) {
    SetCellType(nRow, col, cellCombo);
    SetComboItems(nRow, col, units);
  };
  auto button = [&](int col, const char* caption) {
    SetCellType(nRow, col, cellButton);
    SetButtonText(nRow, col, Translate(caption));
  };
  // Every cell starts editable; the kind then takes away what it lacks.
  switch (kind) {
    case CVarDef::kVariable:
      text(1), text(2), SetCellTypeFormat(nRow, 3, cellFormula, "%.2lf"), unitCombo(4);
      SetCellType(nRow, 5, cellCheck);
      break;
    case CVarDef::kHeader:
    case CVarDef::kText:
      text(1), text(2), text(3), text(4), text(5);
      break;
    case CVarDef::kFormula:
      text(1), text(2), SetCellTypeFormat(nRow, 3, cellFormula, "%.2lf"), unitCombo(4), text(5);
      break;
    case CVarDef::kPicture:
      text(1), button(2, "Datei wählen"), length(3), length(4), text(5);
      break;
    case CVarDef::kSkizze:
      text(1), button(2, "Erstellen"), length(3), length(4), text(5);
      break;
    case CVarDef::kImpVal:
      text(1), text(2), number(3), text(4), button(5, "Auswahl");
      break;
    case CVarDef::kTableSum:
      text(1), text(2), number(3), unitCombo(4);
      SetCellType(nRow, 5, cellCheck);
      break;
    default:
      break;
  }
  for (int col = 1; col < kColumnCount; ++col) {
    if (GetCellType(nRow, col) != cellButton) EnableCell(nRow, col, TRUE);
  }
  SetCellFont(nRow, 1, "Arial", FALSE, FALSE, -1, kind == CVarDef::kHeader ? FW_BOLD : FW_NORMAL);
  switch (kind) {
    case CVarDef::kHeader:
    case CVarDef::kText:
      for (int col = 2; col <= 4; ++col) EnableCellClear(nRow, col, FALSE, TRUE);
      SetCellReadOnly(nRow, 5, TRUE);
      break;
    case CVarDef::kFormula:
      EnableCell(nRow, 2, FALSE);
      SetCellReadOnly(nRow, 5, TRUE);
      break;
    case CVarDef::kPicture:
      // The name comes from the file dialog, which sets it together with the bytes; typing it here
      // would part the two.
      SetCellReadOnly(nRow, 1, TRUE);
      SetCellReadOnly(nRow, 5, TRUE);
      break;
    case CVarDef::kSkizze:
      SetCellReadOnly(nRow, 1, TRUE);
      SetCellReadOnly(nRow, 5, TRUE);
      break;
    case CVarDef::kImpVal:
      // These values belong to another position, so they are chosen again through the button in
      // column 5 instead of being edited.
      for (int col = 1; col <= 4; ++col) SetCellReadOnly(nRow, col, TRUE);
      break;
    case CVarDef::kTableSum:
      SetCellReadOnly(nRow, 3, TRUE);
      break;
    default:
      break;
  }
}

void CVarDefGrid::SetColumnTitles(int entryIndex) {
  CVarDef* list = GetList();
  int kind = CVarDef::kVariable;
  if (list != nullptr && entryIndex >= 0 && entryIndex < list->entries.GetSize() &&
      list->entries[entryIndex] != nullptr) {
    kind = list->entries[entryIndex]->type;
  }
  // The kind indexes kTitles, so anything outside the table falls back to the variable's titles.
  if (kind < 0 || kind >= CVarDef::kEntryTypeCount) kind = CVarDef::kVariable;
  for (int col = 0; col < kColumnCount; ++col) {
    const char* title = kTitles[kind][col];
    // A "-" marks a column the kind does not use and is not sent through translation.
    SetCenteredText(0, col, std::strcmp(title, "-") == 0 ? CString(title) : Translate(title));
  }
  Refresh();
}

void CVarDefGrid::OnCellSelecting(int nRow, int nCol) {
  CZUXGridCtrl::OnCellSelecting(nRow, nCol);
  // On the free row the titles stay those of the entry selected before.
  if (EntryOfRow(nRow) == nullptr) return;
  SetColumnTitles(nRow - 1);
  FormatRow(nRow);
}

// ---------------------------------------------------------------------------
// Exchange

int CVarDefGrid::ExchangeData(BOOL bSave) {
  // The result is 1 in each case, also when there was nothing to exchange, so it does not tell
  // whether data was moved.
  CVarDef* list = GetList();
  if (list == nullptr || !::IsWindow(GetSafeHwnd())) return 1;
  if (bSave) {
    // Until the first load the grid shows just the empty rows of SetupGrid, and saving those would
    // cut the list down to nothing.
    if (!m_bFilled) return 1;
    const int rows = GetRowCount() - 1;  // data rows with the trailing one
    // The free row counts once its kind is chosen. Three entries make four data rows: without a
    // kind in the last one the count is 3, with a kind it is 4 and the list gains an entry.
    const int count = rows > 0 && FindComboIndex(rows, kKindColumn) < 0 ? rows - 1 : rows;
    list->SetEntryCount(count);
    for (int i = 0; i < count; ++i) {
      const int row = i + 1;
      const int kind = FindComboIndex(row, kKindColumn);
      // The trailing row holds no entry until its kind is chosen: what was
      // typed in it before is the new entry's.
      const bool fresh = list->entries[i] == nullptr;
      // Both tests must precede SetEntryType, which may put another entry into the slot; the
      // pointer is therefore fetched again after it.
      const bool sameKind = !fresh && list->entries[i]->type == kind;
      list->SetEntryType(i, kind);
      CVarDef::CVarDefEntry* entry = list->entries[i];
      // A changed kind starts empty: the texts typed for the old one are not its.
      if (entry == nullptr || (!sameKind && !fresh)) continue;
      switch (entry->type) {
        case CVarDef::kVariable: {
          auto* e = static_cast<CVarDef::CVarDefVariable*>(entry);
          e->desc = GetCellText(row, 1);
          e->varName = GetCellText(row, 2);
          e->val = GetCellDouble(row, 3);
          e->unit = GetComboText(row, 4);
          e->bExported = GetCheck(row, 5);
          break;
        }
        case CVarDef::kHeader:
          static_cast<CVarDef::CVarDefHeader*>(entry)->title = GetCellText(row, 1);
          break;
        case CVarDef::kFormula: {
          auto* e = static_cast<CVarDef::CVarDefFormula*>(entry);
          e->desc = GetCellText(row, 1);
          e->val = GetCellDouble(row, 3);
          e->unit = GetComboText(row, 4);
          break;
        }
        case CVarDef::kText:
          static_cast<CVarDef::CVarDefText*>(entry)->text = GetCellText(row, 1);
          break;
        case CVarDef::kPicture: {
          auto* e = static_cast<CVarDef::CVarDefPicture*>(entry);
          // Name and size pass through the cells, the picture's bytes do not: PickPicture sets
          // them on the entry directly.
          e->fileName = GetCellText(row, 1);
          e->dWidth = GetCellValue(row, 3);
          e->dHeight = GetCellValue(row, 4);
          break;
        }
        case CVarDef::kSkizze: {
          auto* e = static_cast<CVarDef::CVarDefSkizze*>(entry);
          e->dWidth = GetCellValue(row, 3);
          e->dHeight = GetCellValue(row, 4);
          break;
        }
        case CVarDef::kTableSum: {
          auto* e = static_cast<CVarDef::CVarDefTableSum*>(entry);
          e->desc = GetCellText(row, 1);
          e->varName = GetCellText(row, 2);
          e->val = GetCellValue(row, 3);
          e->unit = GetComboText(row, 4);
          e->bExported = GetCheck(row, 5);
          break;
        }
        default:  // imported values are edited in their own dialog
          break;
      }
    }
    // Run after the last row is stored, so that no entry is calculated from a mix of old and new
    // cells.
    list->Recalculate();
    Refresh();
    return 1;
  }

  list->Recalculate();
  // Filling the cells may raise change notices; without the flag OnCellChanged would compare and
  // save rows that are only half filled.
  FlagScope busy(m_bBusy, TRUE);
  m_bFilled = TRUE;
  const int count = static_cast<int>(list->entries.GetSize());
  // Three entries ask for 5 rows: the titles in row 0, the entries in rows 1 to 3 and the free row
  // 4.
  SetDataRowCount(count + 2);
  for (int row = 1; row <= count + 1; ++row) {
    // Comes before the contents, because it sets the cell types, which the clearing of the free
    // row below asks for.
    FormatRow(row);
    const CVarDef::CVarDefEntry* entry = EntryOfRow(row);
    if (entry == nullptr) {
      // No selection is the mark by which saving recognises the free row.
      SelectComboItem(row, kKindColumn, -1);
      SetItemText(row, kKindColumn, "");
      for (int col = 1; col < kColumnCount; ++col) {
        if (GetCellType(row, col) == cellCheck) {
          SetCheck(row, col, 0);
        } else if (GetCellType(row, col) == cellFormula) {
          // The empty number replaces a formula left from an earlier entry. The text is cleared
          // after it, so that the cell looks blank instead of showing a number.
          SetCellDouble(row, col, CDouble());
          SetItemText(row, col, "");
        } else {
          SetItemText(row, col, "");
        }
      }
      continue;
    }
    SelectComboItem(row, kKindColumn, entry->type);
    switch (entry->type) {
      case CVarDef::kVariable: {
        const auto* e = static_cast<const CVarDef::CVarDefVariable*>(entry);
        SetCellText(row, 1, e->desc);
        SetCellText(row, 2, e->varName);
        SetCellDouble(row, 3, e->val);
        SetComboText(row, 4, e->unit);
        SetCheck(row, 5, e->bExported ? 1 : 0);
        break;
      }
      case CVarDef::kHeader:
        SetCellText(row, 1, static_cast<const CVarDef::CVarDefHeader*>(entry)->title);
        break;
      case CVarDef::kFormula: {
        const auto* e = static_cast<const CVarDef::CVarDefFormula*>(entry);
        SetCellText(row, 1, e->desc);
        // The row may have shown an entry of another kind before, so cells that this kind does not
        // use are blanked.
        SetItemText(row, 2, "");
        SetCellDouble(row, 3, e->val);
        SetComboText(row, 4, e->unit);
        SetItemText(row, 5, "");
        break;
      }
      case CVarDef::kText:
        SetCellText(row, 1, static_cast<const CVarDef::CVarDefText*>(entry)->text);
        break;
      case CVarDef::kPicture: {
        const auto* e = static_cast<const CVarDef::CVarDefPicture*>(entry);
        SetCellText(row, 1, e->fileName);
        SetCellValue(row, 3, e->dWidth);
        SetCellValue(row, 4, e->dHeight);
        SetItemText(row, 5, "");
        break;
      }
      case CVarDef::kSkizze: {
        const auto* e = static_cast<const CVarDef::CVarDefSkizze*>(entry);
        SetItemText(row, 1, "");
        SetCellValue(row, 3, e->dWidth);
        SetCellValue(row, 4, e->dHeight);
        SetItemText(row, 5, "");
        break;
      }
      case CVarDef::kImpVal: {
        const auto* e = static_cast<const CVarDef::CVarDefImpVal*>(entry);
        CString path = e->value.varPath;
        // Changed in a copy for display: "A\Lasten\g" reads "A - Lasten - g". Saving skips
        // imported values, so the stored path keeps its backslashes.
        path.Replace("\\", " - ");
        SetCellText(row, 1, path);
        SetCellText(row, 2, e->value.varName);
        SetCellValue(row, 3, e->value.value);
        SetCellText(row, 4, e->value.unit);
        break;
      }
      case CVarDef::kTableSum: {
        const auto* e = static_cast<const CVarDef::CVarDefTableSum*>(entry);
        SetCellText(row, 1, e->desc);
        SetCellText(row, 2, e->varName);
        SetCellValue(row, 3, e->val);
        SetComboText(row, 4, e->unit);
        SetCheck(row, 5, e->bExported ? 1 : 0);
        break;
      }
      default:
        break;
    }
  }
  BuildContextMenu();
  Refresh();
  return 1;
}

// Writes back just the numbers that a recalculation can change and leaves texts, units and formats
// alone, which makes it lighter than a full load.
void CVarDefGrid::ShowValues() {
  CVarDef* list = GetList();
  if (list == nullptr) return;
  FlagScope busy(m_bBusy, TRUE);
  for (int row = 1; row < GetRowCount(); ++row) {
    const CVarDef::CVarDefEntry* entry = EntryOfRow(row);
    if (entry == nullptr) continue;
    if (entry->type == CVarDef::kVariable) {
      SetCellDouble(row, 3, static_cast<const CVarDef::CVarDefVariable*>(entry)->val);
    } else if (entry->type == CVarDef::kFormula) {
      SetCellDouble(row, 3, static_cast<const CVarDef::CVarDefFormula*>(entry)->val);
    } else if (entry->type == CVarDef::kTableSum) {
      SetCellValue(row, 3, static_cast<const CVarDef::CVarDefTableSum*>(entry)->val);
    }
  }
  Refresh();
}

// Saving comes first, because it also recalculates the list. The cells, the variables and the
// sketches that follow are then all brought up to the new results.
void CVarDefGrid::RefreshValues() {
  if (data == nullptr) return;
  ExchangeData(TRUE);
  ShowValues();
  data->UpdateVariables();
  data->Draw2DSketch(0);
  data->Draw3DSketch(0);
  data->RefreshSketches(0);
}

// ---------------------------------------------------------------------------
// Edits

void CVarDefGrid::OnComboSelChanged(int nRow, int nCol, int nIndex) {
  (void)nIndex;
  // Other combos, such as the unit, are compared in OnCellChanged.
  if (nCol != kKindColumn) return;
  // Saving gives the entry its new type, and the load after it lays out the row for that type. The
  // other way round, loading would put the old kind back into the combo.
  RefreshValues();
  ExchangeData(FALSE);
  GotoCell(nRow, kKindColumn);
}

void CVarDefGrid::OnCellChanged(int nRow, int nCol, int nType) {
  (void)nType;
  CVarDef* list = GetList();
  if (m_bBusy || list == nullptr || nRow < 1) return;
  if (nRow > list->entries.GetSize()) {
    // The trailing row: a chosen kind makes it an entry.
    if (FindComboIndex(nRow, kKindColumn) < 0) return;
    // With a further row below it, this one is counted as an entry by the save, which then leaves
    // out the new last row for lack of a kind.
    AppendRow();
    RefreshValues();
    ExchangeData(FALSE);
    return;
  }
  const CVarDef::CVarDefEntry* entry = list->entries[nRow - 1];
  const int kind = FindComboIndex(nRow, kKindColumn);
  // A differing kind is stored and the row laid out again. Past this point the kind equals the
  // entry's type, and the casts below depend on that.
  if (entry == nullptr || kind != entry->type) {
    RefreshValues();
    ExchangeData(FALSE);
    return;
  }
  // Comparing with the stored entry spares the recalculation and redrawing when a cell is left
  // unchanged. Imported values match none of the tests and so cause no refresh.
  bool changed = false;
  switch (nCol) {
    case 1: {
      const CString text = GetCellText(nRow, 1);
      if (kind == CVarDef::kVariable) changed = text != static_cast<const CVarDef::CVarDefVariable*>(entry)->desc;
      if (kind == CVarDef::kFormula) changed = text != static_cast<const CVarDef::CVarDefFormula*>(entry)->desc;
      if (kind == CVarDef::kTableSum) changed = text != static_cast<const CVarDef::CVarDefTableSum*>(entry)->desc;
      if (kind == CVarDef::kHeader) changed = text != static_cast<const CVarDef::CVarDefHeader*>(entry)->title;
      if (kind == CVarDef::kText) changed = text != static_cast<const CVarDef::CVarDefText*>(entry)->text;
      break;
    }
    case 2: {
      const CString text = GetCellText(nRow, 2);
      if (kind == CVarDef::kVariable) changed = text != static_cast<const CVarDef::CVarDefVariable*>(entry)->varName;
      if (kind == CVarDef::kTableSum) changed = text != static_cast<const CVarDef::CVarDefTableSum*>(entry)->varName;
      break;
    }
    case 3:
      if (kind == CVarDef::kVariable) {
        changed = GetCellDouble(nRow, 3).GetValue() !=
                  static_cast<const CVarDef::CVarDefVariable*>(entry)->val.GetValue();
      } else if (kind == CVarDef::kFormula) {
        changed =
            GetCellDouble(nRow, 3).GetValue() != static_cast<const CVarDef::CVarDefFormula*>(entry)->val.GetValue();
      } else if (kind == CVarDef::kPicture || kind == CVarDef::kSkizze) {
        // Pictures and sketches keep their size in the common base CVarDefFileEntry, so one cast
        // serves both.
        changed = GetCellValue(nRow, 3) != static_cast<const CVarDef::CVarDefFileEntry*>(entry)->dWidth;
      } else if (kind == CVarDef::kTableSum) {
        changed = GetCellValue(nRow, 3) != static_cast<const CVarDef::CVarDefTableSum*>(entry)->val;
      }
      break;
    case 4: {
      const CString unit = GetComboText(nRow, 4);
      if (kind == CVarDef::kVariable) changed = unit != static_cast<const CVarDef::CVarDefVariable*>(entry)->unit;
      if (kind == CVarDef::kFormula) changed = unit != static_cast<const CVarDef::CVarDefFormula*>(entry)->unit;
      if (kind == CVarDef::kTableSum) changed = unit != static_cast<const CVarDef::CVarDefTableSum*>(entry)->unit;
      // Column 4 holds the height for these two kinds instead of a unit.
      if (kind == CVarDef::kPicture || kind == CVarDef::kSkizze) {
        changed = GetCellValue(nRow, 4) != static_cast<const CVarDef::CVarDefFileEntry*>(entry)->dHeight;
      }
      break;
    }
    default:
      // The export check in column 5 causes no refresh of its own; it is read with the next save.
      break;
  }
  if (changed) RefreshValues();
}

// ---------------------------------------------------------------------------
// Buttons

void CVarDefGrid::OnButtonClicked(int nRow, int nCol) {
  CVarDef* list = GetList();
  if (list == nullptr || nRow < 1) return;
  CCurrentDirKeeper keeper;
  if (nRow == GetRowCount() - 1 && nRow > list->entries.GetSize()) AppendRow();
  const CVarDef::CVarDefEntry* entry = EntryOfRow(nRow);
  if (entry == nullptr) return;
  if (entry->type == CVarDef::kPicture && nCol == 2) {
    PickPicture(nRow);
  } else if (entry->type == CVarDef::kSkizze && nCol == 2) {
    DrawSketch(nRow);
  } else if (entry->type == CVarDef::kImpVal && nCol == 5) {
    // The import works on the whole list, so the row is not passed on.
    ImportValues();
  }
}

void CVarDefGrid::PickPicture(int nRow) {
  const CString folder = GetProgramRoot() + "\\Abbildungen";
  // OFN_NOCHANGEDIR keeps browsing from moving the current folder, which other code relies on when
  // it names files without a path. In the filter "|" separates texts from patterns and "||" ends
  // it, so a translation has to keep both.
  CFileDialog dialog(TRUE, "*.emf", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     Translate("emf Dateien (*.emf)|*.emf|Bitmap Dateien (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*||"),
                     this);
  // Stores a pointer into the string, so folder has to live until DoModal returns.
  dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return;
  // The chosen name is shown at once and stored with the next exchange; the
  // bytes change only when the file could be read, otherwise the old picture
  // stays and the user is told why.
  SetCellText(nRow, 1, dialog.GetFileName());
  CByteArray bytes;
  CString message;
  if (!ReadPictureFile(dialog.GetPathName(), bytes, message)) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return;
  }
  // Looked up again after the dialog. The cast relies on OnButtonClicked having checked that the
  // row is a picture.
  auto* picture = static_cast<CVarDef::CVarDefPicture*>(EntryOfRow(nRow));
  if (picture == nullptr) return;
  // The size limit of 64 MB keeps the length within an int.
  picture->SetBytes(bytes.GetData(), static_cast<int>(bytes.GetSize()));
  RefreshValues();
}

// The program runs in a folder of its own: "xxxx.emf" is taken from there,
// never from the project folder, and only that folder is removed.
void CVarDefGrid::DrawSketch(int nRow) {
  const CString folder = MakeScratchFolder();
  if (folder.IsEmpty()) return;
  {
    CCurrentDirKeeper keeper;
    // Waits for the program to end, since its result is read right afterwards.
    if (::SetCurrentDirectoryA(folder)) RunProgramAndWait(SketchProgram(), SW_SHOWNORMAL);
  }
  CByteArray bytes;
  bool tooLarge = false;
  const BOOL read = ReadWholeFile(folder + "\\xxxx.emf", kMaxPictureBytes, bytes, tooLarge);
  CFileSystem fileSystem;
  // Removed after the block above has ended its directory keeper, as Windows does not remove a
  // folder that is still the current one. The picture is in memory by now, and the folder goes
  // whether or not reading worked.
  fileSystem.RemoveFolder(folder, TRUE);
  // When the program was left without writing a picture, the old sketch stays.
  if (!read) return;
  auto* sketch = static_cast<CVarDef::CVarDefSkizze*>(EntryOfRow(nRow));
  if (sketch == nullptr) return;
  sketch->SetBytes(bytes.GetData(), static_cast<int>(bytes.GetSize()));
  RefreshValues();
}

void CVarDefGrid::ImportValues() {
  CDlgImportVal dialog(data, this);
  if (dialog.DoModal() != IDOK) return;
  // The dialog works on the data itself, so the cells are out of date here. RefreshValues saves
  // the cells first and would write the old rows over the new list.
  ExchangeData(FALSE);
  RefreshValues();
  // Loads once more for cells that ShowValues does not write, such as those of imported values.
  ExchangeData(FALSE);
}

// ---------------------------------------------------------------------------
// Context menu

void CVarDefGrid::BuildContextMenu() {
  // Built anew with each load, because the row ranges and the marked items depend on the list.
  ClearMenuItems();
  const int n = GetRowCount();
  // The ranges leave out the free row and moves that lead nowhere. With three entries n is 5:
  // deleting and copying cover rows 1 to 3, moving up rows 2 to 3 and moving down rows 1 to 2.
  AddMenuItem(CCellRange(1, 0, n - 2, 6), Translate("Zeile löschen"), kDeleteRow);
  AddMenuItem(CCellRange(1, 0, n - 2, 6), Translate("Zeile kopieren"), kCopyRow);
  AddMenuItem(CCellRange(2, 1, n - 2, 6), "SeparatorUp", 0);
  AddMenuItem(CCellRange(2, 1, n - 2, 6), Translate("Zeile nach oben schieben"), kMoveUp);
  AddMenuItem(CCellRange(2, 1, n - 2, 6), Translate("Zeile an den Anfang schieben"), kMoveToTop);
  AddMenuItem(CCellRange(1, 0, n - 3, 6), "SeparatorDown", 0);
  AddMenuItem(CCellRange(1, 0, n - 3, 6), Translate("Zeile nach unten schieben"), kMoveDown);
  AddMenuItem(CCellRange(1, 0, n - 3, 6), Translate("Zeile ans Ende schieben"), kMoveToEnd);
  for (int row = 1; row < n; ++row) {
    const CVarDef::CVarDefEntry* entry = EntryOfRow(row);
    if (entry == nullptr) continue;
    const CCellRange text(row, 1, row, 1);
    AddMenuItem(text, "SeparatorFormat", 0);
    for (int i = 0; i < 6; ++i) {
      AddMenuItem(text, Translate(kFormatTexts[i]), kFirstFormat + i, (entry->format & kFormatBits[i]) != 0);
    }
    AddMenuItem(text, Translate("Schriftgrad\\Standard"), kStandardSize, entry->textHeight == 0);
    for (int size : kTextSizes) {
      CString item;
      item.Format("%s\\%d", Translate("Schriftgrad").GetString(), size);
      // A text height that is not in the table leaves the size items unmarked.
      AddMenuItem(text, item, kStandardSize + static_cast<UINT>(size), entry->textHeight == size);
    }
    if (!HasValueColumn(entry->type)) continue;
    const CCellRange value(row, 3, row, 3);
    AddMenuItem(value, "SeparatorDigits", 0);
    AddMenuItem(value, Translate("Nachkommastellen\\Keine"), kFirstDigits, entry->digits == 0);
    for (int digits = 1; digits <= 6; ++digits) {
      CString item;
      item.Format("%s\\%d", Translate("Nachkommastellen").GetString(), digits);
      AddMenuItem(value, item, kFirstDigits + static_cast<UINT>(digits), entry->digits == digits);
    }
  }
}

void CVarDefGrid::OnMenuCommand(int nRow, int nCol, UINT nID) {
  (void)nCol;
  CVarDef* list = GetList();
  // The title row and the free row have no entry, so commands on them end here.
  if (list == nullptr || EntryOfRow(nRow) == nullptr) return;
  auto& entries = list->entries;
  const INT_PTR index = nRow - 1;
  const INT_PTR last = entries.GetSize() - 1;
  CVarDef::CVarDefEntry* entry = entries[index];
  switch (nID) {
    case kDeleteRow:
      entries.RemoveAt(index);
      // RemoveAt takes out just the pointer, so the entry is freed separately. It must not be used
      // after the switch.
      delete entry;
      break;
    case kCopyRow:
      // The copy is a new object of the same type, placed right below the original; sharing the
      // pointer would make a later delete hit both rows.
      if (CVarDef::CVarDefEntry* copy = CVarDef::CreateEntry(entry->type)) {
        copy->Copy(entry);
        entries.InsertAt(index + 1, copy);
      }
      break;
    case kMoveUp:
      if (index > 0) {
        // Neighbours just trade places; the entries themselves stay where they are in memory.
        entries[index] = entries[index - 1];
        entries[index - 1] = entry;
      }
      break;
    case kMoveDown:
      if (index < last) {
        entries[index] = entries[index + 1];
        entries[index + 1] = entry;
      }
      break;
    case kMoveToTop:
      if (index > 0) {
        // Taking out and inserting again keeps the order of the others: a, b, c with c moved to
        // the top becomes c, a, b, where a swap would give c, b, a.
        entries.RemoveAt(index);
        entries.InsertAt(0, entry);
      }
      break;
    case kMoveToEnd:
      if (index < last) {
        entries.RemoveAt(index);
        entries.Add(entry);
      }
      break;
    default:
      if (nID >= kFirstFormat && nID < kFirstFormat + 6) {
        // Toggles the bit, so choosing the same format again removes it.
        entry->format ^= kFormatBits[nID - kFirstFormat];
      } else if (nID == kStandardSize) {
        entry->textHeight = 0;
      } else if (nID > kStandardSize && nID < kFirstDigits) {
        // The size is the distance from kStandardSize: the command kStandardSize + 12 sets 12.
        entry->textHeight = static_cast<int>(nID - kStandardSize);
      } else if (nID >= kFirstDigits) {
        // This range has no upper end, so a new command numbered above kFirstDigits needs a case
        // of its own.
        entry->digits = static_cast<int>(nID - kFirstDigits);
      }
      break;
  }
  // The load must come first: the cells still show the old order, and the save in RefreshValues
  // would write them into the wrong entries.
  ExchangeData(FALSE);
  RefreshValues();
}
