// Reading and writing a wall position: the order of the sections, the
// fix-ups after reading, and the sections "steu", "ausg" (with "user"),
// "mate", "expositionsklassen" and "rissenachweis".
#include "KesuData.h"
#include "MateHandler.h"
#include "MaterialRef.h"
#include "NormNames.h"
#include "VAVIR.h"
#include "texttools.h"

namespace {

// An element handle of 0 means not found. Using this instead of a plain add lets two writers share
// one element, as CSteuValues::WriteXml and WriteCalcControl do with "steu".
int FindOrAddChild(int element, const char* name) {
  const int child = VAVIR_FindFirstChild(element, name);
  return child != 0 ? child : VAVIR_AddChildElement(element, name);
}

// An int attribute with a default for when it is missing.
int GetInt(int element, const char* name, int defaultValue) {
  return VAVIR_GetIntWithDefault(element, name, defaultValue, 0);
}

// The sketch options in the order of the document, with their defaults when
// a document lacks them.
struct SteuOption {
  const char* name;
  // A pointer to member lets one table drive both reading and writing, so the attribute name and
  // the field cannot drift apart. A new option needs just one new entry.
  BOOL CSteuValues::*member;
  int defaultValue;
};

// The options are split into several tables because WriteXml puts other attributes, such as the
// font sizes and the sketch files, between them. Moving an entry from one table to another changes
// the order in the document.
constexpr SteuOption kSketchOptions[] = {
    {"bemassung2d", &CSteuValues::bemassung2d, 1}, {"bemassung3d", &CSteuValues::bemassung3d, 1},
    {"lasten2d", &CSteuValues::lasten2d, 1},       {"lasten3d", &CSteuValues::lasten3d, 1},
    {"hlasten2d", &CSteuValues::hlasten2d, 1},     {"hlasten3d", &CSteuValues::hlasten3d, 1},
    {"vlasten2d", &CSteuValues::vlasten2d, 1},     {"vlasten3d", &CSteuValues::vlasten3d, 1},
    {"zlasten2d", &CSteuValues::zlasten2d, 1},     {"zlasten3d", &CSteuValues::zlasten3d, 1},
    {"auflager2d", &CSteuValues::auflager2d, 1},   {"auflager3d", &CSteuValues::auflager3d, 1},
};

// The defaults decide how a document without the attribute looks: soil, groundwater and layers are
// shown, while the koecherloch and querschnittsverst options stay off.
constexpr SteuOption kSketchOptions2[] = {
    {"erdreich2d", &CSteuValues::erdreich2d, 1},
    {"erdreich3d", &CSteuValues::erdreich3d, 1},
    {"grundwasser2d", &CSteuValues::grundwasser2d, 1},
    {"grundwasser3d", &CSteuValues::grundwasser3d, 1},
    {"schichten2d", &CSteuValues::schichten2d, 1},
    {"schichten3d", &CSteuValues::schichten3d, 1},
    {"koecherloch2d", &CSteuValues::koecherloch2d, 0},
    {"koecherloch3d", &CSteuValues::koecherloch3d, 0},
    {"querschnittsverst2d", &CSteuValues::querschnittsverst2d, 0},
    {"querschnittsverst3d", &CSteuValues::querschnittsverst3d, 0},
    {"fundtransparent2d", &CSteuValues::fundtransparent2d, 1},
    {"fundtransparent3d", &CSteuValues::fundtransparent3d, 1},
};

constexpr SteuOption kResultSketchOptions[] = {
    {"skizzeresult_geom", &CSteuValues::skizzeresult_geom, 0},
    {"skizzeresult_bome", &CSteuValues::skizzeresult_bome, 0},
    {"skizzeresult_bewe", &CSteuValues::skizzeresult_bewe, 0},
    {"skizzeresult_stue", &CSteuValues::skizzeresult_stue, 0},
    {"skizzeresult_gebr", &CSteuValues::skizzeresult_gebr, 0},
    {"skizzeresult_stand", &CSteuValues::skizzeresult_stand, 0},
    {"skizzeresult_beme", &CSteuValues::skizzeresult_beme, 0},
    {"skizzeresult_spann_kopf", &CSteuValues::skizzeresult_spann_kopf, 0},
    {"skizzeresult_spann_fuss", &CSteuValues::skizzeresult_spann_fuss, 0},
    {"skizzeresult_spann_mitte", &CSteuValues::skizzeresult_spann_mitte, 0},
    {"skizzeresult_schub_kopf", &CSteuValues::skizzeresult_schub_kopf, 0},
    {"skizzeresult_schub_fuss", &CSteuValues::skizzeresult_schub_fuss, 0},
    {"skizzeresult_schub_mitte", &CSteuValues::skizzeresult_schub_mitte, 0},
    {"skizzeresult_druck_kopf", &CSteuValues::skizzeresult_druck_kopf, 0},
    {"skizzeresult_druck_fuss", &CSteuValues::skizzeresult_druck_fuss, 0},
    {"skizzeresult_druck_mitte", &CSteuValues::skizzeresult_druck_mitte, 0},
    {"skizzeresult_druck_zusatz", &CSteuValues::skizzeresult_druck_zusatz, 0},
    {"skizzeresult_norm", &CSteuValues::skizzeresult_norm, 0},
    {"skizzeresult_auflast", &CSteuValues::skizzeresult_auflast, 0},
};

// The output switches in the order of the document.
struct AusgSwitch {
  const char* name;
  BOOL CKesuData::CAusgValues::*member;
};

using Ausg = CKesuData::CAusgValues;
// The same table serves "ausg" and its child "user", so an entry added here appears in both.
// Unlike the sketch options the switches carry no default of their own.
constexpr AusgSwitch kAusgSwitches[] = {
    {"systemundbelastung", &Ausg::systemundbelastung},
    {"exposition", &Ausg::exposition},
    {"schnittgroessen_boden", &Ausg::schnittgroessen_boden},
    {"bodenmechanischenachweise", &Ausg::bodenmechanischenachweise},
    {"gleiten_wand", &Ausg::gleiten_wand},
    {"schnittgroessen_wand", &Ausg::schnittgroessen_wand},
    {"wandbemessung", &Ausg::wandbemessung},
    {"rissewand", &Ausg::rissewand},
    {"fundamentbemessung", &Ausg::fundamentbemessung},
    {"rissefund", &Ausg::rissefund},
    {"alle_lastfaelle", &Ausg::alle_lastfaelle},
    {"relevante_lastfaelle", &Ausg::relevante_lastfaelle},
    {"listing_system", &Ausg::listing_system},
    {"listing_erddruck_boden", &Ausg::listing_erddruck_boden},
    {"listing_erddruck_wand", &Ausg::listing_erddruck_wand},
    {"listing_erdwiderstand", &Ausg::listing_erdwiderstand},
    {"listing_wasserdruck", &Ausg::listing_wasserdruck},
    {"listing_bodenpressung", &Ausg::listing_bodenpressung},
    {"vorgabe", &Ausg::vorgabe},
};

// The wall's design choices, which a "G2" position (a gravity wall) never
// has in the user's output choice.
void ClearWallDesignChoices(Ausg& values) {
  // Leaves exposition and schnittgroessen_wand alone. In the user's own choice these two survive,
  // whereas ClearGravityWallOutput clears them as well for the output in force.
  values.wandbemessung = FALSE;
  values.rissewand = FALSE;
  values.fundamentbemessung = FALSE;
  values.rissefund = FALSE;
  values.listing_erddruck_wand = FALSE;
}

// A gravity wall has no wall design, so its output shows none.
void ClearGravityWallOutput(Ausg& values) {
  values.exposition = FALSE;
  values.schnittgroessen_wand = FALSE;
  ClearWallDesignChoices(values);
}

// Files before this version keep their loads in three lists of their own.
constexpr double kVersionWithLoadList = 15.2;

// A copy of a position's "mate" element, kept in a document of its own
// while the position's "input" is removed and written anew.
class KeptMaterials {
 public:
  // Without a "mate" no document is created and doc_ stays 0. Otherwise the tree is cloned into a
  // separate document, because a handle into the old "input" would be useless once Save deletes
  // that element.
  explicit KeptMaterials(int mate) {
    if (mate == 0) return;
    doc_ = VAVIR_CreateDoc("");
    VAVIR_CloneElementTree(mate, VAVIR_GetRootElement(doc_));
  }
  ~KeptMaterials() {
    if (doc_ != 0) VAVIR_CloseDoc(doc_);
  }
  // Copying is barred because the destructor closes the document, and two copies would close the
  // same one twice.
  KeptMaterials(const KeptMaterials&) = delete;
  KeptMaterials& operator=(const KeptMaterials&) = delete;

  // Puts the copy back as the "mate" of the new `input`, where the writer of
  // the references finds the embedded objects it may keep.
  void RestoreInto(int input) const {
    const int mate = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc_), "mate");
    // The copy goes in only where "input" has no "mate" yet, so the element cannot appear twice.
    // FindOrAddChild in WriteMate then finds the restored element and writes into it.
    if (mate != 0 && input != 0 && VAVIR_FindFirstChild(input, "mate") == 0) VAVIR_CloneElementTree(mate, input);
  }

 private:
  int doc_ = 0;
};

}  // namespace

// ---- Control values ("steu") ------------------------------------------------

void CSteuValues::ReadXml(int input) {
  const int element = VAVIR_FindFirstChild(input, elementName);
  // Without the element the values stay as they were, which during Load means as Reset left them.
  if (element == 0) return;
  berart = VAVIR_GetInt(element, "berart");
  lastfall = VAVIR_GetInt(element, "lastfall");
  bLastfall3 = GetInt(element, "bLastfall3", 1);
  for (const SteuOption& option : kSketchOptions) this->*option.member = GetInt(element, option.name, option.defaultValue);
  schriftgrad2d = VAVIR_GetDoubleWithDefault(element, "schriftgrad2d", 1.0, 0);
  schriftgrad3d = VAVIR_GetDoubleWithDefault(element, "schriftgrad3d", 1.0, 0);
  skizze2d = GetInt(element, "skizze2d", 1);
  skizze3d = GetInt(element, "skizze3d", 1);
  skizze2d_datei = VAVIR_GetString(element, "skizze2d_datei");
  skizze3d_datei = VAVIR_GetString(element, "skizze3d_datei");
  for (const SteuOption& option : kSketchOptions2) this->*option.member = GetInt(element, option.name, option.defaultValue);
  ausgabesw = GetInt(element, "ausgabesw", 0) != 0;
  for (const SteuOption& option : kResultSketchOptions) {
    this->*option.member = GetInt(element, option.name, option.defaultValue);
  }

  // A stored view shorter than one float is no view.
  perspektive3d.RemoveAll();
  const int length = VAVIR_GetBinDataLength(element, "perspektive3d");
  // The length is in bytes and four bytes make one float: 64 bytes give 16 values, and 66 bytes
  // also give 16, with the rest not asked for. The list was emptied before, so a missing view does
  // not leave an earlier one behind.
  if (length > 3) {
    perspektive3d.SetSize(length / 4);
    VAVIR_GetBinData(element, "perspektive3d", perspektive3d.GetData(), static_cast<int>(perspektive3d.GetSize()) * 4);
  }

  const int norm = VAVIR_FindFirstChild(element, "norm");
  if (norm != 0) {
    // A missing attribute gives -1, the same value the constructor sets. If the whole "norm"
    // element is absent, the values are not touched.
    last = GetInt(norm, "last", -1);
    beton = GetInt(norm, "beton", -1);
    stahl = GetInt(norm, "stahl", -1);
    verbund = GetInt(norm, "verbund", -1);
    holz = GetInt(norm, "holz", -1);
    mauer = GetInt(norm, "mauer", -1);
    geo = GetInt(norm, "geo", -1);
    grund = GetInt(norm, "grund", -1);
  }
}

void CSteuValues::WriteXml(int input) {
  const int element = FindOrAddChild(input, elementName);
  VAVIR_SetInt(element, "berart", berart);
  VAVIR_SetInt(element, "lastfall", lastfall);
  VAVIR_SetInt(element, "bLastfall3", bLastfall3);
  for (const SteuOption& option : kSketchOptions) VAVIR_SetInt(element, option.name, this->*option.member);
  VAVIR_SetDouble(element, "schriftgrad2d", schriftgrad2d);
  VAVIR_SetDouble(element, "schriftgrad3d", schriftgrad3d);
  VAVIR_SetInt(element, "skizze2d", skizze2d);
  VAVIR_SetInt(element, "skizze3d", skizze3d);
  VAVIR_SetString(element, "skizze2d_datei", skizze2d_datei);
  VAVIR_SetString(element, "skizze3d_datei", skizze3d_datei);
  for (const SteuOption& option : kSketchOptions2) VAVIR_SetInt(element, option.name, this->*option.member);
  VAVIR_SetInt(element, "ausgabesw", ausgabesw ? 1 : 0);
  for (const SteuOption& option : kResultSketchOptions) VAVIR_SetInt(element, option.name, this->*option.member);
  // An empty view writes no attribute. Since Save builds "input" anew, no older view stays behind,
  // and the next reading finds none. The size is given in bytes, so 16 floats are passed as 64.
  if (perspektive3d.GetSize() > 0) {
    VAVIR_SetBinData(element, "perspektive3d", static_cast<int>(perspektive3d.GetSize()) * 4, perspektive3d.GetData(),
                     1);
  }
}

// ---- Calculation control (also "steu") --------------------------------------

void CKesuData::ReadCalcControl(int input) {
  // Reads the same "steu" element a second time, now for the fields held by CKesuData itself.
  // berart and lastfall thus exist twice in memory, here and in steu, and NormaliseVariant later
  // brings the two berart values together. The three sketch options use the defaults of the table
  // above, so reading them again gives the same result.
  const int element = VAVIR_FindFirstChild(input, "steu");
  if (element == 0) return;
  berart = VAVIR_GetInt(element, "berart");
  lastfall = VAVIR_GetInt(element, "lastfall");
  nwstand = VAVIR_GetInt(element, "nwstand");
  erhstand = VAVIR_GetDouble(element, "erhstand");
  nwwand = VAVIR_GetInt(element, "nwwand");
  erhwand = VAVIR_GetDouble(element, "erhwand");
  kumlag = VAVIR_GetInt(element, "kumlag");
  steu.grundwasser3d = GetInt(element, "grundwasser3d", 1);
  steu.schichten2d = GetInt(element, "schichten2d", 1);
  steu.schichten3d = GetInt(element, "schichten3d", 1);
}

void CKesuData::WriteCalcControl(int input) {
  const int element = FindOrAddChild(input, "steu");
  // Save calls this after steu.WriteXml, so berart and lastfall written here replace those of steu
  // in the shared element. The values of CKesuData are the ones that reach the document; swapping
  // the two calls would turn that round.
  VAVIR_SetInt(element, "berart", berart);
  VAVIR_SetInt(element, "lastfall", lastfall);
  VAVIR_SetInt(element, "nwstand", nwstand);
  VAVIR_SetDouble(element, "erhstand", erhstand);
  VAVIR_SetInt(element, "nwwand", nwwand);
  VAVIR_SetDouble(element, "erhwand", erhwand);
  VAVIR_SetInt(element, "kumlag", kumlag);
  VAVIR_SetInt(element, "grundwasser3d", steu.grundwasser3d);
  VAVIR_SetInt(element, "schichten2d", steu.schichten2d);
  VAVIR_SetInt(element, "schichten3d", steu.schichten3d);
}

// ---- Output control ("ausg", "ausg/user") -----------------------------------

void CKesuData::ReadAusg(int element, LPCSTR childName, CAusgValues& values) {
  // The element passed in is the parent: "input" for "ausg", but the "ausg" element for "user". If
  // the child is missing, the switches keep their present values.
  const int child = VAVIR_FindFirstChild(element, childName);
  if (child == 0) return;
  for (const AusgSwitch& option : kAusgSwitches) values.*option.member = VAVIR_GetInt(child, option.name);
}

void CKesuData::WriteAusg(int element, LPCSTR childName, const CAusgValues& values) {
  const int child = FindOrAddChild(element, childName);
  for (const AusgSwitch& option : kAusgSwitches) VAVIR_SetInt(child, option.name, values.*option.member);
}

// ---- Materials ("mate") -----------------------------------------------------

void CKesuData::ReadMate(int input) {
  const int element = VAVIR_FindFirstChild(input, "mate");
  if (element == 0) return;
  // The null arguments stand for parts the position does not keep. For concrete both group and
  // name are stored; for reinforcing steel just the name, because WriteMate supplies the fixed
  // group "Betonstahl".
  ReadMaterialRef(element, "beton_fundament", nullptr, &mate.beton_fund_gruppe, &mate.beton_fund_spez, nullptr, TRUE);
  ReadMaterialRef(element, "beton_wand", nullptr, &mate.beton_wand_gruppe, &mate.beton_wand_spez, nullptr, TRUE);
  ReadMaterialRef(element, "betonstahl_fundament", nullptr, nullptr, &mate.stahl_fund_spez, nullptr, TRUE);
  ReadMaterialRef(element, "betonstahl_wand", nullptr, nullptr, &mate.stahl_wand_spez, nullptr, TRUE);
}

// Has to run after the kept copy was put back into "input", since a reference that the catalogues
// cannot refresh takes its embedded object from there.
void CKesuData::WriteMate(int input, int normCode) {
  const int element = FindOrAddChild(input, "mate");
  WriteMaterialRef(element, "beton_fundament", "Beton", mate.beton_fund_gruppe, mate.beton_fund_spez, normCode, "");
  WriteMaterialRef(element, "beton_wand", "Beton", mate.beton_wand_gruppe, mate.beton_wand_spez, normCode, "");
  WriteMaterialRef(element, "betonstahl_fundament", "Stahl", "Betonstahl", mate.stahl_fund_spez, normCode, "");
  WriteMaterialRef(element, "betonstahl_wand", "Stahl", "Betonstahl", mate.stahl_wand_spez, normCode, "");
}

// ---- Exposure classes and crack widths --------------------------------------

void CKesuData::ReadRiss(int element, CRissValues& values) {
  // A document without this element leaves the values untouched, so ReadExpo can pass on the
  // handles it looked up without testing them.
  if (element == 0) return;
  values.last = VAVIR_GetInt(element, "last");
  values.zwang = VAVIR_GetInt(element, "zwang");
  values.rissweite = VAVIR_GetInt(element, "rissweite");
  values.stabbuendel = VAVIR_GetInt(element, "stabbuendel");
  // These two go through CDouble and not through a plain attribute read, because they are linked
  // to the parser in SetParser like the other entered numbers. WriteRiss uses the matching CDouble
  // writer, and the two must stay in step.
  values.stabdurchmessergeschaetzt.ReadElement(element, "stabdurchmessergeschaetzt");
  values.fcteff.ReadElement(element, "fcteff");
  values.kc = VAVIR_GetInt(element, "kc");
  values.hydratation = VAVIR_GetInt(element, "hydratation");
}

void CKesuData::WriteRiss(int element, CRissValues& values) {
  VAVIR_SetInt(element, "last", values.last);
  VAVIR_SetInt(element, "zwang", values.zwang);
  VAVIR_SetInt(element, "rissweite", values.rissweite);
  VAVIR_SetInt(element, "stabbuendel", values.stabbuendel);
  CDouble::WriteXml(element, "stabdurchmessergeschaetzt", values.stabdurchmessergeschaetzt);
  CDouble::WriteXml(element, "fcteff", values.fcteff);
  VAVIR_SetInt(element, "kc", values.kc);
  VAVIR_SetInt(element, "hydratation", values.hydratation);
}

// The exposure classes are read by the rules of m_nNorm, so the norm has to be settled before this
// is called.
void CKesuData::ReadExpo(int input) {
  const int expo = VAVIR_FindFirstChild(input, "expositionsklassen");
  const int wand = VAVIR_FindFirstChild(expo, "wand");
  const int fund = VAVIR_FindFirstChild(expo, "fund");
  const int riss = VAVIR_FindFirstChild(input, "rissenachweis");
  const int rissWand = VAVIR_FindFirstChild(riss, "wand");
  const int rissFund = VAVIR_FindFirstChild(riss, "fund");

  expo_wand.ReadXml(m_nNorm, wand, 0);
  // The wall element also decides about the foundation's concrete, cover and crack width. Without
  // it the foundation still gets its exposure classes, but those three keep their present values.
  // WriteExpo creates both elements together, so its documents take the first branch.
  if (wand != 0) {
    wand_beton = VAVIR_GetString(wand, "beton");
    wand_cnom = VAVIR_GetDouble(wand, "cnom");
    wand_riss = VAVIR_GetDouble(wand, "riss");
    expo_fund.ReadXml(m_nNorm, fund, 0);
    fund_beton = VAVIR_GetString(fund, "beton");
    fund_cnom = VAVIR_GetDouble(fund, "cnom");
    fund_riss = VAVIR_GetDouble(fund, "riss");
  } else {
    expo_fund.ReadXml(m_nNorm, fund, 0);
  }
  ReadRiss(rissWand, riss_wand);
  ReadRiss(rissFund, riss_fund);
}

void CKesuData::WriteExpo(int input) {
  // Adds the elements without looking for existing ones. That works because Save has just created
  // "input" anew; a second call on the same element would add a second set.
  const int expo = VAVIR_AddChildElement(input, "expositionsklassen");
  const int wand = VAVIR_AddChildElement(expo, "wand");
  const int fund = VAVIR_AddChildElement(expo, "fund");
  expo_wand.WriteXml(m_nNorm, wand, 0);
  expo_fund.WriteXml(m_nNorm, fund, 0);
  VAVIR_SetString(wand, "beton", wand_beton);
  VAVIR_SetDouble(wand, "cnom", wand_cnom);
  VAVIR_SetDouble(wand, "riss", wand_riss);
  VAVIR_SetString(fund, "beton", fund_beton);
  VAVIR_SetDouble(fund, "cnom", fund_cnom);
  VAVIR_SetDouble(fund, "riss", fund_riss);

  const int riss = VAVIR_AddChildElement(input, "rissenachweis");
  WriteRiss(VAVIR_AddChildElement(riss, "wand"), riss_wand);
  WriteRiss(VAVIR_AddChildElement(riss, "fund"), riss_fund);
}

// ---- The whole position -----------------------------------------------------

void CKesuData::Load(int hDoc) {
  // Comes before the reading because the section readers leave their values alone when an element
  // is missing. Without it, parts of the position loaded before would show through.
  Reset();
  CBaseData::Load(hDoc);

  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(hDoc), "input");
  // With no "input" the later steps are skipped too, so the position stays as Reset and the base
  // class left it.
  if (input == 0) return;

  const int ausgElement = VAVIR_FindFirstChild(input, "ausg");
  // "user" lies inside "ausg", so without the outer element there is nothing to read for either.
  if (ausgElement != 0) {
    ReadAusg(input, "ausg", ausg);
    ReadAusg(ausgElement, "user", user);
  }
  steu.ReadXml(input);
  ReadCalcControl(input);
  ReadMate(input);
  ReadGeom(input);
  ReadBeme(input);
  ReadBome(input);
  ReadBowaTal(input);
  ReadBowaLayers(input);
  ReadLast(input);
  ReadTeil(input);
  ReadBomeFurther(input);

  ApplySoilTabCaption();

  // The limit itself counts as new: a 15.1 document is converted, a 15.2 document is not. The
  // sections have been read by now, and the conversion goes back to "input" for the old loads.
  if (m_dVersion < kVersionWithLoadList) ConvertOldLoads(input);

  // Moves two old codes to their present values: 0 becomes 20 and 1 becomes 21. Other values pass
  // unchanged, so loading a position again after saving does no harm.
  if (bome.dinart == 0) {
    bome.dinart = 20;
  } else if (bome.dinart == 1) {
    bome.dinart = 21;
  }
  // PrepareLoadCombinations knows just 0 and 1. A 2 left standing would switch on neither of its
  // pairs.
  if (lastfall == 2) lastfall = 0;

  // A template position takes the norms of the user's default norm.
  ApplyTemplateNorm(1, 0, 12, 30);
  ApplyTemplateLoadNorm(0, 3, 2, 3);

  // Stands after the template norms, because the exposure classes are read by the norm that is
  // valid from there on.
  ReadExpo(input);
  ApplyCatalogueUnitWeights();
  // Must come before the load combinations are prepared: it clears the crack proofs of a gravity
  // wall, which PrepareLoadCombinations reads from ausg.
  NormaliseVariant();

  UpdateVariables();
  if (m_pPreviewDlg != nullptr && s_pfnRestoreView3D != nullptr) s_pfnRestoreView3D(m_pPreviewDlg);

  FillEmptyMaterialNames();
  PrepareLoadCombinations();
}

void CKesuData::Save(int hDoc) {
  // The combinations are brought up to date before the first write, so the document is saved with
  // those that fit the present load cases.
  m_LKData.UpdateEinwFromLastfaelle();
  m_LKData.GenerateCombinations();

  const int root = VAVIR_GetRootElement(hDoc);
  // The material references carry copies of their catalogue objects, which
  // may be the only ones left (a damaged catalogue, a class only this
  // position holds): they are set aside while "input" is written anew, so
  // that a reference the catalogues cannot refresh keeps its copy.
  const KeptMaterials kept(VAVIR_FindFirstChild(VAVIR_FindFirstChild(root, "input"), "mate"));
  const int oldInput = VAVIR_FindFirstChild(root, "input");
  // May happen only after the materials have been set aside, because their elements lie below the
  // one deleted here. Removing the whole element also drops sections and attributes that are not
  // written again.
  if (oldInput != 0) VAVIR_DeleteElement(oldInput);
  CBaseData::Save(hDoc);
  // The base class has saved its part by now; without a root element there is nowhere to put the
  // sections of the wall.
  if (root == 0) return;

  if (IsVariant("G2")) ClearWallDesignChoices(user);

  const int input = FindOrAddChild(root, "input");
  steu.WriteXml(input);
  WriteCalcControl(input);

  // Reads back the calculation type that WriteCalcControl has just stored, so the decision follows
  // what the document says. Type 3 is the one NormaliseVariant gives a "G2" position. The clearing
  // changes ausg in memory too, and must come before it is written.
  if (VAVIR_GetInt(VAVIR_FindFirstChild(input, "steu"), "berart") == 3) ClearGravityWallOutput(ausg);
  WriteAusg(input, "ausg", ausg);
  // Relies on the call before, which has created the "ausg" element that "user" is placed in.
  WriteAusg(VAVIR_FindFirstChild(input, "ausg"), "user", user);

  // Belongs between the deletion of the old "input" and WriteMate. Later would be too late, as
  // WriteMate looks for the embedded objects and creates a "mate" of its own if there is none.
  kept.RestoreInto(input);
  WriteMate(input, m_nNorm);
  WriteGeom(input);
  WriteBeme(input);
  WriteBome(input);
  WriteLast(input);
  WriteBowaTal(input);
  WriteBowaLayers(input);
  WriteTeil(input);
  WriteBomeFurther(input);
  WriteExpo(input);
}

// ---- Steps of Load after the sections ---------------------------------------

void CKesuData::ApplySoilTabCaption() {
  // The caption follows the variant on every load, so that a cantilever
  // wall loaded after a gabion wall gets its own caption back.
  if (m_pMainDlg == nullptr || s_pfnSetTabCaption == nullptr) return;
  s_pfnSetTabCaption(m_pMainDlg, 4, GetSoilTabCaption());
}

// Fills in the unit weight of the concrete where the document had none. It needs the material
// groups and names from ReadMate and the valid norm, which together select the catalogue entry.
void CKesuData::ApplyCatalogueUnitWeights() {
  const CString normName = GetNormName(m_nNorm, false);
  const auto isMissing = [](const CDouble& value) {
    // Just a plain number equal to the marker counts as missing, so a value that is not plain is
    // kept whatever it comes to. The comparison is exact because the marker is a fixed constant
    // and not a calculated result.
    return value.m_bPlain && value.m_dValue == kMissingUnitWeight;
  };
  if (isMissing(geom.wand_spezgew)) {
    // Wall and foundation are treated separately, each with its own concrete, so a weight entered
    // for one stays even if the other is taken from the catalogue.
    geom.wand_spezgew.SetValue(StringToDouble(
        g_MateHandler.GetValue("Beton", mate.beton_wand_gruppe, normName, static_cast<LPCSTR>(mate.beton_wand_spez), "gamma")));
  }
  if (isMissing(geom.fund_spezgew)) {
    geom.fund_spezgew.SetValue(StringToDouble(
        g_MateHandler.GetValue("Beton", mate.beton_fund_gruppe, normName, static_cast<LPCSTR>(mate.beton_fund_spez), "gamma")));
  }
}

void CKesuData::NormaliseVariant() {
  // The control values and the calculation control carry one calculation
  // type in the document; both follow the variant.
  if (IsVariant("G1")) {
    // This variant has a choice of types, so a permitted one is kept. A 3 or 5, left over from a
    // position that was a gravity or gabion wall, falls back to 0.
    if (berart != 0 && berart != 1 && berart != 2 && berart != 4) berart = 0;
  } else if (IsVariant("G2")) {
    berart = 3;
    ClearWallDesignChoices(user);
    // And from reading on, not only from the first save: the load
    // combinations prepared now and the first calculation follow the
    // output, and a position made a gravity wall by an export kept the
    // crack proofs of the cantilever wall, so that its first calculation
    // took their serviceability combinations and the next one did not.
    ClearGravityWallOutput(ausg);
  } else if (IsVariant("G3")) {
    // The gabion wall has a single calculation type, so whatever the document held is replaced.
    berart = 5;
  } else {
    // For an unknown variant nothing is changed: berart and steu.berart both stay as read, since
    // the line that aligns them is not reached.
    return;
  }
  steu.berart = berart;
}

void CKesuData::FillEmptyMaterialNames() {
  const auto fill = [this](LPCSTR kat, const CString& group, CString& name) {
    // The test works on a trimmed copy, so a name of nothing but blanks counts as empty while a
    // real name keeps its spaces. CheckMaterialName gets the address of the member itself and can
    // therefore put a name in.
    CString trimmed = name;
    trimmed.Trim();
    if (trimmed.IsEmpty()) CheckMaterialName(m_nNorm, kat, group, &name);
  };
  // The concrete groups come from the position, the steel group is fixed, in line with what
  // WriteMate writes.
  fill("Beton", mate.beton_fund_gruppe, mate.beton_fund_spez);
  fill("Beton", mate.beton_wand_gruppe, mate.beton_wand_spez);
  fill("Stahl", "Betonstahl", mate.stahl_fund_spez);
  fill("Stahl", "Betonstahl", mate.stahl_wand_spez);
}

// Passes the four names on whether or not they are empty, unlike FillEmptyMaterialNames. Load uses
// the other one, so that a name read from the document is not submitted to the check there. The
// groups have to be set first, as the check takes place within a group and the current norm.
void CKesuData::CheckMaterialNames() {
  CheckMaterialName(m_nNorm, "Beton", mate.beton_fund_gruppe, &mate.beton_fund_spez);
  CheckMaterialName(m_nNorm, "Beton", mate.beton_wand_gruppe, &mate.beton_wand_spez);
  CheckMaterialName(m_nNorm, "Stahl", "Betonstahl", &mate.stahl_fund_spez);
  CheckMaterialName(m_nNorm, "Stahl", "Betonstahl", &mate.stahl_wand_spez);
}
