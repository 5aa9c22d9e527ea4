/*
 * Edits a position's output switches, text parts in one grid and graphics in another, with a combo
 * that fills both from a preset. The grids and the combo work on m_Work, a copy made in
 * OnInitDialog, and OnOK assigns it back as a whole. Two tables pair a title with a pointer to a
 * field, and the grids label, show and store their rows from them. Ticks stay in the grid controls
 * until OnOK collects them, while a click already turns the combo to "benutzerdef.".
 */
#include "KesuSteuAusgabesteuerungDlg.h"

#include "TreloManager.h"

BEGIN_MESSAGE_MAP(CKesuSteuAusgabesteuerungDlg, CDlgBaseKesu)
ON_CBN_SELCHANGE(CKesuSteuAusgabesteuerungDlg::IDC_PRESET, &CKesuSteuAusgabesteuerungDlg::OnSelchangePreset)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_kesu";
constexpr const char* kContext = "KesuSteuAusg";

CString Translate(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, kContext, text)); }

using A = CKesuData::CAusgValues;

// The text grid's rows 1 to 12.
constexpr CKesuOutputSwitch kTextSwitches[] = {
    {"System und Belastung", &A::systemundbelastung},
    {"Expositionsprotokoll", &A::exposition},
    {"char. Schnittgrößen (Bodenmechanik)", &A::schnittgroessen_boden},
    {"Bodenmechanische Nachweise", &A::bodenmechanischenachweise},
    {"char. Schnittgrößen (Wandbemessung)", &A::schnittgroessen_wand},
    {"Wandbemessung", &A::wandbemessung},
    {"mit Rissenachweis Wand", &A::rissewand},
    {"Fundamentbemessung", &A::fundamentbemessung},
    {"mit Rissenachweis Fundament", &A::rissefund},
    {"alle Lastfallkombinationen", &A::alle_lastfaelle},
    {"relevante Lastfallkombinationen", &A::relevante_lastfaelle},
    {"Gleitnachweise für Wandschnitte", &A::gleiten_wand},
};

// The graphics grid's rows 1 to 6.
constexpr CKesuOutputSwitch kGraphicsSwitches[] = {
    {"System", &A::listing_system},
    {"Erddruck (Bodenmechanik)", &A::listing_erddruck_boden},
    {"Erddruck (Wandbemessung)", &A::listing_erddruck_wand},
    {"Erdwiderstand", &A::listing_erdwiderstand},
    {"Wasserdruck", &A::listing_wasserdruck},
    {"Sohldruck", &A::listing_bodenpressung},
};

// The switches of "minimal", "optimal" and "maximal", field by field.
struct CPresetRow {
  // Pointers to members let FixedPreset fill a CAusgValues in one loop. A switch without a row
  // here keeps the value CAusgValues starts with.
  BOOL A::*field;
  BOOL values[3];
};
// The vorgabe row makes a preset carry its own number: FixedPreset(2) reads values[1] of each row,
// so relevante_lastfaelle becomes 1, alle_lastfaelle 0 and vorgabe 2. ApplyPreset needs this,
// since it overwrites the whole of m_Work.ausg.
constexpr CPresetRow kPresets[] = {
    {&A::systemundbelastung, {0, 1, 1}},     {&A::exposition, {0, 0, 1}},
    {&A::schnittgroessen_boden, {0, 0, 1}},  {&A::bodenmechanischenachweise, {1, 1, 1}},
    {&A::gleiten_wand, {0, 0, 0}},           {&A::schnittgroessen_wand, {0, 0, 1}},
    {&A::wandbemessung, {1, 1, 1}},          {&A::rissewand, {0, 0, 1}},
    {&A::fundamentbemessung, {1, 1, 1}},     {&A::rissefund, {0, 0, 1}},
    {&A::alle_lastfaelle, {0, 0, 1}},        {&A::relevante_lastfaelle, {0, 1, 1}},
    {&A::listing_system, {1, 1, 1}},         {&A::listing_erddruck_boden, {0, 0, 1}},
    {&A::listing_erddruck_wand, {0, 0, 1}},  {&A::listing_erdwiderstand, {0, 0, 1}},
    {&A::listing_wasserdruck, {0, 0, 1}},    {&A::listing_bodenpressung, {0, 0, 1}},
    {&A::vorgabe, {1, 2, 3}},
};

// The position of a name is at once the combo index, the value of vorgabe and the index into
// m_Presets, so the order must match kPresets.
constexpr const char* kPresetNames[] = {"benutzerdef.", "minimal", "optimal", "maximal"};

// Text-grid rows that only some variants show: the exposure protocol, the
// wall design and both crack proofs belong to the designed cantilever wall
// G1, the sliding joints of the wall to the gravity wall G2.
bool IsTextRowShown(int row, const CKesuData* data) {
  // Without data both flags are false, and the rows of G1 show.
  const bool g2 = data != nullptr && data->IsVariant("G2");
  const bool g3 = data != nullptr && data->IsVariant("G3");
  // The numbers are grid rows, one above the index in kTextSwitches: row 12 is gleiten_wand at
  // index 11. A switch inserted in the table shifts them.
  switch (row) {
    case 2:
    case 6:
    case 7:
    case 9: return !g2 && !g3;
    case 12: return g2;
    default: return true;
  }
}

}  // namespace

// ---- the grids ------------------------------------------------------------------

const CKesuOutputSwitch* CKesuSteuAusgabesteuerungGrid01::Switches(int& count) const {
  count = static_cast<int>(std::size(kTextSwitches));
  return kTextSwitches;
}

const CKesuOutputSwitch* CKesuSteuAusgabesteuerungGrid02::Switches(int& count) const {
  count = static_cast<int>(std::size(kGraphicsSwitches));
  return kGraphicsSwitches;
}

void CKesuSteuAusgabesteuerungGrid01::SetupGrid() {
  int count = 0;
  Switches(count);
  // Row 0 carries the title, so 12 text switches make 13 rows.
  InitGrid(count + 1, 2, 1, 0);
  SetCenteredText(0, 0, Translate(Title()));
  SetColumnWeight(0, 60);
  SetColumnWeight(1, 20);
  AdjustLayout();
}

void CKesuSteuAusgabesteuerungGrid01::InitRow(int nRow) {
  int count = 0;
  const CKesuOutputSwitch* switches = Switches(count);
  // Row 0 has no switch, and the check keeps nRow - 1 inside the table.
  if (nRow < 1 || nRow > count) return;
  SetCellText(nRow, 0, Translate(switches[nRow - 1].title));
  SetCellReadOnly(nRow, 0, TRUE);
  SetCellTypeFormat(nRow, 1, cellCheck, "");
  // Only the text grid has rows of one variant.
  if (switches == kTextSwitches) SetRowVisible(nRow, IsTextRowShown(nRow, m_pData) ? TRUE : FALSE);
}

// Hidden rows take part too, so a switch that the variant does not show keeps its value through
// loading and saving.
void CKesuSteuAusgabesteuerungGrid01::ExchangeData(BOOL bSave) {
  if (m_pData == nullptr) return;
  int count = 0;
  const CKesuOutputSwitch* switches = Switches(count);
  // The second bound covers a grid that has fewer rows than the table.
  for (int row = 1; row <= count && row < GetRowCount(); ++row) {
    BOOL& value = m_pData->ausg.*(switches[row - 1].field);
    if (bSave)
      value = GetCheck(row, 1) ? TRUE : FALSE;
    else
      SetCheck(row, 1, value ? TRUE : FALSE);
  }
  Refresh();
}

void CKesuSteuAusgabesteuerungGrid01::OnCheckClicked(int, int) {
  if (m_pData == nullptr) return;
  // A tick set by hand departs from the preset, so the number drops to 0; UpdateData(FALSE) then
  // shows it in the combo through DDX_CBIndex.
  m_pData->ausg.vorgabe = 0;
  if (m_pOwner != nullptr) m_pOwner->UpdateData(FALSE);
}

// ---- the dialog --------------------------------------------------------------------

CKesuSteuAusgabesteuerungDlg::CKesuSteuAusgabesteuerungDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuSteuAusgabesteuerungDlg::~CKesuSteuAusgabesteuerungDlg() = default;

CKesuData::CAusgValues CKesuSteuAusgabesteuerungDlg::FixedPreset(int index) {
  CKesuData::CAusgValues values;
  // Other numbers would index outside values[0] to values[2]; they give a default CAusgValues.
  if (index < 1 || index > 3) return values;
  for (const CPresetRow& row : kPresets) values.*(row.field) = row.values[index - 1];
  return values;
}

void CKesuSteuAusgabesteuerungDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TEXT_GRID, m_TextGrid);
  DDX_Control(pDX, IDC_GRAPHICS_GRID, m_GraphicsGrid);
  DDX_CBIndex(pDX, IDC_PRESET, m_Work.ausg.vorgabe);
}

BOOL CKesuSteuAusgabesteuerungDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, kContext, m_hWnd);
  // Copied before the grids are bound to its address and before its vorgabe picks the preset
  // below.
  if (m_pData != nullptr) m_Work = *m_pData;
  BindGrid(&m_TextGrid, &m_Work);
  BindGrid(&m_GraphicsGrid, &m_Work);
  LinkGrids(2, static_cast<CZUXGridCtrl*>(&m_TextGrid), static_cast<CZUXGridCtrl*>(&m_GraphicsGrid));
  if (CWnd* combo = GetDlgItem(IDC_PRESET)) {
    combo->SendMessage(CB_RESETCONTENT, 0, 0);
    for (const char* name : kPresetNames) {
      const CString shown = Translate(name);
      combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.GetString()));
    }
  }
  // Slot 0 is the selection last remembered as the user's own, which can differ from the current
  // ausg.
  m_Presets[0] = m_pData != nullptr ? m_pData->user : CKesuData::CAusgValues();
  for (int index = 1; index <= 3; ++index) m_Presets[index] = FixedPreset(index);
  // FALSE keeps the stored sketch flags, since opening the dialog is no choice. The call also
  // fills the grids and restores the combo's selection, which CB_RESETCONTENT cleared.
  ApplyPreset(m_Work.ausg.vorgabe, FALSE);
  m_TextGrid.m_pOwner = this;
  m_GraphicsGrid.m_pOwner = this;
  return FALSE;
}

void CKesuSteuAusgabesteuerungDlg::ApplyPreset(int index, BOOL bChosen) {
  m_Work.ausg = m_Presets[0];
  // An index outside 1 to 3, such as the -1 of a combo without a selection, leaves the user's own
  // switches from slot 0.
  if (index >= 1 && index <= 3) m_Work.ausg = m_Presets[index];
  if (bChosen) {
    // "minimal" exports no sketches, "optimal" and "maximal" both.
    if (index == 1) m_Work.steu.skizze2d = m_Work.steu.skizze3d = FALSE;
    if (index == 2 || index == 3) m_Work.steu.skizze2d = m_Work.steu.skizze3d = TRUE;
  }
  if (CWnd* combo = GetDlgItem(IDC_PRESET)) combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  m_TextGrid.ExchangeData(FALSE);
  m_GraphicsGrid.ExchangeData(FALSE);
}

void CKesuSteuAusgabesteuerungDlg::OnSelchangePreset() {
  CWnd* combo = GetDlgItem(IDC_PRESET);
  if (combo == nullptr) return;
  ApplyPreset(static_cast<int>(combo->SendMessage(CB_GETCURSEL, 0, 0)), TRUE);
}

void CKesuSteuAusgabesteuerungDlg::OnOK() {
  // This stores the combo's vorgabe, which decides below whether the ticks become the user's own
  // selection.
  UpdateData(TRUE);
  m_TextGrid.ExchangeData(TRUE);
  m_GraphicsGrid.ExchangeData(TRUE);
  // The user's own selection is remembered for the next "benutzerdef.".
  if (m_Work.ausg.vorgabe == 0) m_Work.user = m_Work.ausg;
  // The whole position is replaced, so the sketch flags and the remembered selection go along with
  // the output switches.
  if (m_pData != nullptr) *m_pData = m_Work;
  EndDialog(IDOK);
}
