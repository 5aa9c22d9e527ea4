// Exposure classes: choice texts, headings, document form and rules.
#include "ExpoKlassen.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "ExpoRules.h"
#include "MateHandler.h"
#include "RtfWriter.h"
#include "TreloManager.h"
#include "VAVIR.h"
#include "ZODEDUR.h"

namespace {

// Class groups in record order.
enum Group { kX0, kXC, kXD, kXS, kXF, kXA, kXM, kGroupCount };

// The position of a text is the index that the record stores and that the strength tables of the
// rules are read with, so entries must not be reordered. Entry 0 has to stay "irrelevant", because
// 0 is tested as "nothing chosen".
const char* const kX0Texts[] = {"X0 - irrelevant", "X0 - Kein Korrosions- oder Angriffsrisiko"};
const char* const kXCTexts[] = {"XC  - irrelevant", "XC1 - Trocken oder ständig nass", "XC2 - Nass, selten trocken",
                                "XC3 - Mäßige Feuchte", "XC4 - Wechselnd nass und trocken"};
const char* const kXDTexts[] = {"XD  - irrelevant", "XD1 - Mäßige Feuchte", "XD2 - Nass, selten trocken",
                                "XD3 - Wechselnd nass und trocken"};
const char* const kXSTexts[] = {"XS  - irrelevant", "XS1 - Salzhaltige Luft", "XS2 - Unter Wasser",
                                "XS3 - Tidebereiche etc."};
const char* const kXFTexts[] = {"XF  - irrelevant", "XF1 - Mäßige Wassersättigung ohne Taumittel",
                                "XF2 - Mäßige Wassersättigung mit Taumittel oder Meerwasser",
                                "XF3 - Hohe Wassersättigung ohne Taumittel",
                                "XF4 - Hohe Wassersättigung mit Taumittel oder Meerwasser"};
const char* const kXATexts[] = {"XA  - irrelevant", "XA1 - Chemisch schwach angreifende Umgebung",
                                "XA2 - Chemisch mäßig angreifende Umgebung und Meeresbauwerke",
                                "XA3 - Chemisch stark angreifende Umgebung"};
const char* const kXMTexts[] = {"XM  - irrelevant", "XM1 - Mäßige Verschleißbeanspruchung",
                                "XM2 - Schwere Verschleißbeanspruchung", "XM3 - Extreme Verschleißbeanspruchung"};
// W has no row in the strength tables and is not passed to the rules; its index serves only the
// texts, the report and the document.
const char* const kWTexts[] = {
    "W  - irrelevant",
    "W0 - Beton, der nach normaler Nachbehandlung nicht längere Zeit feucht und nach dem Austrocknen während der "
    "Nutzung weitgehend trocken bleibt.",
    "WF - Beton, der während der Nutzung häufig oder längere Zeit feucht ist.",
    "WA - Beton, der zusätzlich zu der Beanspruchung nach Klasse WF häufiger oder langzeitiger Alkalizufuhr von "
    "außen ausgesetzt ist.",
    "WS - Beton, der hoher dynamischer Beanspruchung und direktem Alkalieintrag ausgesetzt ist."};

// N is deduced from the array, so a text added to a list is picked up here. The texts are
// appended; the caller clears the list.
template <size_t N>
void Fill(CStringArray* list, const char* const (&texts)[N]) {
  for (const char* text : texts) list->Add(text);
}

// The concretes of a catalogue group in its list's order, for the
// minimum concrete of the exposure rules.
std::vector<kesu_expo::Concrete> CatalogueConcretes(int normCode, const CString& group) {
  // Code 30 also looks under "DIN 1045-1", even when its annex is switched off and the strengths
  // come from the EN table.
  const CString norm = kesu_expo::ConcreteNorm(normCode);
  CStringArray list;
  g_MateHandler.GetObjectList("Beton", group, norm, list);
  std::vector<kesu_expo::Concrete> concretes;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    // GetMateObj takes the name by reference and may rewrite it, so it gets a copy and the list's
    // own name is stored.
    CString name = list[i];
    // An unknown object or property gives an empty text, which atof reads as 0. Such an entry is
    // passed over as soon as a chosen class demands a strength.
    const double fck = std::atof(g_MateHandler.GetMateObj("Beton", group, norm, name).GetValue("fck"));
    concretes.push_back({std::string(list[i].GetString()), fck});
  }
  return concretes;
}

// The choice text at `index` of a group's list; empty outside the list.
CString TextAt(int normCode, const char* key, int index) {
  CStringArray list;
  GetExpoClassTexts(normCode, key, &list);
  // For XM under a code other than 1 the list is empty, so even index 0 gives an empty text rather
  // than "irrelevant".
  if (index < 0 || index >= list.GetSize()) return CString();
  return list[index];
}

}  // namespace

// Keys are compared without regard to case. The list is emptied before the key is looked at, so an
// unknown key leaves an empty list, not the previous content.
void GetExpoClassTexts(int normCode, CString key, CStringArray* list) {
  if (list == nullptr) return;
  list->RemoveAll();
  if (key.CompareNoCase("x0") == 0)
    Fill(list, kX0Texts);
  else if (key.CompareNoCase("xc") == 0)
    Fill(list, kXCTexts);
  else if (key.CompareNoCase("xd") == 0)
    Fill(list, kXDTexts);
  else if (key.CompareNoCase("xs") == 0)
    Fill(list, kXSTexts);
  else if (key.CompareNoCase("xf") == 0)
    Fill(list, kXFTexts);
  else if (key.CompareNoCase("xa") == 0)
    Fill(list, kXATexts);
  else if (key.CompareNoCase("xm") == 0) {
    if (normCode == 1) Fill(list, kXMTexts);
  } else if (key.CompareNoCase("w") == 0)
    Fill(list, kWTexts);
}

// The leading number is part of the heading. XM is number 7 under code 1 only, so W is number 8
// there and moves up to 7 under codes 0 and 30; other codes have no W heading.
CString GetExpoGroupText(int normCode, CString key) {
  if (key.CompareNoCase("x0") == 0) return "1 Kein Korrosions- oder Angriffsrisiko";
  if (key.CompareNoCase("xc") == 0) return "2 Korrosion durch Karbonatisierung";
  if (key.CompareNoCase("xd") == 0) return "3 Bewehrungskorrosion ausgelöst durch Chloride, ausgenommen Meerwasser";
  if (key.CompareNoCase("xs") == 0) return "4 Bewehrungskorrosion durch Chloride aus Meerwasser";
  if (key.CompareNoCase("xf") == 0) return "5 Betonangriff durch Frost ohne Taumittel";
  if (key.CompareNoCase("xa") == 0) return "6 Betonangriff durch chemischen Angriff der Umgebung";
  if (key.CompareNoCase("xm") == 0) return normCode == 1 ? "7 Betonangriff durch Verschleißbeanspruchung" : "";
  if (key.CompareNoCase("w") == 0) {
    if (normCode == 1) return "8 Betonkorrosion infolge Alkali-Kieselsäurereaktion";
    if (normCode == 0 || normCode == 30) return "7 Betonkorrosion infolge Alkali-Kieselsäurereaktion";
    return "";
  }
  return "";
}

void CExpoKlassen::Reset() { m_nX0 = m_nXC = m_nXD = m_nXS = m_nXF = m_nXA = m_nXM = m_nW = 0; }

int CExpoKlassen::GetRequirementClass(int /*normCode*/, int /*unused*/) const {
  kesu_expo::Classes classes;
  GetClasses(classes);
  return kesu_expo::RequirementClass(classes);
}

// Gives 2 as soon as a chloride or frost class is chosen, else 1. XC, XA, XM and W do not count,
// and an index outside its group's range is treated as not chosen.
int CExpoKlassen::GetAttackClass() const {
  if ((m_nXD >= 1 && m_nXD <= 3) || (m_nXF >= 1 && m_nXF <= 4) || (m_nXS >= 1 && m_nXS <= 3)) return 2;
  return 1;
}

// The order must match kesu_expo::Group, since the rules address the groups by position. A group
// added to that enum but not here would silently be passed as 0.
void CExpoKlassen::GetClasses(kesu_expo::Classes& classes) const {
  const int indexes[kesu_expo::kGroupCount] = {m_nX0, m_nXC, m_nXD, m_nXS, m_nXF, m_nXA, m_nXM};
  std::copy(std::begin(indexes), std::end(indexes), classes);
}

// The largest demand wins: XC2 with XD3 under code 0 asks for 25 and 35, giving 35.
double CExpoKlassen::GetMinFck(int normCode, BOOL bNoAnnex) const {
  kesu_expo::Classes classes;
  GetClasses(classes);
  return kesu_expo::MinimumFck(normCode, bNoAnnex != FALSE, classes);
}

// The group name is used twice: as the catalogue key of the list and, inside MinimumConcrete, as
// the filter that returns an empty text for anything but normal and lightweight concrete.
CString CExpoKlassen::GetMinConcreteClass(int normCode, CString group, BOOL bNoAnnex) const {
  kesu_expo::Classes classes;
  GetClasses(classes);
  return CString(kesu_expo::MinimumConcrete(normCode, bNoAnnex != FALSE, classes, group.GetString(),
                                            CatalogueConcretes(normCode, group))
                     .c_str());
}

// Rates one group as if it were the only one chosen. With cMin 10, XC4 gives a cover of 25 + 15 =
// 40, XD1 gives 40 + 15 = 55, and a group without a cover rule gives 10 + 15 = 25.
CString CExpoKlassen::GetMinConcreteClassForGroup(int normCode, int groupIndex, double cMin, double& cover,
                                                  CString concreteGroup) const {
  kesu_expo::Classes classes;
  GetClasses(classes);
  // The one group alone: the others count as not chosen.
  kesu_expo::Classes alone = {};
  // The W row of the report passes kGroupCount, which lies outside both arrays; the check leaves
  // all groups at 0 for it.
  if (groupIndex >= 0 && groupIndex < kesu_expo::kGroupCount) alone[groupIndex] = classes[groupIndex];
  // X0, XF, XA and XM leave the cover at cMin; XD and XS take their minimum
  // with the common allowance.
  cover = kesu_expo::NominalCover(alone, cMin);
  // The cover is already set here, so the caller gets it even when no concrete is named. The names
  // must match exactly, unlike the partial match in MinimumConcrete.
  if (concreteGroup != "Normalbeton" && concreteGroup != "Leichtbeton") return CString();
  // The DIN values of the one group.
  return CString(kesu_expo::MinimumConcrete(1, false, alone, concreteGroup.GetString(),
                                            CatalogueConcretes(normCode, concreteGroup))
                     .c_str());
}

// All groups act together: XC1 alone with cMin 10 gives 10 + 10 = 20, but XC1 with XD1 raises both
// the minimum and the allowance, giving 40 + 15 = 55.
double CExpoKlassen::GetNominalCover(int /*normCode*/, double cMin, int /*unused*/) const {
  kesu_expo::Classes classes;
  GetClasses(classes);
  return kesu_expo::NominalCover(classes, cMin);
}

// Without the element the members keep their former values and FALSE is returned. Indexes are
// taken over unchecked; the rules count one beyond its group as 0 and TextAt gives an empty text
// for it.
BOOL CExpoKlassen::ReadXml(int /*normCode*/, int parent, int /*unused*/) {
  const int element = VAVIR_FindFirstChild(parent, "expositionsKlassen");
  if (element == 0) return FALSE;
  m_nX0 = VAVIR_GetInt(element, "X0");
  m_nXC = VAVIR_GetInt(element, "XC");
  m_nXD = VAVIR_GetInt(element, "XD");
  m_nXS = VAVIR_GetInt(element, "XS");
  m_nXF = VAVIR_GetInt(element, "XF");
  m_nXA = VAVIR_GetInt(element, "XA");
  m_nXM = VAVIR_GetInt(element, "XM");
  m_nW = VAVIR_GetInt(element, "W");
  return TRUE;
}

void CExpoKlassen::WriteRtfTable(int normCode, double cMin, CString concreteGroup) const {
  struct Row {
    const char* key;
    int index;
    int group;  // for GetMinConcreteClassForGroup; W has none of its own
  };
  // The group numbers follow the enum order, because GetMinConcreteClassForGroup uses them as
  // indexes.
  const Row rows[] = {{"x0", m_nX0, 0}, {"xc", m_nXC, 1}, {"xd", m_nXD, 2}, {"xs", m_nXS, 3},
                      {"xf", m_nXF, 4}, {"xa", m_nXA, 5}, {"xm", m_nXM, 6}, {"w", m_nW, kGroupCount}};
  bool any = false;
  for (const Row& row : rows) any = any || row.index != 0;
  // With nothing chosen, neither the heading nor the table is written.
  if (!any) return;

  const auto tr = [](LPCSTR text) {
    return std::string(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "ExpoDlg", text));
  };
  // The header texts carry their own control words; only what the
  // translation brings above ASCII needs escaping.
  ZODEDUR_AddStyledText(-2, richtext::RtfEscapeNonAscii(tr("Expositionsklassen")).c_str());
  const double widths[3] = {11.1, 2.9, 2.0};
  ZODEDUR_BeginTable(3, widths);
  ZODEDUR_AddText(richtext::RtfEscapeNonAscii(tr("\\ql Expositionsklasse")).c_str());
  ZODEDUR_AddText(richtext::RtfEscapeNonAscii(tr("min. Betongüte")).c_str());
  ZODEDUR_AddText(richtext::RtfEscapeNonAscii(tr("min. c,\\sub{nom}")).c_str());
  // The units row: the first column has none, so a blank keeps its cell and the other two units
  // stay under their headings.
  ZODEDUR_AddText(" ");
  ZODEDUR_AddText("[-]");
  ZODEDUR_AddText("[mm]");
  for (const Row& row : rows) {
    if (row.index == 0) continue;
    // XM has choice texts under code 1 only, so its row would have no text elsewhere.
    if (row.group == 6 && normCode != 1) continue;
    double cover = 0.0;
    // Each row shows the demand of its own class, not the combined one of GetMinConcreteClass and
    // GetNominalCover.
    const CString concrete = GetMinConcreteClassForGroup(normCode, row.group, cMin, cover, concreteGroup);
    CString coverText;
    coverText.Format("%g", cover);
    const std::string choice = tr(TextAt(normCode, row.key, row.index));
    // The control word is put in front after escaping; escaped along with the text, its backslash
    // would be printed instead of setting the alignment.
    ZODEDUR_AddText(("\\ql " + richtext::RtfEscape(choice)).c_str());
    ZODEDUR_AddText(richtext::RtfEscape(concrete.GetString()).c_str());
    ZODEDUR_AddText(coverText);
  }
  ZODEDUR_EndTable();
}

// An existing element is reused, so writing again overwrites the values instead of adding a second
// element that ReadXml, which takes the first, would not see.
void CExpoKlassen::WriteXml(int normCode, int parent, int /*unused*/) const {
  int element = VAVIR_FindFirstChild(parent, "expositionsKlassen");
  if (element == 0) element = VAVIR_AddChildElement(parent, "expositionsKlassen");
  if (element == 0) return;
  const bool withXM = normCode == 1;
  VAVIR_SetInt(element, "X0", m_nX0);
  VAVIR_SetInt(element, "XC", m_nXC);
  VAVIR_SetInt(element, "XD", m_nXD);
  VAVIR_SetInt(element, "XS", m_nXS);
  VAVIR_SetInt(element, "XF", m_nXF);
  VAVIR_SetInt(element, "XA", m_nXA);
  VAVIR_SetInt(element, "W", m_nW);
  if (withXM) VAVIR_SetInt(element, "XM", m_nXM);
  // An index outside its list (a damaged or foreign document) gets an empty
  // text.
  VAVIR_SetString(element, "X0_String", TextAt(normCode, "x0", m_nX0));
  // The texts are derived from the indexes on each write; ReadXml reads back only the numbers.
  VAVIR_SetString(element, "XC_String", TextAt(normCode, "xc", m_nXC));
  VAVIR_SetString(element, "XD_String", TextAt(normCode, "xd", m_nXD));
  VAVIR_SetString(element, "XS_String", TextAt(normCode, "xs", m_nXS));
  VAVIR_SetString(element, "XF_String", TextAt(normCode, "xf", m_nXF));
  VAVIR_SetString(element, "XA_String", TextAt(normCode, "xa", m_nXA));
  VAVIR_SetString(element, "W_String", TextAt(normCode, "w", m_nW));
  if (withXM) VAVIR_SetString(element, "XM_String", TextAt(normCode, "xm", m_nXM));
}
