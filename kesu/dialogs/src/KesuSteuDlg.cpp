/*
 * Runs the page on which a position's design code, country, kind of calculation, design situation
 * and earth-pressure assumptions are chosen, writing straight into *m_pData. ExchangeData carries
 * the values both ways and splits UpdateData into parts, selected by m_Part, so that one
 * unreadable number does not hold up the rest. The handlers of the page's own controls store the
 * page first and then update what follows from it, such as picture, materials, load combinations,
 * sketches or enabled controls. UpdateControlStates prepares the page for a position and must load
 * the controls before it calls handlers that store them.
 */
#include "KesuSteuDlg.h"

#include <cmath>
#include <cstdlib>

#include "DlgAllg.h"
#include "KesuData.h"
#include "KesuExpoDlg.h"
#include "KesuGebrDlg.h"
#include "KesuSteuAusgabesteuerungDlg.h"
#include "NormNames.h"
#include "TreloManager.h"

IMPLEMENT_DYNAMIC(CKesuSteuDlg, CDlgBaseKesu)

BEGIN_MESSAGE_MAP(CKesuSteuDlg, CDlgBaseKesu)
ON_BN_CLICKED(CKesuSteuDlg::IDC_NORM_EN, &CKesuSteuDlg::OnDesignCode)
ON_BN_CLICKED(CKesuSteuDlg::IDC_NORM_DIN, &CKesuSteuDlg::OnDesignCode)
ON_BN_CLICKED(CKesuSteuDlg::IDC_NORM_SIA, &CKesuSteuDlg::OnDesignCode)
ON_BN_CLICKED(CKesuSteuDlg::IDC_NORM_NA, &CKesuSteuDlg::OnDesignCode)
ON_CBN_SELCHANGE(CKesuSteuDlg::IDC_COUNTRY, &CKesuSteuDlg::OnCountryChanged)
ON_BN_CLICKED(CKesuSteuDlg::IDC_BERART_BOTH, &CKesuSteuDlg::OnKindOfCalculation)
ON_BN_CLICKED(CKesuSteuDlg::IDC_BERART_VALLEY, &CKesuSteuDlg::OnKindOfCalculation)
ON_BN_CLICKED(CKesuSteuDlg::IDC_BERART_HILL, &CKesuSteuDlg::OnKindOfCalculation)
ON_BN_CLICKED(CKesuSteuDlg::IDC_BERART_GRAVITY, &CKesuSteuDlg::OnKindOfCalculation)
ON_BN_CLICKED(CKesuSteuDlg::IDC_BERART_CHECK, &CKesuSteuDlg::OnKindOfCalculation)
ON_BN_CLICKED(CKesuSteuDlg::IDC_BERART_GABION, &CKesuSteuDlg::OnKindOfCalculation)
ON_BN_CLICKED(CKesuSteuDlg::IDC_LASTFALL1, &CKesuSteuDlg::OnDesignSituation)
ON_BN_CLICKED(CKesuSteuDlg::IDC_LASTFALL2, &CKesuSteuDlg::OnDesignSituation)
ON_CBN_SELCHANGE(CKesuSteuDlg::IDC_NWSTAND, &CKesuSteuDlg::OnStabilityCombo)
ON_CBN_SELCHANGE(CKesuSteuDlg::IDC_NWWAND, &CKesuSteuDlg::OnWallCombo)
ON_BN_CLICKED(CKesuSteuDlg::IDC_AUSGABE, &CKesuSteuDlg::OnAusgabe)
ON_BN_CLICKED(CKesuSteuDlg::IDC_ALLGEMEINES, &CKesuSteuDlg::OnAllgemeines)
ON_BN_CLICKED(CKesuSteuDlg::IDC_EXPOSITION, &CKesuSteuDlg::OnExposition)
ON_BN_CLICKED(CKesuSteuDlg::IDC_RISSE, &CKesuSteuDlg::OnRisse)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_kesu";
constexpr const char* kContext = "KesuSteu";

// The earth-pressure assumptions of both combos, by stored index.
constexpr const char* kEarthPressures[] = {"aktiver Erddruck", "erhöhten aktiver Erddruck", "Erdruhedruck",
                                           "zwischen aktivem und Erdruhedruck"};
// The index of "Erdruhedruck" in kEarthPressures. Reordering that table would break this constant,
// TakesIncrease and the stored nwstand and nwwand.
constexpr int kAtRestPressure = 2;

CString Translate(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, kContext, text)); }

// An increase applies to the increased active pressure (1) and to the one
// between active and at-rest pressure (3).
bool TakesIncrease(int earthPressure) { return earthPressure == 1 || earthPressure == 3; }

// The text of an edit as a number the way the dialog exchange reads it: a
// decimal point or a single decimal comma, nothing after the number, and a
// finite value.
bool IsNumberText(CWnd* edit) {
  // A missing edit holds no bad text, so it does not stop the caller's exchange.
  if (edit == nullptr) return true;
  CString text;
  edit->GetWindowText(text);
  text.Trim();
  if (text.IsEmpty()) return false;
  // "1,5" becomes "1.5". "1,2,3" and "1.000,5" stay as they are, and strtod then stops at a comma,
  // so both are refused.
  if (text.Find('.') < 0 && text.Find(',') == text.ReverseFind(',')) text.Replace(',', '.');
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // The terminator check refuses trailing text such as "3 m"; isfinite refuses "nan", "inf" and an
  // overflowing "1e999".
  return end != nullptr && *end == '\0' && std::isfinite(value);
}

}  // namespace

CKesuSteuDlg::CKesuSteuDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuSteuDlg::~CKesuSteuDlg() {
  // The page owns the bitmaps it loaded; the picture controls only display them.
  for (HBITMAP image : m_Bitmaps) ::DeleteObject(image);
}

BOOL CKesuSteuDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, kContext, m_hWnd);
  // The pictures of the design codes, by control.
  const std::pair<int, int> pictures[] = {{IDC_PICTURE_DIN, 544},  {IDC_PICTURE_EN, 547},   {IDC_PICTURE_SIA, 543},
                                          {IDC_PICTURE_NA_DE, 545}, {IDC_PICTURE_NA_F, 546}, {IDC_PICTURE_NA_OTHER, 544}};
  for (const auto& [id, bitmap] : pictures) {
    CWnd* picture = GetDlgItem(id);
    HBITMAP image = ::LoadBitmapA(nullptr, MAKEINTRESOURCE(bitmap));
    if (picture == nullptr || image == nullptr) continue;
    m_Bitmaps.push_back(image);
    picture->SendMessage(STM_SETIMAGE, 0 /* a bitmap */, reinterpret_cast<LPARAM>(image));
  }
  // Both combos get the same texts in the same order, because their selected index is what nwstand
  // and nwwand store.
  for (int id : {IDC_NWSTAND, IDC_NWWAND}) {
    CWnd* combo = GetDlgItem(id);
    if (combo == nullptr) continue;
    combo->SendMessage(CB_RESETCONTENT, 0, 0);
    for (const char* text : kEarthPressures) {
      const CString shown = Translate(text);
      combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.GetString()));
    }
  }
  // The page shows the data's values from the start, so that a page switch
  // before the first position stores numbers, not empty edits.
  ExchangeData(FALSE);
  return FALSE;
}

void CKesuSteuDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  // The base class's OnInitDialog already runs an exchange, possibly before the page has a
  // position.
  if (m_pData == nullptr) return;
  CKesuData& data = *m_pData;
  switch (m_Part) {
    case Part::Controls:
      // DDX_Radio numbers the buttons of a group from the one named here: 0 is EN, 1 DIN, 2 SIA
      // and 3 NA. PictureFor and the norm mappings in ExchangeData use the same numbers.
      DDX_Radio(pDX, IDC_NORM_EN, m_nDesignCode);
      DDX_Radio(pDX, IDC_BERART_BOTH, data.berart);
      DDX_Radio(pDX, IDC_LASTFALL1, data.lastfall);
      DDX_CBIndex(pDX, IDC_NWSTAND, data.nwstand);
      DDX_CBIndex(pDX, IDC_NWWAND, data.nwwand);
      DDX_Check(pDX, IDC_KUMLAG, data.kumlag);
      DDX_CBIndex(pDX, IDC_COUNTRY, m_Countries.m_current);
      break;
    case Part::StabilityIncrease:
      DDX_Text(pDX, IDC_ERHSTAND, data.erhstand);
      break;
    case Part::WallIncrease:
      DDX_Text(pDX, IDC_ERHWAND, data.erhwand);
      break;
  }
}

BOOL CKesuSteuDlg::Exchange(Part part, BOOL bSave) {
  m_Part = part;
  const BOOL ok = UpdateData(bSave);
  // Back to the default, so that a plain UpdateData call elsewhere moves the controls and not an
  // increase.
  m_Part = Part::Controls;
  return ok;
}

BOOL CKesuSteuDlg::ExchangeData(BOOL bSave) {
  // Nothing to exchange counts as success, so the page can be called before it has a window or a
  // position.
  if (m_pData == nullptr || !::IsWindow(m_hWnd)) return TRUE;
  CKesuData& data = *m_pData;
  BOOL ok = TRUE;
  if (bSave) {
    ok = Exchange(Part::Controls, TRUE);
    // A stored country that the list lacks selects nothing; it stays as it
    // is instead of becoming "none".
    if (m_Countries.m_current >= 0) m_Countries.WriteBack();
    // DDX_Radio gives -1 when no button is set; this falls back to EN and keeps the index inside
    // the norm tables.
    if (m_nDesignCode < 0 || m_nDesignCode > 3) m_nDesignCode = 0;
    data.m_nLKNorm = kLoadNorms[m_nDesignCode];
    data.m_nNorm = kNorms[m_nDesignCode];
    // Each increase on its own: a bad text in one keeps that field, shows
    // the message once and loses nothing else.
    const BOOL stability = Exchange(Part::StabilityIncrease, TRUE);
    // After a good stability text the wall exchange always runs and may show its own message.
    // After a bad one it runs only if the wall text is a number, so two bad texts give one
    // message. Exchange stands left of && so that an earlier failure does not skip it.
    if (stability || IsNumberText(GetDlgItem(IDC_ERHWAND))) ok = Exchange(Part::WallIncrease, TRUE) && ok;
    ok = ok && stability;
    // The document keeps both copies of these two.
    data.steu.berart = data.berart;
    data.steu.lastfall = data.lastfall;
    // Runs once the norms, the kind of calculation and the design situation are stored.
    data.PrepareLoadCombinations();
  } else {
    m_Countries.ReadTargets();
    if (m_Countries.m_current >= 0) m_Countries.WriteBack();
    // The load-combination norm first, then the norm, which decides.
    const int loadNorm = data.m_nLKNorm;
    // This and the mapping of m_nNorm below turn stored norms back into button numbers; unknown
    // values select EN.
    m_nDesignCode = loadNorm == 0 ? 1 : loadNorm == 2 ? 2 : loadNorm == 3 ? 3 : 0;
    ok = Exchange(Part::Controls, FALSE);
    const int norm = data.m_nNorm;
    // With m_nLKNorm 0 and m_nNorm 30, the first pass selects button 1 and this one button 3, so
    // the page ends on NA.
    m_nDesignCode = norm == 1 ? 1 : norm == 12 ? 2 : norm == 30 ? 3 : 0;
    ok = Exchange(Part::Controls, FALSE) && ok;
    ok = Exchange(Part::StabilityIncrease, FALSE) && ok;
    ok = Exchange(Part::WallIncrease, FALSE) && ok;
  }
  // Norm 30 is the NA button, the one code for which PictureFor looks at the country. The state is
  // set after loading and after storing.
  EnableControl(IDC_COUNTRY, data.m_nNorm == 30);
  return ok;
}

void CKesuSteuDlg::UpdateControlStates() {
  if (m_pData == nullptr || !::IsWindow(m_hWnd)) return;
  CKesuData& data = *m_pData;
  const bool g2 = data.IsVariant("G2");
  const bool g3 = data.IsVariant("G3");
  // A variant that is neither G2 nor G3 gets the controls of G1.
  const bool g1 = !g2 && !g3;
  for (int id : {IDC_BERART_FRAME, IDC_BERART_BOTH, IDC_BERART_VALLEY, IDC_BERART_HILL, IDC_BERART_CHECK})
    ShowControl(id, g1);
  ShowControl(IDC_BERART_FRAME_SMALL, !g1);
  ShowControl(IDC_BERART_GRAVITY, g2);
  ShowControl(IDC_BERART_GABION, g3);
  for (int id : {IDC_DURABILITY_FRAME, IDC_EXPOSITION, IDC_RISSE}) ShowControl(id, g1);
  for (int id : {IDC_NWWAND_LABEL, IDC_NWWAND, IDC_ERHWAND_LABEL, IDC_ERHWAND, IDC_KUMLAG}) ShowControl(id, !g2);

  m_Countries.RemoveAll();
  // The list holds code 0 alone. A position with country 1 or 2 finds no entry, and ExchangeData
  // then leaves its code untouched.
  m_Countries.Add(0, Translate("Deutschland"));
  // Set again on each call, because the page may meanwhile have been given another position.
  m_Countries.m_pIdTarget = &data.m_nLaenderCode;
  m_Countries.FillComboBox(GetDlgItem(IDC_COUNTRY), -1);

  // Must come before the combo handlers below: they begin by storing the page, and controls still
  // showing earlier values would overwrite the position. It also sets m_nDesignCode, which
  // ShowPicture reads.
  ExchangeData(FALSE);
  // Loading shows the position as it is: the design-code handler's
  // replacement of the materials belongs to a code the user chose, so a
  // class the catalogue lacks stays for the check before calculating.
  ShowPicture();
  data.ClearInputFingerprint();
  data.PrepareLoadCombinations();
  // Called here for the enabled states they set, which depend on the nwstand and nwwand just
  // loaded.
  OnStabilityCombo();
  OnWallCombo();
  ExchangeData(TRUE);
  data.RefreshSketches(0);
}

int CKesuSteuDlg::PictureFor(int designCode, int country) {
  switch (designCode) {
    case 1: return IDC_PICTURE_DIN;
    case 2: return IDC_PICTURE_SIA;
    // Country 1 has its own picture, 2 shares the one for other countries, and the remaining codes
    // get the German one.
    case 3: return country == 1 ? IDC_PICTURE_NA_F : country == 2 ? IDC_PICTURE_NA_OTHER : IDC_PICTURE_NA_DE;
    default: return IDC_PICTURE_EN;
  }
}

void CKesuSteuDlg::ShowPicture() {
  const int shown = PictureFor(m_nDesignCode, m_pData != nullptr ? m_pData->m_nLaenderCode : 0);
  // The loop needs the picture ids to be consecutive, with IDC_PICTURE_DIN first and
  // IDC_PICTURE_NA_OTHER last.
  for (int id = IDC_PICTURE_DIN; id <= IDC_PICTURE_NA_OTHER; ++id) ShowControl(id, id == shown);
}

void CKesuSteuDlg::ShowControl(int nID, bool bShow) {
  if (CWnd* control = GetDlgItem(nID)) control->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CKesuSteuDlg::EnableControl(int nID, bool bEnable) {
  if (CWnd* control = GetDlgItem(nID)) control->EnableWindow(bEnable ? TRUE : FALSE);
}

void CKesuSteuDlg::OnDesignCode() {
  if (m_pData == nullptr) return;
  // Remembered before ExchangeData overwrites both, for the comparison below.
  const int norm = m_pData->m_nNorm;
  const int country = m_pData->m_nLaenderCode;
  ExchangeData(TRUE);
  ShowPicture();
  m_pData->ClearInputFingerprint();
  // The materials must exist under a new code; a click on the code already
  // chosen replaces nothing.
  if (m_pData->m_nNorm != norm || m_pData->m_nLaenderCode != country) ReplaceMissingMaterials();
  // Repeated although ExchangeData has done it, since the materials may have changed since then.
  m_pData->PrepareLoadCombinations();
}

void CKesuSteuDlg::ReplaceMissingMaterials() {
  CKesuData::CMateValues& mate = m_pData->mate;
  // A real copy, while mate is a reference into the position and changes with CheckMaterialNames.
  // The table below refers to both, so its "now" side shows the names after the check.
  const CKesuData::CMateValues before = mate;
  m_pData->CheckMaterialNames();
  const struct {
    LPCSTR what;
    const CString& was;
    const CString& now;
  } materials[] = {
      {"Beton des Fundaments", before.beton_fund_spez, mate.beton_fund_spez},
      {"Beton der Wand", before.beton_wand_spez, mate.beton_wand_spez},
      {"Betonstahl des Fundaments", before.stahl_fund_spez, mate.stahl_fund_spez},
      {"Betonstahl der Wand", before.stahl_wand_spez, mate.stahl_wand_spez},
  };
  CString replaced;
  for (const auto& material : materials) {
    if (material.was == material.now) continue;
    // Adds one line per replaced material, in the form: Beton der Wand "old" durch "new".
    replaced += "\n" + Translate(material.what) + " \"" + material.was + "\" " + Translate("durch") + " \"" +
                material.now + "\"";
  }
  if (replaced.IsEmpty()) return;
  // The user hears which class went, so that none is lost unseen.
  CString message;
  // The replaced names are appended after Format, so a percent sign in a name is not read as a
  // format specifier.
  message.Format(Translate("Der Materialkatalog (%s) enthält nicht alle Materialien der Position; ersetzt wurden:"),
                 GetNormName(m_pData->m_nNorm, false).GetString());
  AfxMessageBox(message + replaced, MB_OK | MB_ICONINFORMATION);
}

// A country matters like a code: it can change the picture and the materials that exist.
void CKesuSteuDlg::OnCountryChanged() { OnDesignCode(); }

void CKesuSteuDlg::OnKindOfCalculation() {
  if (m_pData == nullptr) return;
  ExchangeData(TRUE);
  // The sketches are redrawn after storing, so that they can follow the new kind of calculation.
  m_pData->RefreshSketches(0);
}

void CKesuSteuDlg::OnDesignSituation() {
  if (m_pData == nullptr) return;
  ExchangeData(TRUE);
  m_pData->PrepareLoadCombinations();
}

void CKesuSteuDlg::OnStabilityCombo() {
  if (m_pData == nullptr) return;
  ExchangeData(TRUE);
  // Values 1 and 3 enable the edit, 0 and 2 disable it. A disabled edit is still exchanged, so its
  // number is kept.
  const bool increase = TakesIncrease(m_pData->nwstand);
  EnableControl(IDC_ERHSTAND, increase);
  EnableControl(IDC_ERHSTAND_LABEL, increase);
}

void CKesuSteuDlg::OnWallCombo() {
  if (m_pData == nullptr) return;
  ExchangeData(TRUE);
  // Only the cantilever wall G1 and the gabion wall G3 design a wall.
  const bool designed = m_pData->IsVariant("G1") || m_pData->IsVariant("G3");
  // For G1 or G3, nwwand 0 leaves the increase disabled and the check box enabled, 1 and 3 enable
  // both, and 2 disables both. For G2 both are disabled.
  const bool increase = designed && TakesIncrease(m_pData->nwwand);
  EnableControl(IDC_ERHWAND, increase);
  EnableControl(IDC_ERHWAND_LABEL, increase);
  EnableControl(IDC_KUMLAG, designed && m_pData->nwwand != kAtRestPressure);
}

void CKesuSteuDlg::OnAusgabe() {
  if (m_pData == nullptr) return;
  CKesuSteuAusgabesteuerungDlg dlg(this);
  dlg.SetData(m_pData);
  dlg.DoModal();
  // Runs after Cancel too, as the result of DoModal is not looked at. After OK the position has
  // been overwritten in place, so m_pData still points to it.
  m_pData->PrepareLoadCombinations();
  m_pData->RefreshSketches(0);
}

void CKesuSteuDlg::OnAllgemeines() {
  if (m_pData == nullptr) return;
  CDlgAllg dlg(this);
  // The dialog gets the position itself, not a copy; nothing is prepared or redrawn here
  // afterwards.
  dlg.m_pData = m_pData;
  dlg.DoModal();
}

void CKesuSteuDlg::OnExposition() {
  if (m_pData == nullptr) return;
  // Reached from a button that UpdateControlStates shows for G1 and hides for G2 and G3, as is the
  // one for OnRisse.
  CKesuExpoDlg dlg(this);
  dlg.m_pData = m_pData;
  dlg.DoModal();
}

void CKesuSteuDlg::OnRisse() {
  if (m_pData == nullptr) return;
  CKesuGebrDlg dlg;
  dlg.m_pData = m_pData;
  dlg.DoModal();
}
