#include "LKData.h"

#include "TreloManager.h"
#include "VAVIR.h"

namespace {

CString Translate(LPCSTR text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "LKDlg", text)); }

bool ReadFlag(int element, const char* name, bool current) {
  return VAVIR_GetIntWithDefault(element, name, current ? 1 : 0, 0) != 0;
}

// A document of its own holding a copy of `element`; 0 for no element.
int KeepCopy(int element) {
  if (element == 0) return 0;
  const int doc = VAVIR_CreateDoc("");
  VAVIR_CloneElementTree(element, VAVIR_GetRootElement(doc));
  return doc;
}

}  // namespace

CLKData::CLKData(CBaseData* pOwner)
    : owner(pOwner),
      lknorm(1),
      modus(3),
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
      schneeHoehe(0.0),
      psi2_kran(0.77),
      GInfFactor(1.0),
      m_hKeptFactorsDoc(0) {}

CLKData::~CLKData() {
  if (m_hKeptFactorsDoc != 0) VAVIR_CloseDoc(m_hKeptFactorsDoc);
}

void CLKData::SetModus(int newModus) {
  if (newModus < 1 || newModus > 3) AfxMessageBox(Translate("CLKData::SetModus unzulässiger Modus vorgegeben"));
  modus = newModus;
}

void CLKData::SetNorm(int newNorm) {
  const int oldNorm = lknorm;
  lknorm = newNorm;
  // The EC code numbers the categories of the variable actions otherwise.
  static constexpr int kToEC[12] = {1, 3, 4, 5, 6, 7, 8, 11, 10, 12, 15, 16};
  static constexpr int kFromEC[17] = {0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 8, 7, 9, 11, 11, 10, 11};
  const bool toEC = (oldNorm == 0 || oldNorm == 4 || oldNorm == 5) && newNorm == 3;
  const bool fromEC = oldNorm == 3 && (newNorm == 0 || newNorm == 4 || newNorm == 5);
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    LK_EinwType& einw = einwTab[i];
    if (einw.indexGruppe != 1 && einw.indexGruppe != 2) continue;
    const int c = einw.indexKategorie;
    if (toEC && c >= 0 && c < 12) einw.indexKategorie = kToEC[c];
    if (fromEC && c >= 0 && c < 17) einw.indexKategorie = kFromEC[c];
  }
  normGewaehlt = true;
}

BOOL CLKData::HasAccidentalEinw() const {
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    if (einwTab[i].einw > 0 && einwTab[i].indexGruppeHHHH == 3) return TRUE;
  }
  return FALSE;
}

void CLKData::UpdateEinwFromLastfaelle() {
  lastfaelleJeEinw.RemoveAll();
  for (INT_PTR i = 0; i < lastfallTab.GetSize(); ++i) {
    const int n = lastfallTab[i].einw;
    // A negative action number names no action.
    if (n < 0) continue;
    if (lastfaelleJeEinw.GetSize() < n + 1) lastfaelleJeEinw.SetSize(n + 1);
    CString text = lastfaelleJeEinw[n];
    if (!text.IsEmpty()) text += ", ";
    text.AppendFormat("%d ", lastfallTab[i].lf);
    lastfaelleJeEinw[n] = text;
  }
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
  for (INT_PTR i = 0; i < einwTab.GetSize(); ++i) {
    const int n = einwTab[i].einw;
    einwTab[i].lastfaelle = n >= 0 && n < lastfaelleJeEinw.GetSize() ? lastfaelleJeEinw[n] : CString();
  }
  if (!mitLastfallZuordnung) return;
  for (INT_PTR i = einwTab.GetSize() - 1; i >= 0; --i) {
    bool used = false;
    for (INT_PTR k = 0; k < lastfallTab.GetSize() && !used; ++k) used = lastfallTab[k].einw == einwTab[i].einw;
    if (!used) einwTab.RemoveAt(i);
  }
}

BOOL CLKData::GenerateCombinations(BOOL bInteractive) {
  (void)bInteractive;
  // The combinations come from the load-combination library, which is not
  // part of the system yet: the stored combinations stay as they are.
  return FALSE;
}

// ---- Document form ----------------------------------------------------------

void CLKData::ReadXml(int input) {
  if (input == 0) return;
  lknorm = 1;
  const int element = VAVIR_FindFirstChild(input, "lastUeberlagerung");
  if (element == 0) return;
  modus = VAVIR_GetInt(element, "modus");
  lknorm = VAVIR_GetIntWithDefault(element, "lknorm", 0, 0);
  version = VAVIR_GetIntWithDefault(element, "version", 0, 0);
  nachweisMitGammaInf = ReadFlag(element, "nachweisMitGammaInf", true);
  mitAlternativLasten = ReadFlag(element, "mitAlternativLasten", mitAlternativLasten);
  mitAlternativGruppen = ReadFlag(element, "mitAlternativGruppen", mitAlternativGruppen);
  schneeHoehe = VAVIR_GetDouble(element, "schneeHoehe");
  psi2_kran = 0.77;
  GInfFactor = VAVIR_GetDoubleWithDefault(element, "GInfFactor", 1.0, 0);

  // The factors cannot be taken apart yet; a document without them leaves
  // the ones read before.
  const int factors = VAVIR_FindFirstChild(element, "sicherheitsbeiwerte");
  if (factors != 0) {
    if (m_hKeptFactorsDoc != 0) VAVIR_CloseDoc(m_hKeptFactorsDoc);
    m_hKeptFactorsDoc = KeepCopy(factors);
  }

  lastfallTab.RemoveAll();
  const int lastfaelle = VAVIR_FindFirstChild(element, "lastfaelle");
  for (int child = VAVIR_FindFirstChild(lastfaelle, "lastfall"); child != 0;
       child = VAVIR_FindNextChild(child, "lastfall")) {
    LK_LastfallType lastfall;
    lastfall.lf = VAVIR_GetInt(child, "lf");
    lastfall.einw = VAVIR_GetInt(child, "einw");
    lastfallTab.Add(lastfall);
  }

  einwTab.RemoveAll();
  const int einwirkungen = VAVIR_FindFirstChild(element, "einwirkungen");
  for (int child = VAVIR_FindFirstChild(einwirkungen, "einwirkung"); child != 0;
       child = VAVIR_FindNextChild(child, "einwirkung")) {
    LK_EinwType einw;
    einw.einw = VAVIR_GetInt(child, "einw");
    einw.title = VAVIR_GetString(child, "title");
    einw.lastfaelle = VAVIR_GetString(child, "lastfaelle");
    einw.indexGruppe = VAVIR_GetInt(child, "indexGruppe");
    einw.indexGruppeHHHH = VAVIR_GetInt(child, "indexGruppeHHHH");
    einw.indexKategorie = VAVIR_GetInt(child, "indexKategorie");
    einw.indexKLED = VAVIR_GetInt(child, "indexKLED");
    einw.einwNichtAufteilen = VAVIR_GetInt(child, "einwNichtAufteilen") != 0;
    einw.lastfallMax = VAVIR_GetInt(child, "lastfallMax");
    einw.lastfallMin = VAVIR_GetInt(child, "lastfallMin");
    einw.alternativgruppe = VAVIR_GetInt(child, "alternativgruppe");
    einw.desc = VAVIR_GetString(child, "desc");
    einw.readonly = VAVIR_GetInt(child, "readonly") != 0;
    einw.maxmin = VAVIR_GetInt(child, "maxmin");
    einw.indexLuda = VAVIR_GetInt(child, "indexLuda");
    if (einw.indexGruppeHHHH == 0 && einw.indexGruppe > 0) einw.indexGruppeHHHH = einw.indexGruppe;
    if (einw.indexGruppeHHHH == 0) {
      // A permanent action has none of the options of the variable ones.
      einw.alternativgruppe = 0;
      einw.einwNichtAufteilen = false;
      einw.indexKLED = 0;
      einw.indexKategorie = 0;
    }
    einwTab.Add(einw);
  }

  resultTab.RemoveAll();
  const int results = VAVIR_FindFirstChild(element, "results");
  for (int child = VAVIR_FindFirstChild(results, "result"); child != 0; child = VAVIR_FindNextChild(child, "result")) {
    LK_ResultType result;
    result.art = VAVIR_GetString(child, "art");
    result.regel = VAVIR_GetString(child, "regel");
    result.regelUser = VAVIR_GetString(child, "regelUser");
    result.desc = VAVIR_GetString(child, "desc");
    resultTab.Add(result);
  }
}

void CLKData::WriteXml(int input) {
  if (input == 0 || !normGewaehlt) return;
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

  if (m_hKeptFactorsDoc != 0) {
    const int kept = VAVIR_FindFirstChild(VAVIR_GetRootElement(m_hKeptFactorsDoc), "sicherheitsbeiwerte");
    if (kept != 0) VAVIR_CloneElementTree(kept, element);
  }

  int lastfaelle = 0;
  for (INT_PTR i = 0; i < lastfallTab.GetSize(); ++i) {
    if (lastfallTab[i].lf <= 0 || lastfallTab[i].einw <= 0) continue;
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
      if (einw.alternativgruppe < 1) einw.alternativgruppe = 0;
      const int child = VAVIR_AddChildElement(einwirkungen, "einwirkung");
      VAVIR_SetInt(child, "einw", einw.einw);
      VAVIR_SetString(child, "title", einw.title);
      VAVIR_SetString(child, "lastfaelle", einw.lastfaelle);
      VAVIR_SetInt(child, "indexGruppe", einw.indexGruppe);
      VAVIR_SetInt(child, "indexGruppeHHHH", einw.indexGruppeHHHH);
      VAVIR_SetInt(child, "indexKategorie", einw.indexKategorie);
      VAVIR_SetInt(child, "indexKLED", einw.indexKLED);
      VAVIR_SetInt(child, "einwNichtAufteilen", einw.einwNichtAufteilen ? 1 : 0);
      VAVIR_SetInt(child, "lastfallMax", einw.lastfallMax);
      VAVIR_SetInt(child, "lastfallMin", einw.lastfallMin);
      VAVIR_SetInt(child, "alternativgruppe", einw.alternativgruppe);
      VAVIR_SetString(child, "desc", einw.desc);
      VAVIR_SetInt(child, "readonly", einw.readonly ? 1 : 0);
      VAVIR_SetInt(child, "maxmin", einw.maxmin);
      VAVIR_SetInt(child, "indexLuda", einw.indexLuda);
    }
  }

  const int results = VAVIR_AddChildElement(element, "results");
  for (INT_PTR i = 0; i < resultTab.GetSize(); ++i) {
    const int child = VAVIR_AddChildElement(results, "result");
    VAVIR_SetString(child, "art", resultTab[i].art);
    VAVIR_SetString(child, "regel", resultTab[i].regel);
    VAVIR_SetString(child, "regelUser", resultTab[i].regelUser);
    if (!resultTab[i].desc.IsEmpty()) VAVIR_SetString(child, "desc", resultTab[i].desc);
  }
}
