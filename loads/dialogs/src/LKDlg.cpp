/*
 * Runs the editing of a position's actions and of the load cases assigned to them. The dialog
 * hands its data to the actions grid, which writes cell changes back through ExchangeData, while
 * the switches and the height reach the data only through StoreOptions. Looking at the
 * combinations or pressing OK generates them from that data. Cancel copies the backup over
 * everything, so whoever opens the dialog sets the data and fills the backup first. Both grids
 * drop or renumber entries when they store or load, so positions are looked up again afterwards.
 */
#include "LKDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "LKCommon.h"
#include "LKResultDlg.h"
#include "ProgramDirs.h"
#include "TreloManager.h"

using lkdlg::ShowChoice;
using lkdlg::Translate;

namespace {

// The norm whose position asks for the height above sea level.
constexpr int kNormWithHeight = 2;

// The number at the start of a text; 0 when it starts with none (or with
// one that is no finite number).
double LeadingNumber(const CString& text) {
  const char* start = text;
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  // An end still at the start means that nothing was read. The finite check is needed because
  // strtod also accepts "nan" and "inf". "1250.5 m" gives 1250.5, "abc" gives 0.
  return end != start && std::isfinite(value) ? value : 0.0;
}

void ShowItem(CWnd& dialog, int id, bool show) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog

BEGIN_MESSAGE_MAP(CLKDlg, CDialog)
ON_BN_CLICKED(IDC_LK_REGELN_ANSEHEN, &CLKDlg::OnRegelnAnsehen)
ON_BN_CLICKED(IDC_LK_REGELN_ERZEUGEN, &CLKDlg::OnRegelnErzeugen)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CLKDlg::CLKDlg(CWnd* pParent) : CDialog(IDD_LKDLG, pParent), backup(new CLKData()) {}

// The dialog owns the backup but not the data, which belongs to the caller.
CLKDlg::~CLKDlg() { delete backup; }

void CLKDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LK_EINWGRID, einwGrid);
  DDX_Check(pDX, IDC_LK_GAMMAINF, gammaInfCheck);
  DDX_Text(pDX, IDC_LK_HOEHE, hoeheText);
  DDX_Check(pDX, IDC_LK_GAMMASUP, gammaSupCheck);
}

BOOL CLKDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_common", "LKDlg", m_hWnd);
  // The members are filled first and then pushed into the controls by UpdateData(FALSE) below; the
  // base class call above has already attached the grid through DDX_Control.
  if (data != nullptr) {
    gammaInfCheck = data->nachweisMitGammaInf ? 1 : 0;
    // The switch counts as on when the factor differs from 1 by more than 0.0001: 1.5 / 1.35,
    // about 1.1111, is on, while 1.00005 is off.
    gammaSupCheck = std::fabs(data->GInfFactor - 1.0) > 0.0001 ? 1 : 0;
    hoeheText.Format("%8.0lf", data->schneeHoehe);
  }
  UpdateData(FALSE);
  ShowItem(*this, IDC_LK_GAMMAINF, data != nullptr && data->zeigeGammaInfOption);
  if (::IsWindow(einwGrid.GetSafeHwnd())) {
    // The grid needs the data before SetupGrid, because the column visibility and the lists of the
    // rows are taken from it.
    einwGrid.data = data;
    einwGrid.SetupGrid();
    einwGrid.ExchangeData(FALSE);
  }
  if (data != nullptr && data->zeigeRegelnAnsehen) {
    ShowItem(*this, IDC_LK_REGELN_ANSEHEN, true);
    if (CWnd* button = GetDlgItem(IDC_LK_REGELN_ANSEHEN)) button->ShowWindow(SW_RESTORE);
  } else {
    ShowItem(*this, IDC_LK_REGELN_ANSEHEN, false);
  }
  ShowItem(*this, IDC_LK_REGELN_ERZEUGEN, kombiVorgegeben);
  const bool height = data != nullptr && data->lknorm == kNormWithHeight;
  ShowItem(*this, IDC_LK_HOEHE_TEXT, height);
  ShowItem(*this, IDC_LK_HOEHE, height);
  return TRUE;
}

// Needs an UpdateData(TRUE) before it, since it reads the members and not the controls. The factor
// becomes one of two values, 1.5 / 1.35 or 1, whatever it was before.
void CLKDlg::StoreOptions() {
  if (data == nullptr) return;
  data->nachweisMitGammaInf = gammaInfCheck != 0;
  data->schneeHoehe = LeadingNumber(hoeheText);
  data->GInfFactor = gammaSupCheck != 0 ? 1.5 / 1.35 : 1.0;
}

void CLKDlg::ShowCombinations() {
  // Predefined combinations are shown as they stand; otherwise they are generated anew at each
  // call, and a failure leaves kombiErzeugt as it was.
  if (!kombiVorgegeben && !data->GenerateCombinations()) return;  // the message has been shown
  // Tells OnOK that the list exists. Generating again there would replace what the user has seen
  // or edited in the list.
  kombiErzeugt = true;
  CLKResultDlg combinations;
  combinations.data = data;
  combinations.DoModal();
}

void CLKDlg::OnRegelnAnsehen() {
  // The grid needs no storing here, because its OnCellChanged has already written the rows to the
  // data.
  if (data == nullptr || !UpdateData(TRUE)) return;
  StoreOptions();
  ShowCombinations();
}

void CLKDlg::OnRegelnErzeugen() {
  if (data == nullptr || !UpdateData(TRUE)) return;
  StoreOptions();
  // Generates explicitly because ShowCombinations skips the generation for predefined
  // combinations, and the button for this handler is shown just for those.
  data->GenerateCombinations();
  ShowCombinations();
}

void CLKDlg::OnOK() {
  if (data == nullptr) {
    EndDialog(IDOK);
    return;
  }
  // Every early return below this point keeps the dialog open, so the user can correct the input.
  if (!UpdateData(TRUE)) return;
  einwGrid.ExchangeData(TRUE);
  StoreOptions();
  // The duplicate check reads the data, so it has to follow the storing of the grid.
  if (!data->CheckDuplicateEinw()) return;
  // A failed generation has shown its message; the input stays as it is.
  if (!kombiVorgegeben && !kombiErzeugt) data->GenerateCombinations();
  EndDialog(IDOK);
}

void CLKDlg::OnCancel() {
  // Restores the whole object, the generated combinations included. The constructor makes the
  // backup as a default CLKData, so without a copy taken by the opener this would overwrite the
  // position's data with defaults.
  if (data != nullptr && backup != nullptr) *data = *backup;
  EndDialog(IDCANCEL);
}

BOOL CLKDlg::OnHelpInfo(HELPINFO* pHelpInfo) {
  ShellOpenInProgramRoot("help\\Einwirkungen definieren.pdf");
  return CDialog::OnHelpInfo(pHelpInfo);
}

// ---------------------------------------------------------------------------
// The actions grid

namespace {

// Column 0 is the fixed one, so the columns count from 1 and kEinwColumns is the full column
// count, 9. Titles, weights and the column loops below depend on this order.
enum EinwColumn { kEinw = 1, kLastfaelle, kGruppe, kKategorie, kKLED, kNichtAufteilen, kAlternativ, kBeiwerte, kEinwColumns };

}  // namespace

// Entry 0 means no group, so the index of an entry equals the number of its alternative group.
// InitRow shortens the list to the number of groups the data allows.
CLKDlg::CLKEinwGrid::CLKEinwGrid() {
  altGruppen.Add(Translate("keine"));
  char text[32];
  for (int i = 1; i <= 9; ++i) {
    std::snprintf(text, sizeof text, "Alternativgruppe %d", i);
    altGruppen.Add(Translate(text));
  }
}

// Carries a choice on to the cells that depend on it: a group replaces the category list, sets the
// locks and proposes category and class; a category proposes class and splitting. ExchangeData
// also calls it while loading, with fuellt set, to get the category list that fits the row.
void CLKDlg::CLKEinwGrid::OnComboSelChanged(int nRow, int nCol, int nIndex) {
  if (nIndex < 0 || data == nullptr) return;
  if (nCol == kGruppe) {
    const int group = data->GetKalvoGroupIndex(nIndex);
    CStringArray categories;
    data->ListCategories(nIndex < gruppen.GetSize() ? gruppen[nIndex] : CString(), categories);
    for (INT_PTR i = 0; i < categories.GetSize(); ++i) categories[i] = Translate(categories[i]);
    SetComboItems(nRow, kKategorie, categories);
    // Group 0 locks the columns from category to alternative group; any other group opens them.
    for (int col = kKategorie; col <= kAlternativ; ++col) SetCellReadOnly(nRow, col, group == 0);
    int kled = 0;
    if (group == 1 || group == 2) {
      // While the grid is being filled the stored category and class follow right after this call,
      // so nothing is proposed here.
      if (fuellt) return;
      const int category = FindComboIndex(nRow, kKategorie);
      // A category still found in the new list stays; otherwise the first entry is taken.
      ShowChoice(*this, nRow, kKategorie, category < 0 ? 0 : category);
      kled = data->DefaultKLED(group, 1);
    } else {
      ShowChoice(*this, nRow, kKategorie, 0);
      kled = data->DefaultKLED(group, 0);
    }
    ShowChoice(*this, nRow, kKLED, kled);
    Refresh();
  } else if (nCol == kKategorie) {
    const int group = data->GetKalvoGroupIndex(FindComboIndex(nRow, kGruppe));
    ShowChoice(*this, nRow, kKLED, data->DefaultKLED(group, nIndex));
    SetCheck(nRow, kNichtAufteilen, data->DefaultNichtAufteilen(nIndex) ? 1 : 0);
    Refresh();
  }
}

// The factors' button is never shown.
void CLKDlg::CLKEinwGrid::OnButtonClicked(int, int) {}

void CLKDlg::CLKEinwGrid::SetupGrid() {
  // The row count is only a start; ExchangeData(FALSE) sets it to fit the actions.
  InitGrid(15, kEinwColumns, 1, 1);
  static const char* const kTitles[] = {"Einw",          "Lastfälle", "Lastgruppe",       "Lastkategorie",
                                        "KLED",          "Last nicht feldweise aufteilen", "Alternativgruppe",
                                        "Beiwerte"};
  lkdlg::SetTitles(*this, kTitles, kEinwColumns - 1);
  static const int kWeights[kEinwColumns] = {0, 5, 10, 15, 15, 15, 22, 17, 15};
  for (int col = 0; col < kEinwColumns; ++col) SetColumnWeight(col, kWeights[col]);
  if (data != nullptr) {
    SetColumnVisible(kLastfaelle, data->mitLastfallZuordnung, FALSE);
    SetColumnVisible(kKLED, data->zeigeKLED, FALSE);
    SetColumnVisible(kNichtAufteilen, data->zeigeNichtAufteilen, FALSE);
    SetColumnVisible(kKategorie, data->zeigeKategorie, FALSE);
    SetColumnVisible(kAlternativ, data->mitAlternativGruppen, FALSE);
  }
  SetColumnVisible(kBeiwerte, FALSE, FALSE);
  AdjustLayout();
}

// Gives a row its cell types and lists. The lists are members shared by the rows and are read from
// the data again for each row; the category list starts with that of the first group and is
// exchanged once the row's own group is known.
void CLKDlg::CLKEinwGrid::InitRow(int nRow) {
  if (data != nullptr) {
    const int keep = data->anzahlAlternativgruppen + 1;
    // With 3 alternative groups 4 entries stay, "keine" and three groups. The list is only ever
    // cut here, never extended.
    if (keep >= 1 && keep < altGruppen.GetSize()) altGruppen.SetSize(keep);
    data->ListLoadGroups(gruppen);
    // Without an offered group the rows get empty lists.
    kategorien.RemoveAll();
    if (gruppen.GetSize() > 0) data->ListCategories(gruppen[0], kategorien);
    data->ListKLED(kledListe);
  }
  SetCellType(nRow, kEinw, cellInt);
  SetCellType(nRow, kLastfaelle, cellText);
  const auto list = [&](int col, const CStringArray& items) {
    SetCellType(nRow, col, cellComboList);
    SetComboItems(nRow, col, items);
  };
  list(kGruppe, gruppen);
  list(kKategorie, kategorien);
  list(kKLED, kledListe);
  SetCellType(nRow, kNichtAufteilen, cellCheck);
  list(kAlternativ, altGruppen);
  SetCellType(nRow, kBeiwerte, cellButton);
  SetButtonText(nRow, kBeiwerte, Translate("ansehen"));
  SetCellReadOnly(nRow, kLastfaelle, TRUE);
  SetupMenu();
  AdjustLayout();
}

void CLKDlg::CLKEinwGrid::SetupMenu() {
  // Runs for each row that is set up, so the old entry is cleared first; otherwise the command
  // would pile up in the menu.
  ClearMenuItems();
  AddMenuItem(CCellRange(1, 0, GetRowCount(), kEinwColumns - 1), Translate("Einwirkung löschen"), kDeleteCommand);
}

int CLKDlg::CLKEinwGrid::ActionOfRow(int nRow) {
  // ExchangeData stores only rows with a number, so a row without one has no action. With the
  // numbers 3, none and 5 in rows 1 to 3, row 3 has index 1, not 2.
  if (data == nullptr || nRow < 1 || nRow >= GetRowCount() || GetCellInt(nRow, kEinw) < 1) return -1;
  int index = 0;
  for (int row = 1; row < nRow; ++row)
    if (GetCellInt(row, kEinw) > 0) ++index;
  return index < data->einwTab.GetSize() ? index : -1;
}

// Storing rebuilds the actions from the rows and drops those without a number above 0. Loading
// sizes the grid to the actions, fills the rows and ends with an empty one. A row without a number
// therefore lives in the grid only, until the next loading.
BOOL CLKDlg::CLKEinwGrid::ExchangeData(BOOL bSave) {
  if (data == nullptr) return FALSE;
  if (bSave) {
    CArray<CLKData::LK_EinwType, const CLKData::LK_EinwType&> old;
    old.Copy(data->einwTab);
    data->einwTab.RemoveAll();
    for (int row = 1; row < GetRowCount(); ++row) {
      // Fields the grid does not show stay as they were.
      CLKData::LK_EinwType einw = row - 1 < old.GetSize() ? old[row - 1] : CLKData::LK_EinwType();
      einw.einw = GetCellInt(row, kEinw);
      einw.lastfaelle = GetCellText(row, kLastfaelle);
      einw.indexGruppe = FindComboIndex(row, kGruppe);
      einw.indexKategorie = FindComboIndex(row, kKategorie);
      einw.indexKLED = FindComboIndex(row, kKLED);
      einw.einwNichtAufteilen = GetCheck(row, kNichtAufteilen) != 0;
      einw.alternativgruppe = FindComboIndex(row, kAlternativ);
      // Derived from the chosen list entry at each storing, so it follows the group; loading uses
      // it for the locks.
      einw.indexGruppeHHHH = data->GetKalvoGroupIndex(einw.indexGruppe);
      if (einw.einw > 0) data->einwTab.Add(einw);
    }
    Refresh();
    return TRUE;
  }
  // Comes before the size is read, because it works on the same actions.
  if (data->mitLastfallZuordnung) data->UpdateEinwFromLastfaelle();
  const int count = static_cast<int>(data->einwTab.GetSize());
  // The title row and the empty row add two: 2 actions make 4 rows, with row 3 empty.
  SetDataRowCount(count + 2);
  for (int i = 0; i < count; ++i) {
    const CLKData::LK_EinwType einw = data->einwTab[i];
    const int row = i + 1;
    fuellt = true;
    // Puts the category list of the row's group in place, without which the stored category index
    // below would select from another group's list.
    OnComboSelChanged(row, kGruppe, einw.indexGruppe);
    fuellt = false;
    SetCellInt(row, kEinw, einw.einw);
    SetCellText(row, kLastfaelle, einw.lastfaelle);
    ShowChoice(*this, row, kGruppe, einw.indexGruppe);
    ShowChoice(*this, row, kKategorie, einw.indexKategorie);
    ShowChoice(*this, row, kKLED, einw.indexKLED);
    SetCheck(row, kNichtAufteilen, einw.einwNichtAufteilen ? 1 : 0);
    ShowChoice(*this, row, kAlternativ, einw.alternativgruppe);
    // These locks follow OnComboSelChanged because that call sets them from the group alone and
    // knows nothing of the action's own readonly mark.
    for (int col = kEinw; col <= kGruppe; ++col) SetCellReadOnly(row, col, einw.readonly || col == kLastfaelle);
    for (int col = kKategorie; col <= kAlternativ; ++col) SetCellReadOnly(row, col, einw.readonly || einw.indexGruppeHHHH == 0);
  }
  // The row for a new action: empty, and open to input whatever stood there.
  const int last = count + 1;
  for (int col = kEinw; col < kEinwColumns; ++col) {
    if (col != kLastfaelle) SetCellReadOnly(last, col, FALSE);
    if (col == kNichtAufteilen)
      SetCheck(last, col, 0);
    else if (col != kBeiwerte)
      SetItemText(last, col, "");
  }
  Refresh();
  return TRUE;
}

// Completes an entry and stores the grid. A first entry in the last row adds a new empty row below
// it, and a new action number fetches its load cases and reloads the grid.
void CLKDlg::CLKEinwGrid::OnCellChanged(int nRow, int nCol, int) {
  if (data == nullptr) return;
  if (nCol == kEinw && GetCellInt(nRow, kEinw) == 0) {
    SetCellInt(nRow, kEinw, 1);
    Refresh();
  }
  if (nRow == GetRowCount() - 1) {
    // An alternative group alone does not count as an entry.
    const bool entry = (nCol == kEinw && GetCellInt(nRow, kEinw) != 0) ||
                       (nCol == kLastfaelle && !GetCellText(nRow, kLastfaelle).IsEmpty()) ||
                       (nCol >= kGruppe && nCol <= kKLED && FindComboIndex(nRow, nCol) >= 0) || nCol == kNichtAufteilen;
    if (entry) {
      AppendRow();
      data->einwTab.Add(CLKData::LK_EinwType());
    }
  }
  if (nCol == kEinw) {
    const int number = GetCellInt(nRow, kEinw);
    if (number != 0) {
      // Stores first, so that the typed row is among the actions and the reloading below keeps its
      // other cells. Only then does ActionOfRow give a position that matches the data.
      ExchangeData(TRUE);
      const int action = ActionOfRow(nRow);
      if (action >= 0) data->einwTab[action].lastfaelle = data->GetLastfaelleText(number);
      ExchangeData(FALSE);
    }
  }
  ExchangeData(TRUE);
}

void CLKDlg::CLKEinwGrid::OnMenuCommand(int nRow, int, UINT nID) {
  if (nID != kDeleteCommand) return;
  if (ActionOfRow(nRow) < 0) return;
  // The storing may drop rows, so the position is looked up again before the removal.
  ExchangeData(TRUE);
  const int action = ActionOfRow(nRow);
  if (action >= 0) data->einwTab.RemoveAt(action);
  ExchangeData(FALSE);
}

// ---------------------------------------------------------------------------
// The load-case grid

namespace {

enum LastfallColumn { kLastfall = 1, kLastfallEinw, kLastfallColumns };

// In mode 1 every load case is either permanent or an additive variable
// action, chosen from a list.
constexpr int kModusMitWahl = 1;

}  // namespace

void CLKDlg::CLKLastfallGrid::SetupGrid() {
  // The list first, so that the rows made below offer it.
  wahl.RemoveAll();
  wahl.Add(Translate("ständige Last"));
  wahl.Add(Translate("Verkehr additiv"));
  InitGrid(11, kLastfallColumns, 1, 1);
  static const char* const kTitles[] = {"Lastfall", "Einwirkung"};
  lkdlg::SetTitles(*this, kTitles, kLastfallColumns - 1);
  static const int kWeights[kLastfallColumns] = {0, 10, 15};
  for (int col = 0; col < kLastfallColumns; ++col) SetColumnWeight(col, kWeights[col]);
  AdjustLayout();
}

void CLKDlg::CLKLastfallGrid::OnCellChanged(int, int, int) {}

// The cell type follows the mode in force when the row is made, so data has to be set before
// SetupGrid.
void CLKDlg::CLKLastfallGrid::InitRow(int nRow) {
  SetCellType(nRow, kLastfall, cellInt);
  SetCellReadOnly(nRow, kLastfall, TRUE);
  if (data != nullptr && data->modus == kModusMitWahl) {
    SetCellType(nRow, kLastfallEinw, cellComboList);
    SetComboItems(nRow, kLastfallEinw, wahl);
  } else {
    SetCellType(nRow, kLastfallEinw, cellInt);
  }
  AdjustLayout();
}

BOOL CLKDlg::CLKLastfallGrid::ExchangeData(BOOL bSave) {
  if (data == nullptr) return FALSE;
  const bool choice = data->modus == kModusMitWahl;
  if (bSave) {
    data->lastfallTab.RemoveAll();
    for (int row = 1; row < GetRowCount(); ++row) {
      CLKData::LK_LastfallType lastfall;
      lastfall.lf = GetCellInt(row, kLastfall);
      // The list counts from 0 and the actions from 1: "ständige Last" is action 1, "Verkehr
      // additiv" action 2. No choice gives -1 + 1 = 0, which loading shows as an empty cell.
      lastfall.einw = choice ? FindComboIndex(row, kLastfallEinw) + 1 : GetCellInt(row, kLastfallEinw);
      data->lastfallTab.Add(lastfall);
    }
    return TRUE;
  }
  // Shrinks to the title row first, so the rows that follow are made anew.
  SetDataRowCount(1);
  const int count = static_cast<int>(data->lastfallTab.GetSize());
  SetDataRowCount(count + 1);
  for (int i = 0; i < count; ++i) {
    CLKData::LK_LastfallType& lastfall = data->lastfallTab[i];
    // Showing also renumbers the data: the load cases are counted from 1 in their order.
    lastfall.lf = i + 1;
    SetCellInt(i + 1, kLastfall, lastfall.lf);
    if (choice)
      ShowChoice(*this, i + 1, kLastfallEinw, lastfall.einw - 1);
    else
      SetCellInt(i + 1, kLastfallEinw, lastfall.einw);
  }
  Refresh();
  return TRUE;
}

void CLKDlg::CLKLastfallGrid::SetNumOfLastfaelle(int n) {
  if (data == nullptr || n < 0 || n > kMaxLastfaelle) return;
  // Typed values stand only in the grid until now, as OnCellChanged does nothing; without this
  // step the loading at the end would overwrite them.
  ExchangeData(TRUE);
  SetDataRowCount(n + 1);
  const int old = static_cast<int>(data->lastfallTab.GetSize());
  data->lastfallTab.SetSize(n);
  for (int i = 0; i < n; ++i) {
    // Added load cases start without an action.
    if (i >= old) data->lastfallTab[i].einw = 0;
    data->lastfallTab[i].lf = i + 1;
  }
  ExchangeData(FALSE);
}

void CLKDlg::CLKLastfallGrid::OnEndEditCell(int nRow, int nCol, CString str) {
  if (nCol == kLastfallEinw && GetCellType(nRow, nCol) == cellInt) {
    long long number = 0;
    CString trimmed = str;
    trimmed.Trim();
    const bool valid =
        trimmed.IsEmpty() || (ScanInteger(trimmed, "%d", number) && number >= 0 && number <= CLKData::kMaxEinw);
    // Handing the present text to the base class ends the edit in the usual way with the value
    // unchanged. An empty text is let through.
    if (!valid) str = GetItemText(nRow, nCol);
  }
  CZUXGridCtrl::OnEndEditCell(nRow, nCol, str);
}
