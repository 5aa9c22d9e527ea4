/*
 * Holds the load cases, actions and combination results of one position, forms the combinations
 * through a KALVO session and moves the data to and from the "lastUeberlagerung" element. The
 * session belongs to the object from construction to destruction and carries state between calls:
 * the norm, the selected group, the variables and the load cases handed over. SetNorm therefore
 * comes before the catalogues, and ListLoadGroups before a list position is turned into a library
 * group index. GenerateCombinations passes the tables to the session and copies the rules back
 * into the result table. Writing to the document and storing protocols do nothing until a norm has
 * been set.
 */
#include "LKData.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>

#include "KALVO.h"
#include "TreloManager.h"
#include "VAVIR.h"
#include "kesupath.h"

namespace {

CString Translate(LPCSTR text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "LKDlg", text)); }

// A "%d" message: the format is translated before the number goes in.
void ShowNumberMessage(LPCSTR format, int number) {
  CString text;
  text.Format(Translate(format).GetString(), number);
  AfxMessageBox(text);
}

// The current value serves as the default for an absent attribute; a stored number other than 0
// counts as set.
bool ReadFlag(int element, const char* name, bool current) {
  return VAVIR_GetIntWithDefault(element, name, current ? 1 : 0, 0) != 0;
}

// Indexed by lknorm 0 to 5. Norm numbers outside that range, such as the 7 that ChangeNorm knows,
// have no name here, so each access needs a range check first.
const char* const kNormNames[] = {"DIN 1055-100", "DIN 18800", "SIA 260:2003", "EC", "EC_NAD", "EC_NAF"};

// The EC code numbers the categories of the variable actions otherwise.
constexpr int kToEC[12] = {1, 3, 4, 5, 6, 7, 8, 11, 10, 12, 15, 16};
// The way back is not one to one. A category taken to EC and back returns unchanged (7 to 11 to
// 7), but an EC category may come back as another one: 2 becomes 1, and 1 becomes 3. Each value
// here must stay below 12 and each in kToEC below 17, as one table's values index the other.
constexpr int kFromEC[17] = {0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 8, 7, 9, 11, 11, 10, 11};

// The factor attributes of "sicherheitsbeiwerte", in the stored order.
template <class T, class F>
void ForEachFactor(T& s, F f) {
  // T may be const or not, so this one list serves reading, writing and copying. A factor added to
  // the record must be added here as well, or it is neither read nor written.
  f("gamma_g_guenstig", s.gamma_g_guenstig);
  f("gamma_g_unguenstig", s.gamma_g_unguenstig);
  f("gamma_q_guenstig", s.gamma_q_guenstig);
  f("gamma_q_unguenstig", s.gamma_q_unguenstig);
  f("gamma_g_sup", s.gamma_g_sup);
  f("gamma_g_inf", s.gamma_g_inf);
  f("gamma_a", s.gamma_a);
  f("gamma_g_stb1", s.gamma_g_stb1);
  f("gamma_g_stb2", s.gamma_g_stb2);
  f("gamma_g_stb3", s.gamma_g_stb3);
  f("gamma_g_dst1", s.gamma_g_dst1);
  f("gamma_g_dst2", s.gamma_g_dst2);
  f("gamma_g_dst3", s.gamma_g_dst3);
  f("gamma_q_dst1", s.gamma_q_dst1);
  f("gamma_q_dst2", s.gamma_q_dst2);
  f("gamma_q_dst3", s.gamma_q_dst3);
  f("gamma_g_1", s.gamma_g_1);
  f("gamma_g_2", s.gamma_g_2);
  f("gamma_g_3", s.gamma_g_3);
  f("gamma_q_1", s.gamma_q_1);
  f("gamma_q_2", s.gamma_q_2);
  f("gamma_q_3", s.gamma_q_3);
  f("gamma_e0g_1", s.gamma_e0g_1);
  f("gamma_e0g_2", s.gamma_e0g_2);
  f("gamma_e0g_3", s.gamma_e0g_3);
}

// Handle 0 means not found. An existing child is reused, so repeated calls do not pile up elements
// of the same name.
int FindOrAdd(int parent, const char* name) {
  const int child = VAVIR_FindFirstChild(parent, name);
  return child ? child : VAVIR_AddChildElement(parent, name);
}

// The group kind of a library group, for descriptions.
const char* GroupKind(int kalvoGroup) {
  // Expects the library index (indexGruppeHHHH), not the position in the visible list. An index
  // outside 0 to 4 gives an empty text, which makes WriteXml describe the action by its number
  // alone.
  switch (kalvoGroup) {
    case 0:
    case 4:
      return "ständig";
    case 1:
    case 2:
      return "veränderlich";
    case 3:
      return "außergewöhnlich";
    default:
      return "";
  }
}

// The attributes of "einwirkung" in their stored order.
using EinwType = CLKData::LK_EinwType;
// The member pointer's type decides how an attribute is converted: number, flag or text. That lets
// ReadEinw and WriteXml run over the same table without naming a field.
struct EinwAttribute {
  const char* name;
  std::variant<int EinwType::*, bool EinwType::*, CString EinwType::*> field;
};
// One entry is enough to have a field both read and written. The names are the document's
// attribute names, so renaming one makes stored values unreadable.
const EinwAttribute kEinwAttributes[] = {
    {"einw", &EinwType::einw},
    {"title", &EinwType::title},
    {"lastfaelle", &EinwType::lastfaelle},
    {"indexGruppe", &EinwType::indexGruppe},
    {"indexGruppeHHHH", &EinwType::indexGruppeHHHH},
    {"indexKategorie", &EinwType::indexKategorie},
    {"indexKLED", &EinwType::indexKLED},
    {"einwNichtAufteilen", &EinwType::einwNichtAufteilen},
    {"lastfallMax", &EinwType::lastfallMax},
    {"lastfallMin", &EinwType::lastfallMin},
    {"alternativgruppe", &EinwType::alternativgruppe},
    {"desc", &EinwType::desc},
    {"readonly", &EinwType::readonly},
    {"maxmin", &EinwType::maxmin},
    {"indexLuda", &EinwType::indexLuda},
};

}  // namespace

// ---- Records ------------------------------------------------------------------

CLKData::LK_ResultType& CLKData::LK_ResultType::operator=(const LK_ResultType& other) {
  // The array is copied through Copy because CArray has no assignment of its own; a field added to
  // the record must be added here by hand.
  if (this == &other) return *this;
  art = other.art;
  regel = other.regel;
  regelUser = other.regelUser;
  desc = other.desc;
  faktoren.Copy(other.faktoren);
  return *this;
}

CLKData::LK_SicherheitsbeiwerteType& CLKData::LK_SicherheitsbeiwerteType::operator=(
    const LK_SicherheitsbeiwerteType& other) {
  if (this == &other) return *this;
  kombinationsbeiwerte.Copy(other.kombinationsbeiwerte);
  ForEachFactor(*this, [&](const char* name, double& value) {
    ForEachFactor(other, [&](const char* otherName, const double& otherValue) {
      if (name == otherName) value = otherValue;
    });
  });
  return *this;
}

void CLKData::LK_SicherheitsbeiwerteType::ReadXml(int input) {
  const int element = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "lastUeberlagerung"), "sicherheitsbeiwerte");
  // Without the element the present factors and the list stay as they are. With it the list is
  // replaced, and an absent factor becomes 0.0 instead of keeping its earlier value.
  if (!element) return;
  kombinationsbeiwerte.RemoveAll();
  for (int child = VAVIR_FindFirstChild(element, "kombinationsbeiwerte"); child;
       child = VAVIR_FindNextChild(child, "kombinationsbeiwerte")) {
    LK_KombinatationsbeiwerteType k;
    k.name = VAVIR_GetString(child, "name");
    k.psi0 = VAVIR_GetDoubleWithDefault(child, "psi0", 0.0, 0);
    k.psi1 = VAVIR_GetDoubleWithDefault(child, "psi1", 0.0, 0);
    k.psi2 = VAVIR_GetDoubleWithDefault(child, "psi2", 0.0, 0);
    kombinationsbeiwerte.Add(k);
  }
  ForEachFactor(*this, [&](const char* name, double& value) { value = VAVIR_GetDoubleWithDefault(element, name, 0.0, 0); });
}

void CLKData::LK_SicherheitsbeiwerteType::WriteXml(int input) const {
  if (!input) return;
  const int element = FindOrAdd(FindOrAdd(input, "lastUeberlagerung"), "sicherheitsbeiwerte");
  for (INT_PTR i = 0; i < kombinationsbeiwerte.GetSize(); ++i) {
    // Children are appended without a look at existing ones. This relies on CLKData::WriteXml
    // having deleted the old "lastUeberlagerung" first; a second call on the same input would
    // double the list.
    const int child = VAVIR_AddChildElement(element, "kombinationsbeiwerte");
    VAVIR_SetString(child, "name", kombinationsbeiwerte[i].name);
    VAVIR_SetDouble(child, "psi0", kombinationsbeiwerte[i].psi0);
    VAVIR_SetDouble(child, "psi1", kombinationsbeiwerte[i].psi1);
    VAVIR_SetDouble(child, "psi2", kombinationsbeiwerte[i].psi2);
  }
  ForEachFactor(*this, [&](const char* name, const double& value) { VAVIR_SetDouble(element, name, value); });
}

// ---- Construction and copying ---------------------------------------------------

CLKData::CLKData(CLKDataOwner* pOwner)
    : owner(pOwner),
      lknorm(1),
      modus(3),
      kalvoSession(KALVO_StartSession()),
      version(0),
      normGewaehlt(false),
      mitLastfallZuordnung(true),
      zeigeKLED(true),
      zeigeNichtAufteilen(false),
      zeigeKategorie(true),
      mitAlternativLasten(false),
      mitAlternativGruppen(false),
      anzahlAlternativgruppen(9),
      mitGruppentyp5(false),
      mitGruppentyp6(false),
      ohneGenerierung(false),
      zeigeRegelnAnsehen(true),
      kombiEditierbar(false),
      protokollGammaPsi(true),
      protokollKombRegeln(true),
      zeigeGammaInfOption(false),
      nachweisMitGammaInf(true),
      nachweisSchalter{true, true, false, true, true, true, true},
      ohneGammaPsi(false),
      mitFaktoren(false),
      dateiGammaPsi("KALVO_GammaPsi.rtf"),
      dateiKombRegeln("KALVO_KombRegeln.rtf"),
      schneeHoehe(0.0),
      psi2_kran(0.77),
      GInfFactor(1.0) {}

// Delegating first gives the copy a KALVO session of its own; the assignment then brings over the
// data but not the session.
CLKData::CLKData(const CLKData& other) : CLKData(other.owner) { *this = other; }

// Pairs with KALVO_StartSession in the constructor. A session handle shared by two objects would
// be closed twice, which is why no copy takes it over.
CLKData::~CLKData() { KALVO_CloseSession(kalvoSession); }

CLKData& CLKData::operator=(const CLKData& other) {
  // The session and normGewaehlt stay the target's own. lknorm arrives as a bare number that the
  // target's session has not been told about, so SetNorm(lknorm) has to follow before the target
  // uses the library. A fresh copy writes no document data until then.
  if (this == &other) return *this;
  owner = other.owner;
  lknorm = other.lknorm;
  modus = other.modus;
  version = other.version;
  mitLastfallZuordnung = other.mitLastfallZuordnung;
  zeigeKLED = other.zeigeKLED;
  zeigeNichtAufteilen = other.zeigeNichtAufteilen;
  zeigeKategorie = other.zeigeKategorie;
  mitAlternativLasten = other.mitAlternativLasten;
  mitAlternativGruppen = other.mitAlternativGruppen;
  anzahlAlternativgruppen = other.anzahlAlternativgruppen;
  mitGruppentyp5 = other.mitGruppentyp5;
  mitGruppentyp6 = other.mitGruppentyp6;
  ohneGenerierung = other.ohneGenerierung;
  zeigeRegelnAnsehen = other.zeigeRegelnAnsehen;
  kombiEditierbar = other.kombiEditierbar;
  protokollGammaPsi = other.protokollGammaPsi;
  protokollKombRegeln = other.protokollKombRegeln;
  zeigeGammaInfOption = other.zeigeGammaInfOption;
  nachweisMitGammaInf = other.nachweisMitGammaInf;
  // Proof switches 7 to 13 are the target's own.
  for (int i = 0; i < 16; ++i) {
    if (i < 7 || i > 13) nachweisSchalter[i] = other.nachweisSchalter[i];
  }
  dateiGammaPsi = other.dateiGammaPsi;
  dateiKombRegeln = other.dateiKombRegeln;
  schneeHoehe = other.schneeHoehe;
  psi2_kran = other.psi2_kran;
  GInfFactor = other.GInfFactor;
  lastfallTab.Copy(other.lastfallTab);
  einwTab.Copy(other.einwTab);
  resultTab.Copy(other.resultTab);
  sicherheitsbeiwerte = other.sicherheitsbeiwerte;
  return *this;
}

// ---- Settings ------------------------------------------------------------------

void CLKData::SetModus(int newModus) {
  // Reported, and kept all the same: the generation treats every mode other
  // than 3 like modes 1 and 2.
  if (newModus < 1 || newModus > 3) AfxMessageBox(Translate("CLKData::SetModus unzulässiger Modus vorgegeben"));
  modus = newModus;
}

void CLKData::RemapKategorieToEC(LK_EinwType& einw) {
  // Categories exist in two numberings for the variable groups, list positions 1 and 2; other
  // groups are left alone. Category 6 becomes 8, and a number outside the table stays as it is.
  if (einw.indexGruppe != 1 && einw.indexGruppe != 2) return;
  if (einw.indexKategorie >= 0 && einw.indexKategorie < 12) einw.indexKategorie = kToEC[einw.indexKategorie];
}

void CLKData::RemapKategorieFromEC(LK_EinwType& einw) {
  if (einw.indexGruppe != 1 && einw.indexGruppe != 2) return;
  if (einw.indexKategorie >= 0 && einw.indexKategorie < 17) einw.indexKategorie = kFromEC[einw.indexKategorie];
}

void CLKData::SetNorm(int newNorm) {
  // The old number must be kept before it is overwritten, because the remapping depends on the
  // pair of norms.
  const int oldNorm = lknorm;
  lknorm = newNorm;
  // Norms 0, 4 and 5 share one numbering and norm 3 has the EC one, so only a step between these
  // two sides renumbers. Setting the same norm again changes no category, and RefreshSafetyFactors
  // relies on that when it calls SetNorm(lknorm).
  const bool toEC = (oldNorm == 0 || oldNorm == 4 || oldNorm == 5) && newNorm == 3;
  const bool fromEC = oldNorm == 3 && (newNorm == 0 || newNorm == 4 || newNorm == 5);
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    if (toEC) RemapKategorieToEC(einwTab[i]);
    if (fromEC) RemapKategorieFromEC(einwTab[i]);
  }
  // Set even when the library refuses the norm: the choice has been made and the data may be
  // written. normFehlt separately records the refusal, a result other than 0. For a number outside
  // 0 to 5 the library is not called and normFehlt becomes false.
  normGewaehlt = true;
  normFehlt = newNorm >= 0 && newNorm <= 5 && KALVO_SetNorm(kalvoSession, kNormNames[newNorm]) != 0;
}

CString CLKData::GetNormFault() const {
  // An empty text means there is nothing to report, either because the norm was accepted or
  // because its number has no name.
  if (!normFehlt || lknorm < 0 || lknorm > 5) return CString();
  const char* file = nullptr;
  // The fault code picks the wording from the seven reasons below; a code outside 0 to 6 gets the
  // last one.
  const int fault = KALVO_GetNormFault(kNormNames[lknorm], &file);
  static const char* const kReasons[] = {
      "kann nicht gelesen werden", "fehlt", "ist keine Datei", "kann nicht gelesen werden", "ist leer",
      "ist unvollständig (abgeschnitten)", "ist kein gültiges Dokument",
  };
  // The file as this system names it, without the drive letter of the
  // library's Windows form.
  CString message;
  message.Format(Translate("Die Datei \"%s\" der Lastnorm \"%s\" %s; die Lastkombinationen können nicht gebildet "
                           "werden.")
                     .GetString(),
                 KesuToNativePath(file).c_str(), kNormNames[lknorm],
                 Translate(fault >= 0 && fault < 7 ? kReasons[fault] : kReasons[6]).GetString());
  return message;
}

void CLKData::ChangeNorm(int newNorm) {
  // Unlike SetNorm, this method also adapts values that depend on the norm and drops the results.
  // An unchanged norm must return here, or the combinations would be lost for nothing.
  if (newNorm == lknorm) return;
  // Has to come first: DefaultKLED below reads the new lknorm, the remapped category and the
  // session's category count.
  SetNorm(newNorm);
  if (newNorm == 3 || newNorm == 4) {
    for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
      LK_EinwType& einw = einwTab[i];
      // Replaces a duration class the user may have chosen. Norms other than 3 and 4 keep the
      // classes as they are.
      einw.indexKLED = DefaultKLED(einw.indexGruppeHHHH, einw.indexKategorie);
    }
  } else if (newNorm == 7) {
    for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) einwTab[i].indexKategorie = 0;
  }
  // The combinations were formed under the previous norm and have to be generated again.
  resultTab.RemoveAll();
}

// ---- Catalogues ------------------------------------------------------------------

void CLKData::ListLoadGroups(CStringArray& groups) {
  // Fills the visible list and gruppenIndex side by side, so that a list position leads to the
  // library index. If the library's group 2 is left out, position 2 stands for library group 3.
  // The mapping is only as current as the last call, so a change of norm, mode or the group flags
  // requires another one before indices are translated.
  groups.RemoveAll();
  gruppenIndex.RemoveAll();
  const int count = KALVO_GetNumOfLastGruppen(kalvoSession);
  for (int i = 0; i < count; ++i) {
    const CString name = KALVO_GetLastGruppe(kalvoSession, i);
    const int type = KALVO_GetLastGruppeType(kalvoSession, i);
    if (type == 2 && !mitAlternativLasten) continue;
    if (type == 5 && !mitGruppentyp5) continue;
    if (type == 6 && !mitGruppentyp6) continue;
    // Mode 1 drops types 2, 3 and 4 even if mitAlternativLasten is set.
    if (modus == 1 && (type == 2 || type == 3 || type == 4)) continue;
    if (name.IsEmpty()) continue;
    groups.Add(name);
    // Added only after every filter has passed; an entry for a skipped group would shift all later
    // positions.
    gruppenIndex.Add(i);
  }
}

void CLKData::ListCategories(CString groupName, CStringArray& categories) {
  categories.RemoveAll();
  // The selection stays in the session after the call. DefaultKLED and DefaultNichtAufteilen
  // compare their category with the count of whichever group was selected last.
  KALVO_SetLastGruppe(kalvoSession, groupName);
  const int count = KALVO_GetNumOfLastKat(kalvoSession);
  for (int i = 0; i < count; ++i) categories.Add(CString(KALVO_GetLastKat(kalvoSession, i)));
}

void CLKData::ListKLED(CStringArray& classes) const {
  classes.RemoveAll();
  // The order is that of indexKLED: DefaultKLED returns positions in this list, 0 for "ständig" up
  // to 4 for "sehr kurz".
  for (const char* c : {"ständig", "lang", "mittel", "kurz", "sehr kurz"}) classes.Add(CString(c));
}

int CLKData::GetKalvoGroupIndex(int listIndex) const {
  // Reads the mapping of the last ListLoadGroups. The result -1 is stored as it is by
  // GenerateCombinations, which passes over actions with a negative group.
  return listIndex >= 0 && listIndex < gruppenIndex.GetSize() ? gruppenIndex[listIndex] : -1;
}

int CLKData::FindGroupListIndex(int kalvoIndex) const {
  // The reverse of GetKalvoGroupIndex. A group that the filters keep out of the list gives -1
  // although the library has it.
  if (kalvoIndex < 0) return -1;
  for (INT_PTR i = 0; i < gruppenIndex.GetSize(); ++i) {
    if (gruppenIndex[i] == kalvoIndex) return static_cast<int>(i);
  }
  return -1;
}

int CLKData::DefaultKLED(int kalvoGroup, int category) {
  // Only a category past the count of the selected group gets no class.
  if (lknorm == 1 || category > KALVO_GetNumOfLastKat(kalvoSession)) return 0;
  // Library groups 0 and 4 are the permanent ones, class "ständig"; group 3, the accidental one,
  // gets "sehr kurz". Neither depends on the category.
  if (kalvoGroup == 0 || kalvoGroup == 4) return 0;
  if (kalvoGroup == 3) return 4;
  if (lknorm == 0 || lknorm == 2 || lknorm == 4 || lknorm == 5) {
    // These are categories in the numbering of norms 0, 4 and 5. Category 6, for instance, gives
    // 3, "kurz", the same class CreateSimplifiedEinw gives its snow action.
    switch (category) {
      case 0:
      case 1:
      case 4:
        return 2;
      case 2:
        return 1;
      case 3:
      case 5:
      case 6:
      case 7:
        return 3;
      default:
        return 2;
    }
  }
  // In the EC numbering 8 and 11 are what kToEC makes of 6 and 7, so these two keep the class
  // "kurz" across the change of norm.
  if (lknorm == 3) return category == 8 || category == 11 ? 3 : 2;
  return 2;
}

BOOL CLKData::DefaultNichtAufteilen(int category) {
  if (lknorm == 1 || category > KALVO_GetNumOfLastKat(kalvoSession)) return FALSE;
  // 8 is the EC number of category 6, so this line and the next one mean the same category in two
  // numberings.
  if (lknorm == 3 && category == 8) return TRUE;
  if ((lknorm == 0 || lknorm == 2 || lknorm == 4) && category == 6) return TRUE;
  return FALSE;
}

BOOL CLKData::HasAccidentalEinw() const {
  // Records with a number of 0 or less count as empty rows here and in the two queries that
  // follow.
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    if (einwTab[i].einw > 0 && einwTab[i].indexGruppeHHHH == 3) return TRUE;
  }
  return FALSE;
}

BOOL CLKData::HasEinwInGroup2() const {
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    if (einwTab[i].einw > 0 && einwTab[i].indexGruppeHHHH == 2) return TRUE;
  }
  return FALSE;
}

BOOL CLKData::HasEinwInListGroup4() const {
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    // Tests the position in the visible list, where the two queries above test the library index.
    // The library index only has to be a valid, non-negative one.
    if (einwTab[i].einw > 0 && einwTab[i].indexGruppeHHHH >= 0 && einwTab[i].indexGruppe == 4) return TRUE;
  }
  return FALSE;
}

CLKData::LK_EinwType CLKData::GetEinwByNumber(int einw) const {
  // Returns a copy, so changes to it do not reach the table. Of several equal numbers the first
  // wins; an unknown number gives a default record, which the caller has to recognise.
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    if (einwTab[i].einw == einw) return einwTab[i];
  }
  return LK_EinwType();
}

CString CLKData::GetLastfaelleText(int einw) const {
  // The texts are those of the last UpdateEinwFromLastfaelle. Entry 0 collects load cases without
  // an action and is not given out.
  return einw > 0 && einw < lastfaelleJeEinw.GetSize() ? lastfaelleJeEinw[einw] : CString();
}

BOOL CLKData::CheckDuplicateEinw() {
  // TRUE means that the numbers are unique. The first duplicate is reported to the user and ends
  // the search, so the caller needs no message of its own. Rows numbered 0 or less may repeat.
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    if (einwTab[i].einw <= 0) continue;
    for (INT_PTR k = 0; k < einwTab.GetSize(); ++k) {
      if (k != i && einwTab[k].einw == einwTab[i].einw) {
        ShowNumberMessage("Einwirkung %d ist mehrfach definiert worden", einwTab[i].einw);
        return FALSE;
      }
    }
  }
  return TRUE;
}

// ---- Table maintenance ---------------------------------------------------------------

void CLKData::UpdateEinwFromLastfaelle() {
  // Works in four passes: collect the load cases of each action number, attach the texts or add
  // absent actions, refresh the text of every action, and finally remove the unused ones. The
  // table may therefore be both longer and shorter afterwards.
  lastfaelleJeEinw.RemoveAll();
  for (INT_PTR i = 0; i < lastfallTab.GetSize(); ++i) {
    const int n = lastfallTab[i].einw;
    // Numbers outside 0 to kMaxEinw name no action: the list is indexed by
    // them, and a stored 2 000 000 000 must not allocate as many entries.
    if (n < 0 || n > kMaxEinw) continue;
    // The action number is used directly as the index, so number n needs n + 1 entries. Load cases
    // 1 and 3 of action 2 give three entries, the last with the text "1 , 3 ".
    if (lastfaelleJeEinw.GetSize() < n + 1) lastfaelleJeEinw.SetSize(n + 1);
    CString text = lastfaelleJeEinw[n];
    if (!text.IsEmpty()) text += ", ";
    text.AppendFormat("%d ", lastfallTab[i].lf);
    lastfaelleJeEinw[n] = text;
  }
  // Begins at 1 because 0 is no action. Gaps are filled too: if action 3 is the only one with a
  // load case, 1 and 2 are added with an empty text and disappear again in the last pass, provided
  // mitLastfallZuordnung is set.
  for (INT_PTR n = 1; n < lastfaelleJeEinw.GetSize(); ++n) {
    bool found = false;
    for (INT_PTR i = 0; i < einwTab.GetSize() && !found; ++i) {
      if (einwTab[i].einw == n) {
        einwTab[i].lastfaelle = lastfaelleJeEinw[n];
        found = true;
      }
    }
    if (!found) {
      LK_EinwType einw;
      einw.einw = static_cast<int>(n);
      einw.lastfaelle = lastfaelleJeEinw[n];
      einwTab.Add(einw);
    }
  }
  // The pass above reaches only the first record of a number. This one covers duplicates as well
  // and empties the text of actions that no longer have a load case.
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    const int n = einwTab[i].einw;
    einwTab[i].lastfaelle = n >= 0 && n < lastfaelleJeEinw.GetSize() ? lastfaelleJeEinw[n] : CString();
  }
  // Without the assignment of load cases an action may stand on its own, so none is removed.
  if (!mitLastfallZuordnung) return;
  // Runs backwards because RemoveAt moves the later records down by one; going forwards would skip
  // the record after each removal.
  for (INT_PTR i = einwTab.GetSize() - 1; i >= 0; --i) {
    bool used = false;
    for (INT_PTR k = 0; k < lastfallTab.GetSize() && !used; ++k) used = lastfallTab[k].einw == einwTab[i].einw;
    if (!used) einwTab.RemoveAt(i);
  }
}

BOOL CLKData::CreateSimplifiedEinw() {
  // Mode 1 rebuilds its actions each time; the other modes get these defaults only when the table
  // is empty.
  if (modus != 1 && einwTab.GetSize() > 0) return FALSE;
  // Checked before the table is cleared, so a refusal leaves the existing actions untouched.
  // Numbers above 3 would have no counterpart among the three actions made below.
  for (INT_PTR i = 0; i < lastfallTab.GetSize(); ++i) {
    if (lastfallTab[i].einw > 3) {
      AfxMessageBox(Translate(
          "vereinfachte Kombinationsregeln können nicht generiert werden, da EinwirkungsNr. > 3 vorhanden"));
      return FALSE;
    }
  }
  einwTab.RemoveAll();
  LK_EinwType permanent;
  permanent.einw = 1;
  LK_EinwType traffic;
  traffic.einw = 2;
  traffic.indexGruppe = 1;
  traffic.indexGruppeHHHH = 1;
  traffic.indexKLED = 2;
  LK_EinwType snow;
  snow.einw = 3;
  snow.indexGruppe = 1;
  snow.indexGruppeHHHH = 1;
  // Category 6, class 3 and no splitting match what DefaultKLED and DefaultNichtAufteilen give for
  // this category under norm 0.
  snow.indexKategorie = 6;
  snow.indexKLED = 3;
  snow.einwNichtAufteilen = true;
  einwTab.Add(permanent);
  einwTab.Add(traffic);
  einwTab.Add(snow);
  // Adds the load-case texts and, with mitLastfallZuordnung, removes those of the three actions
  // that no load case uses. TRUE therefore does not promise three records; without load cases the
  // table can end up empty.
  UpdateEinwFromLastfaelle();
  return TRUE;
}

void CLKData::BuildEinwTitles(CStringArray& titles) {
  titles.RemoveAll();
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    const LK_EinwType& einw = einwTab[i];
    CStringArray groups;
    ListLoadGroups(groups);
    const CString group =
        einw.indexGruppe >= 0 && einw.indexGruppe < groups.GetSize() ? groups[einw.indexGruppe] : CString();
    CStringArray categories;
    ListCategories(group, categories);
    CString category;
    // Category 0 is left out of the title, and so is every category in mode 1: such an action
    // reads "2: " and its group. The description made in WriteXml does show category 0.
    if (einw.indexKategorie > 0 && einw.indexKategorie < categories.GetSize() && modus != 1)
      category = categories[einw.indexKategorie];
    CString title;
    if (!category.IsEmpty())
      title.Format("%d: %s, %s", einw.einw, Translate(group).GetString(), Translate(category).GetString());
    else
      title.Format("%d: %s", einw.einw, Translate(group).GetString());
    titles.Add(title);
  }
}

void CLKData::RefreshSafetyFactors() {
  LK_SicherheitsbeiwerteType& s = sicherheitsbeiwerte;
  s.kombinationsbeiwerte.RemoveAll();
  // Renews the norm in the session and with it normFehlt. As the number is unchanged, no category
  // is remapped.
  SetNorm(lknorm);
  KALVO_SetVariable(kalvoSession, "GInfFactor", GInfFactor);
  const int groups = KALVO_GetNumOfLastGruppen(kalvoSession);
  for (int g = 0; g < groups; ++g) {
    if (KALVO_GetLastGruppeType(kalvoSession, g) != 1) continue;
    // The selection has to precede the count and the names, which refer to the selected group. The
    // psi values are asked for by group and category index instead.
    KALVO_SetLastGruppe(kalvoSession, KALVO_GetLastGruppe(kalvoSession, g));
    const int count = KALVO_GetNumOfLastKat(kalvoSession);
    for (int b = 0; b < count; ++b) {
      LK_SicherheitsbeiwerteType::LK_KombinatationsbeiwerteType k;
      k.name = KALVO_GetLastKat(kalvoSession, b);
      double psi[3] = {};
      KALVO_GetPsi(kalvoSession, g, b, psi);
      k.psi0 = psi[0];
      k.psi1 = psi[1];
      k.psi2 = psi[2];
      s.kombinationsbeiwerte.Add(k);
    }
    // Without a group of type 1 the list stays empty.
    break;
  }
  // The calls in this order (the pair 0, 6 twice); each sets the factors
  // named, from out[0] and out[1].
  using F = double LK_SicherheitsbeiwerteType::*;
  using T = LK_SicherheitsbeiwerteType;
  // A null pointer marks a value that is not kept. The pair 3, 1 stores only out[0] as gamma_a;
  // the pair 1, 6 stores only out[1] as gamma_q_dst1.
  static const struct {
    int a, b;
    F first, second;
  } kCalls[] = {
      {0, 0, &T::gamma_g_guenstig, &T::gamma_g_unguenstig}, {1, 0, &T::gamma_q_guenstig, &T::gamma_q_unguenstig},
      {0, 6, &T::gamma_g_inf, &T::gamma_g_sup},             {3, 1, &T::gamma_a, nullptr},
      {0, 6, &T::gamma_g_stb1, &T::gamma_g_dst1},           {0, 7, &T::gamma_g_stb2, &T::gamma_g_dst2},
      {0, 8, &T::gamma_g_stb3, &T::gamma_g_dst3},           {1, 6, nullptr, &T::gamma_q_dst1},
      {1, 7, nullptr, &T::gamma_q_dst2},                    {1, 8, nullptr, &T::gamma_q_dst3},
      {0, 9, nullptr, &T::gamma_g_1},                       {0, 10, nullptr, &T::gamma_g_2},
      {0, 11, nullptr, &T::gamma_g_3},                      {1, 9, nullptr, &T::gamma_q_1},
      {1, 10, nullptr, &T::gamma_q_2},                      {1, 11, nullptr, &T::gamma_q_3},
  };
  double out[2] = {};
  for (const auto& call : kCalls) {
    // Cleared for each pair, so that a call which writes nothing yields 0.0 and not the factor of
    // the pair before.
    out[0] = out[1] = 0.0;
    KALVO_GetGamma(kalvoSession, call.a, call.b, out);
    if (call.first) s.*call.first = out[0];
    if (call.second) s.*call.second = out[1];
  }
  // These three are constants here and do not come from the library.
  s.gamma_e0g_1 = 1.2;
  s.gamma_e0g_2 = 1.1;
  s.gamma_e0g_3 = 1.0;
  KALVO_GetGamma(kalvoSession, 1, 12, out);
}

// ---- Generation ------------------------------------------------------------------------

BOOL CLKData::GenerateCombinations() {
  // The run hands over load cases and actions, sets variables and proof switches, calculates, and
  // copies the rules. Every exit before KALVO_Calc leaves the result table as it was, though the
  // group indices, category indices and load-case numbers in the actions may already have changed.
  if (ohneGenerierung) return FALSE;
  // Without its norm the library generates nothing: the combinations the
  // position has stay as they are.
  if (normFehlt) return FALSE;
  CStringArray groups;
  // The names are not used here; the call is needed because it rebuilds gruppenIndex, from which
  // groupFromList takes the library index.
  ListLoadGroups(groups);
  const int session = kalvoSession;
  KALVO_ClearLFEW(session);
  KALVO_SetNoGammaPsi(session, ohneGammaPsi ? 1 : 0);
  const int groupCount = KALVO_GetNumOfLastGruppen(session);
  int handedOver = 0;
  bool accidental = false;
  bool anyAction = false;
  CStringArray names;  // modes 1 and 2: the name of load case k at k - 1
  // Derives the library index anew from the list position. A position the list does not have gives
  // -1, and later loops pass over that action.
  auto groupFromList = [&](LK_EinwType& einw) {
    einw.indexGruppeHHHH = GetKalvoGroupIndex(einw.indexGruppe);
  };
  if (modus == 3) {
    for (INT_PTR i = 0; i < lastfallTab.GetSize(); ++i) {
      const LK_LastfallType& lf = lastfallTab[i];
      // Only actions the tables can hold reach the library, and load-case
      // numbers in the same range (a combination's factors are a dense list
      // up to the highest load case).
      if (lf.einw < 1 || lf.einw > kMaxEinw || lf.lf < 1 || lf.lf > kMaxEinw) continue;
      KALVO_SetLastfall(session, lf.lf, lf.einw);
      ++handedOver;
    }
    for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
      LK_EinwType& einw = einwTab[i];
      if (einw.einw <= 0 || einw.indexGruppeHHHH < 0) continue;
      anyAction = true;
      // In mode 3 the switch nachweisMitGammaInf acts through this flag on library group 0 alone;
      // other groups pass 1. Modes 1 and 2 pass 0 for groups 1 to 3.
      const int flag = einw.indexGruppeHHHH == 0 ? (nachweisMitGammaInf ? 1 : 0) : 1;
      // A stored index may lie beyond the catalogue of the present norm. It falls back to group 0
      // before it is used to fetch a group name.
      if (groupCount > 0 && einw.indexGruppeHHHH >= groupCount) einw.indexGruppeHHHH = 0;
      KALVO_SetLastGruppe(session, KALVO_GetLastGruppe(session, einw.indexGruppeHHHH));
      const int categories = KALVO_GetNumOfLastKat(session);
      // The count belongs to the group selected two lines above, so this check cannot move ahead
      // of the selection. A category unknown to the group becomes 0.
      if (categories > 0 && (einw.indexKategorie < 0 || einw.indexKategorie >= categories)) einw.indexKategorie = 0;
      KALVO_DefEinw(session, einw.einw, einw.indexGruppeHHHH, einw.indexKategorie, flag);
      // Mode 3 works with the user's own load cases; numbers left from a run in mode 1 or 2 would
      // be misleading.
      einw.lastfallMax = 0;
      einw.lastfallMin = 0;
      groupFromList(einw);
      if (einw.indexGruppeHHHH == 3) accidental = true;
    }
  } else {
    // Count first: a permanent action makes one load case, any other two.
    int needed = 0;
    // Counted before any record is changed, so that a refusal leaves the numbering alone. One
    // permanent and two variable actions need 1 + 2 + 2 = 5 load cases. The test on indexGruppe
    // must match the one in the numbering loop below.
    for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
      const LK_EinwType& einw = einwTab[i];
      if (einw.einw > 0 && einw.indexGruppeHHHH >= 0) needed += einw.indexGruppe == 0 ? 1 : 2;
    }
    if (needed > kMaxGeneratedLastfaelle) {
      ShowNumberMessage("Es können höchstens %d Lastfälle gebildet werden; die Kombinationen wurden nicht generiert.",
                        kMaxGeneratedLastfaelle);
      return FALSE;
    }
    CArray<LK_LastfallType, const LK_LastfallType&> made;
    for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
      LK_EinwType& einw = einwTab[i];
      if (einw.einw <= 0 || einw.indexGruppeHHHH < 0) continue;
      // Numbers run from 1 without gaps, and the name of load case k lands at k - 1. After a
      // permanent action with number 1, a variable one gets 2 for its maximum and 3 for its
      // minimum.
      const int k = static_cast<int>(names.GetSize()) + 1;
      if (einw.indexGruppe == 0) {
        einw.lastfallMax = k;
        einw.lastfallMin = 0;
        // The brackets belong to the name because it later replaces the whole "(k)" in a rule. The
        // text is that of the last UpdateEinwFromLastfaelle.
        names.Add("(" + einw.lastfaelle + ")");
        made.Add({k, einw.einw});
      } else {
        einw.lastfallMax = k;
        einw.lastfallMin = k + 1;
        names.Add("(max " + einw.lastfaelle + ")");
        names.Add("(min " + einw.lastfaelle + ")");
        made.Add({k, einw.einw});
        made.Add({k + 1, einw.einw});
      }
      groupFromList(einw);
    }
    for (INT_PTR i = 0; i < made.GetSize(); ++i) KALVO_SetLastfall(session, made[i].lf, made[i].einw);
    handedOver = static_cast<int>(made.GetSize());
    for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
      const LK_EinwType& einw = einwTab[i];
      if (einw.einw <= 0 || einw.indexGruppeHHHH < 0) continue;
      anyAction = true;
      if (einw.indexGruppeHHHH == 0) {
        KALVO_DefEinw(session, einw.einw, 0, 0, nachweisMitGammaInf ? 1 : 0);
      } else if (einw.indexGruppeHHHH == 1 || einw.indexGruppeHHHH == 2) {
        // Library groups 1 and 2 are both defined as group 2 in these modes; the record itself
        // keeps its own index.
        KALVO_DefEinw(session, einw.einw, 2, einw.indexKategorie, 0);
      } else if (einw.indexGruppeHHHH == 3) {
        KALVO_DefEinw(session, einw.einw, 3, einw.indexKategorie, 0);
        accidental = true;
      }
    }
  }
  // Ends without a message, unlike the lack of an action below, which the user is told about.
  if (handedOver == 0) return FALSE;
  if (!anyAction) {
    AfxMessageBox(Translate("Es ist keine Einwirkung definiert worden"));
    return FALSE;
  }
  if (!CheckDuplicateEinw()) return FALSE;

  // The shorter of the two lists sets the limit. Variables with the names used below are set again
  // by the lines that follow.
  for (INT_PTR i = 0; i < variablenNamen.GetSize() && i < variablenWerte.GetSize(); ++i)
    KALVO_SetVariable(session, variablenNamen[i], variablenWerte[i]);
  // At least 1.0 is passed on, so a height of 0.4 counts as 1.0. WriteXml applies the same limit
  // and has to stay in step.
  if (lknorm == 2) KALVO_SetVariable(session, "h", std::max(schneeHoehe, 1.0));
  if (lknorm >= 3 && lknorm <= 5) KALVO_SetVariable(session, "psi2_kran", psi2_kran);
  KALVO_SetVariable(session, "GInfFactor", GInfFactor);

  // Proof index -> switch per norm; -1 the accidental rule, -2 nothing.
  static constexpr int kSwitches[4][16] = {
      {0, -1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 15},      // norms 0, 4, 5
      {0, -1, 3, 14, 14, 15, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2},  // norm 1
      {0, -1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 15, -2},     // norm 2
      {0, -1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 14, 15, -2},      // norm 3
  };
  // Norms 0, 4 and 5 share row 0. Other numbers land there too, but the range check below keeps
  // them from switching anything.
  const int row = lknorm == 1 ? 1 : lknorm == 2 ? 2 : lknorm == 3 ? 3 : 0;
  if (lknorm >= 0 && lknorm <= 5) {
    for (int proof = 0; proof < 16; ++proof) {
      const int s = kSwitches[row][proof];
      if (s == -2) continue;
      // An accidental proof needs switch 1 and an accidental action, or switch 2 by itself. Other
      // entries are plain positions in nachweisSchalter: under norm 1, proof 3 follows switch 14.
      const bool on = s == -1 ? (nachweisSchalter[1] && accidental) || nachweisSchalter[2] : nachweisSchalter[s];
      KALVO_EnableNachweis(session, proof, on ? 1 : 0);
    }
  }

  const int calc = KALVO_Calc(session);
  // Cleared before the result code is looked at, so a refused calculation leaves an empty table
  // and not the rules of earlier input.
  resultTab.RemoveAll();
  if (calc < 0) {
    // A refusal is no success: nothing is kept, and the cap says why.
    if (calc == -2)
      AfxMessageBox(Translate("Es ergeben sich mehr als 4096 Lastkombinationen; es wurden keine Kombinationen generiert."));
    return FALSE;
  }
  const int n = KALVO_GetNumOfKombi(session);
  const int factorCount = mitFaktoren ? KALVO_GetNumOfFaktoren(session) : 0;
  for (int i = 0; i < n; ++i) {
    LK_ResultType result;
    result.art = KALVO_GetKombiTypStr(session, i);
    result.regel = KALVO_GetKombiStr(session, i);
    // regel keeps the library's wording, which StoreProtocols may hand back; replacements are made
    // in regelUser alone.
    result.regelUser = result.regel;
    if (mitFaktoren && factorCount > 0) {
      // The library writes through the bare pointer, so the array must have its full size
      // beforehand.
      result.faktoren.SetSize(factorCount);
      KALVO_GetKombi(session, i, result.faktoren.GetData());
    }
    if (modus != 3) {
      for (INT_PTR k = 0; k < names.GetSize(); ++k) {
        CString place;
        // The closing bracket keeps "(1)" from matching inside "(12)". With the load case text "3
        // , 4 ", a rule's "(2)" becomes "(max 3 , 4 )". Load-case texts end in a blank, so an
        // inserted "(3 )" is not taken for the place "(3)" in a later turn.
        place.Format("(%d)", static_cast<int>(k + 1));
        result.regelUser.Replace(place, names[k]);
      }
    }
    resultTab.Add(result);
  }
  return TRUE;
}

// ---- Protocols ---------------------------------------------------------------------------

void CLKData::StoreProtocol(int rtfFiles, BOOL factors, const CString& stem, LPCSTR attribute) {
  // A private temporary file per protocol: two runs never share one, and an
  // unwritable current folder stores nothing.
  std::string name = std::filesystem::path(std::string(stem.GetString())).stem().string();
  // The given name contributes only its stem: "KALVO_GammaPsi.rtf" leads to a temporary
  // "KALVO_GammaPsi_XXXXXX.rtf". An empty stem needs a substitute.
  if (name.empty()) name = "KALVO";
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string path = (folder / (name + "_XXXXXX.rtf")).string();
  // The 4 is the length of ".rtf", which mkstemps must leave standing. It replaces the X
  // characters inside path itself, so path holds the real name afterwards. The descriptor only
  // reserves the file and is closed at once, as the library writes by name.
  const int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) return;
  ::close(fd);
  const std::string windows = KesuToWindowsPath(path.c_str());
  // Exactly one of the two protocol flags is 1. The file is stored only if the library reports 0,
  // but it is removed in both cases, under its native name.
  if (KALVO_Protokoll(kalvoSession, factors ? 1 : 0, factors ? 0 : 1, windows.c_str()) == 0)
    VAVIR_StoreFileInAttr(rtfFiles, attribute, windows.c_str(), 1);
  ::unlink(path.c_str());
}

void CLKData::StoreProtocols() {
  if (!normGewaehlt || !owner) return;
  const int root = VAVIR_GetRootElement(owner->GetLKDocument());
  if (!root) return;
  if (protokollGammaPsi) StoreProtocol(FindOrAdd(root, "rtfFiles"), TRUE, dateiGammaPsi, "lastueberlagerung_gammaPsi");
  if (protokollKombRegeln) {
    if (kombiEditierbar) {
      // Editable rules may differ from what the session calculated, so the table is handed back
      // before the protocol is written: first the number of rules, then the text and type of each.
      KALVO_SetNumOfKombi(kalvoSession, static_cast<int>(resultTab.GetSize()));
      for (INT_PTR i = 0; i < resultTab.GetSize(); ++i) {
        KALVO_SetKombiStr(kalvoSession, static_cast<int>(i), resultTab[i].regel);
        KALVO_SetKombiTypStr(kalvoSession, static_cast<int>(i), resultTab[i].art);
      }
    }
    StoreProtocol(FindOrAdd(root, "rtfFiles"), FALSE, dateiKombRegeln, "lastueberlagerung_kombRegeln");
  }
}

// ---- Document form ---------------------------------------------------------------------

CLKData::LK_EinwType CLKData::ReadEinw(int child) {
  LK_EinwType einw;
  for (const EinwAttribute& a : kEinwAttributes) {
    // The pointer type selects the getter at compile time; without if constexpr the branches for
    // the other types would not compile.
    std::visit(
        [&](auto field) {
          using T = std::remove_reference_t<decltype(einw.*field)>;
          if constexpr (std::is_same_v<T, CString>)
            einw.*field = VAVIR_GetString(child, a.name);
          else if constexpr (std::is_same_v<T, bool>)
            einw.*field = VAVIR_GetInt(child, a.name) != 0;
          else
            einw.*field = VAVIR_GetInt(child, a.name);
        },
        a.field);
  }
  // An absent number reads as 0, which is also the permanent group. A list position above 0
  // contradicts that, so it is taken over: indexGruppe 2 without a library index gives library
  // index 2.
  if (einw.indexGruppeHHHH == 0 && einw.indexGruppe > 0) einw.indexGruppeHHHH = einw.indexGruppe;
  return einw;
}

namespace {

// A permanent action has none of the options of the variable ones.
void ResetPermanent(CLKData::LK_EinwType& einw) {
  // Judged by the library index, so that index must have its final value, including any conversion
  // of the old numbering, before the call.
  if (einw.indexGruppeHHHH != 0) return;
  einw.alternativgruppe = 0;
  einw.einwNichtAufteilen = false;
  einw.indexKLED = 0;
  einw.indexKategorie = 0;
}

}  // namespace

void CLKData::ReadEinwirkungen(int input, CArray<LK_EinwType, const LK_EinwType&>& actions) const {
  // Fills the caller's array and leaves this object's tables alone. The array is emptied first, so
  // an input without actions gives an empty one.
  actions.RemoveAll();
  const int einwirkungen = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "lastUeberlagerung"), "einwirkungen");
  for (int child = VAVIR_FindFirstChild(einwirkungen, "einwirkung"); child;
       child = VAVIR_FindNextChild(child, "einwirkung")) {
    LK_EinwType einw = ReadEinw(child);
    ResetPermanent(einw);
    actions.Add(einw);
  }
}

void CLKData::ReadXml(int input) {
  if (input == 0) return;
  // Set ahead of the search: an input without "lastUeberlagerung" ends with norm 1 and otherwise
  // unchanged data. If the element exists but lacks the attribute, the norm becomes 0.
  lknorm = 1;
  const int element = VAVIR_FindFirstChild(input, "lastUeberlagerung");
  if (element == 0) return;
  modus = VAVIR_GetIntWithDefault(element, "modus", 3, 0);
  // Assigned directly and not through SetNorm, because the stored categories are already in this
  // norm's numbering. The session does not learn of it; SetNorm(lknorm) has to follow before
  // WriteXml writes anything.
  lknorm = VAVIR_GetIntWithDefault(element, "lknorm", 0, 0);
  version = VAVIR_GetIntWithDefault(element, "version", 0, 0);
  nachweisMitGammaInf = ReadFlag(element, "nachweisMitGammaInf", true);
  // When absent, these two flags keep the object's present value, whereas nachweisMitGammaInf
  // above returns to true.
  mitAlternativLasten = ReadFlag(element, "mitAlternativLasten", mitAlternativLasten);
  mitAlternativGruppen = ReadFlag(element, "mitAlternativGruppen", mitAlternativGruppen);
  schneeHoehe = VAVIR_GetDoubleWithDefault(element, "schneeHoehe", 0.0, 0);
  psi2_kran = 0.77;
  GInfFactor = VAVIR_GetDoubleWithDefault(element, "GInfFactor", 1.0, 0);

  sicherheitsbeiwerte.ReadXml(input);

  lastfallTab.RemoveAll();
  const int lastfaelle = VAVIR_FindFirstChild(element, "lastfaelle");
  for (int child = VAVIR_FindFirstChild(lastfaelle, "lastfall"); child != 0;
       child = VAVIR_FindNextChild(child, "lastfall")) {
    // A missing number or action reads as 0; such a record is kept as read
    // and only left out when the data is written.
    lastfallTab.Add({VAVIR_GetInt(child, "lf"), VAVIR_GetInt(child, "einw")});
  }

  einwTab.RemoveAll();
  const int einwirkungen = VAVIR_FindFirstChild(element, "einwirkungen");
  for (int child = VAVIR_FindFirstChild(einwirkungen, "einwirkung"); child != 0;
       child = VAVIR_FindNextChild(child, "einwirkung")) {
    LK_EinwType einw = ReadEinw(child);
    // An absent version reads as 0 and counts as the old numbering. WriteXml stores 2, so
    // converted data is not converted again.
    if (version < 1) {
      // The old numbering of groups and categories.
      int& h = einw.indexGruppeHHHH;
      // Maps the old group numbers by ranges: 1 to 5 become 1, 6 to 12 become 2, 13 becomes 3 and
      // 14 becomes 4. Higher numbers pass unchanged.
      if (h <= 0)
        h = 0;
      else if (h <= 5)
        h = 1;
      else if (h <= 12)
        h = 2;
      else if (h == 13)
        h = 3;
      else if (h == 14)
        h = 4;
      if (mitAlternativLasten) {
        einw.indexGruppe = h;
      } else if (h == 2) {
        AfxMessageBox("Beim Konvertieren der Einwirkungen ist ein Fehler mit einer alternativen Einwirkung aufgetreten");
      } else if (h >= 0 && h <= 4) {
        static constexpr int kList[5] = {0, 1, 2, 2, 3};
        // Without alternative loads the visible list has no row for group 2, so the later groups
        // move up one: library group 3 is at position 2 and group 4 at position 3.
        einw.indexGruppe = kList[h];
      }
      if (lknorm == 1) {
        einw.indexKategorie = 0;
      } else {
        static constexpr int kCategory[10] = {0, 0, 1, 2, 6, 7, 8, 9, 10, 11};
        // Old categories 1 to 9 are renumbered, 4 becoming 6 for instance; numbers outside that
        // range stay.
        if (einw.indexKategorie >= 1 && einw.indexKategorie <= 9) einw.indexKategorie = kCategory[einw.indexKategorie];
        if (h == 4) einw.indexKategorie = 0;
      }
    }
    // Must follow the conversion, since an old group number can turn out to be permanent only
    // there.
    ResetPermanent(einw);
    einwTab.Add(einw);
  }
  // Needs the load cases read above, from which the default actions take their numbers and texts.
  if (einwTab.GetSize() == 0) CreateSimplifiedEinw();

  // The factors of a combination are not part of the document; after reading, the results have
  // their texts only.
  resultTab.RemoveAll();
  const int results = VAVIR_FindFirstChild(element, "results");
  for (int child = VAVIR_FindFirstChild(results, "result"); child; child = VAVIR_FindNextChild(child, "result")) {
    LK_ResultType result;
    result.art = VAVIR_GetString(child, "art");
    result.regel = VAVIR_GetString(child, "regel");
    result.regelUser = VAVIR_GetString(child, "regelUser");
    result.desc = VAVIR_GetString(child, "desc");
    resultTab.Add(result);
  }
}

void CLKData::WriteXml(int input) {
  // Until SetNorm has been called the stored element stays untouched, so data that was merely read
  // cannot be overwritten.
  if (input == 0 || !normGewaehlt) return;
  // The whole element is replaced. Whatever it held that this object does not write again is gone
  // afterwards.
  VAVIR_DeleteAllElements(input, "lastUeberlagerung");
  const int element = VAVIR_AddChildElement(input, "lastUeberlagerung");
  VAVIR_SetInt(element, "modus", modus);
  VAVIR_SetInt(element, "lknorm", lknorm);
  VAVIR_SetInt(element, "version", 2);
  VAVIR_SetInt(element, "nachweisMitGammaInf", nachweisMitGammaInf ? 1 : 0);
  VAVIR_SetInt(element, "mitAlternativLasten", mitAlternativLasten ? 1 : 0);
  VAVIR_SetInt(element, "mitAlternativGruppen", mitAlternativGruppen ? 1 : 0);
  VAVIR_SetDouble(element, "schneeHoehe", schneeHoehe);
  VAVIR_SetDouble(element, "psi2_kran", psi2_kran);
  VAVIR_SetDouble(element, "GInfFactor", GInfFactor);

  // The variables are in place before RefreshSafetyFactors asks the library for its coefficients.
  if (lknorm == 2) KALVO_SetVariable(kalvoSession, "h", std::max(schneeHoehe, 1.0));
  if (lknorm >= 3 && lknorm <= 5) KALVO_SetVariable(kalvoSession, "psi2_kran", psi2_kran);
  // Titles, descriptions and factors come from the library's norm; without
  // it they are written back as read.
  CStringArray titles;
  if (!normFehlt) BuildEinwTitles(titles);
  // Without the norm the list of titles is empty, so the loop does not run and the titles read
  // earlier survive.
  for (INT_PTR i = 0; i < einwTab.GetSize() && i < titles.GetSize(); ++i) einwTab[i].title = titles[i];
  if (!normFehlt) RefreshSafetyFactors();
  sicherheitsbeiwerte.WriteXml(input);

  // RefreshSafetyFactors has just set the norm again, so normFehlt may have changed since the
  // titles were built.
  for (INT_PTR i = 0; i < einwTab.GetSize() && !normFehlt; ++i) {
    LK_EinwType& einw = einwTab[i];
    CStringArray groups;
    ListLoadGroups(groups);
    const CString group =
        einw.indexGruppe >= 0 && einw.indexGruppe < groups.GetSize() ? groups[einw.indexGruppe] : CString();
    CStringArray categories;
    ListCategories(group, categories);
    CString text;
    if (einw.indexKategorie >= 0 && einw.indexKategorie < categories.GetSize() && modus != 1)
      text = categories[einw.indexKategorie];
    // Mode 1 and groups without a usable category fall back to the kind of group, for example "1:
    // ständig".
    if (text.IsEmpty()) text = GroupKind(einw.indexGruppeHHHH);
    if (text.IsEmpty())
      einw.desc.Format("%d", einw.einw);
    else
      einw.desc.Format("%d: %s", einw.einw, text.GetString());
  }

  int lastfaelle = 0;
  for (INT_PTR i = 0; i < lastfallTab.GetSize(); ++i) {
    if (lastfallTab[i].lf <= 0 || lastfallTab[i].einw <= 0) continue;
    // The parent is created with the first record that qualifies, so no empty "lastfaelle" is
    // written. Records without a positive number and action are dropped here.
    if (lastfaelle == 0) lastfaelle = VAVIR_AddChildElement(element, "lastfaelle");
    const int child = VAVIR_AddChildElement(lastfaelle, "lastfall");
    VAVIR_SetInt(child, "lf", lastfallTab[i].lf);
    VAVIR_SetInt(child, "einw", lastfallTab[i].einw);
  }

  if (einwTab.GetSize() > 0) {
    const int einwirkungen = VAVIR_AddChildElement(element, "einwirkungen");
    for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
      LK_EinwType& einw = einwTab[i];
      if (einw.einw <= 0) continue;
      // Negative values become 0 in the record itself, not just in the document.
      if (einw.alternativgruppe < 1) einw.alternativgruppe = 0;
      const int child = VAVIR_AddChildElement(einwirkungen, "einwirkung");
      for (const EinwAttribute& a : kEinwAttributes) {
        // Mirrors ReadEinw: flags are stored as 1 or 0, which that method reads back as not equal
        // to 0.
        std::visit(
            [&](auto field) {
              using T = std::remove_reference_t<decltype(einw.*field)>;
              if constexpr (std::is_same_v<T, CString>)
                VAVIR_SetString(child, a.name, einw.*field);
              else if constexpr (std::is_same_v<T, bool>)
                VAVIR_SetInt(child, a.name, einw.*field ? 1 : 0);
              else
                VAVIR_SetInt(child, a.name, einw.*field);
            },
            a.field);
      }
    }
  }

  // Written even when there are no results, unlike the load cases and actions.
  const int results = VAVIR_AddChildElement(element, "results");
  for (INT_PTR i = 0; i < resultTab.GetSize(); ++i) {
    const int child = VAVIR_AddChildElement(results, "result");
    VAVIR_SetString(child, "art", resultTab[i].art);
    VAVIR_SetString(child, "regel", resultTab[i].regel);
    VAVIR_SetString(child, "regelUser", resultTab[i].regelUser);
    if (!resultTab[i].desc.IsEmpty()) VAVIR_SetString(child, "desc", resultTab[i].desc);
  }
}
