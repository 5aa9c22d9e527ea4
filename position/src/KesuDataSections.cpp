// The sections "geom", "bome", "bowa", "last", "teil" and "beme" of a wall
// position, and the load lists of files before version 15.2.
#include <algorithm>

#include "KesuData.h"
#include "VAVIR.h"

namespace {

// The element handle is 0 when there is no such child. Reusing an existing child matters because
// two writers can share a section: WriteBome and WriteBomeFurther both write to "bome",
// WriteBowaTal and WriteBowaLayers both to "bowa". Adding a child each time would split the
// section over two elements, while the readers look only at the first.
int FindOrAddChild(int element, const char* name) {
  const int child = VAVIR_FindFirstChild(element, name);
  return child != 0 ? child : VAVIR_AddChildElement(element, name);
}

// A number of the document; the member keeps its parser.
void Read(int element, const char* name, CDouble& value) { value.ReadElement(element, name); }

// A number that takes `defaultValue` when the attribute is missing (a
// stored 0 stays 0).
void ReadWithDefault(int element, const char* name, CDouble& value, double defaultValue) {
  // The assignment below replaces the whole number object, so the member's parser is remembered
  // here and set again afterwards. The default is built with the same parser.
  CZUXParser* parser = value.GetParser();
  value = CDouble::ReadXmlWithDefault(element, name, CDouble(defaultValue, parser), true);
  value.SetParser(parser);
}

void Write(int element, const char* name, CDouble& value) { CDouble::WriteXml(element, name, value); }

// A child per record: iteration over the children called `name`.
template <class F>
void ForEachChild(int element, const char* name, F&& f) {
  // The next child is looked up from the current one after f has run, so f must not delete the
  // child it is given. With no matching child, f is not called at all.
  for (int child = VAVIR_FindFirstChild(element, name); child != 0; child = VAVIR_FindNextChild(child, name)) {
    f(child);
  }
}

}  // namespace

// ---- Geometry ("geom") ------------------------------------------------------

void CKesuData::ReadGeom(int input) {
  // Without a "geom" element the method returns before changing geom, so the values from before
  // the call, such as those of a reset, remain.
  const int element = VAVIR_FindFirstChild(input, "geom");
  if (element == 0) return;
  CGeomValues& g = geom;
  Read(element, "wand_hw", g.wand_hw);
  Read(element, "wand_dwo", g.wand_dwo);
  Read(element, "wand_dwu", g.wand_dwu);
  // The two unit weights, this one and fund_spezgew, get kMissingUnitWeight when the file has no
  // such attribute. The other numbers of this section have no substitute of their own.
  ReadWithDefault(element, "wand_spezgew", g.wand_spezgew, kMissingUnitWeight);
  Read(element, "fund_dv", g.fund_dv);
  Read(element, "fund_bv", g.fund_bv);
  g.fund_ibv = VAVIR_GetInt(element, "fund_ibv");
  Read(element, "fund_dm", g.fund_dm);
  Read(element, "fund_bm", g.fund_bm);
  Read(element, "fund_dh", g.fund_dh);
  Read(element, "fund_bh", g.fund_bh);
  g.fund_ibh = VAVIR_GetInt(element, "fund_ibh");
  Read(element, "fund_sohlneigung", g.fund_sohlneigung);
  Read(element, "fund_dab", g.fund_dab);
  ReadWithDefault(element, "fund_spezgew", g.fund_spezgew, kMissingUnitWeight);
  // A plain double, not a CDouble: it is read and written with the VAVIR functions directly and
  // has no parser.
  g.gela_neigung = VAVIR_GetDouble(element, "gela_neigung");
  g.mitberme = VAVIR_GetInt(element, "mitberme");
  g.berme_kurz = VAVIR_GetString(element, "berme_kurz");
  g.berme_bez = VAVIR_GetString(element, "berme_bez");
  Read(element, "berme_abstand", g.berme_abstand);
  Read(element, "berme_dicke", g.berme_dicke);
  Read(element, "berme_neigung", g.berme_neigung);
  Read(element, "berme_gamma", g.berme_gamma);
  Read(element, "wand_neig", g.wand_neig);
  Read(element, "gab_neig", g.gab_neig);
  Read(element, "gab_my", g.gab_my);
  // The groups are appended to gabionen as it stands. Nothing here empties the list, so it has to
  // be empty beforehand if it is to hold just the groups of the document.
  ForEachChild(element, "gabionengruppe", [&](int child) {
    CGabionGroup group;
    group.gruppe = VAVIR_GetInt(child, "gruppe");
    group.kurz = VAVIR_GetString(child, "kurz");
    group.bez = VAVIR_GetString(child, "bez");
    group.anzahl = VAVIR_GetInt(child, "anzahl");
    Read(child, "breite", group.breite);
    Read(child, "hoehe", group.hoehe);
    Read(child, "gamma", group.gamma);
    g.gabionen.Add(group);
  });
}

void CKesuData::WriteGeom(int input) {
  // The attribute names have to match those in ReadGeom letter for letter; a field added to one
  // method needs its counterpart in the other, or it is lost between saving and loading.
  const int element = FindOrAddChild(input, "geom");
  CGeomValues& g = geom;
  Write(element, "wand_hw", g.wand_hw);
  Write(element, "wand_dwo", g.wand_dwo);
  Write(element, "wand_dwu", g.wand_dwu);
  Write(element, "wand_spezgew", g.wand_spezgew);
  Write(element, "fund_dv", g.fund_dv);
  Write(element, "fund_bv", g.fund_bv);
  VAVIR_SetInt(element, "fund_ibv", g.fund_ibv);
  Write(element, "fund_dm", g.fund_dm);
  Write(element, "fund_bm", g.fund_bm);
  Write(element, "fund_dh", g.fund_dh);
  Write(element, "fund_bh", g.fund_bh);
  VAVIR_SetInt(element, "fund_ibh", g.fund_ibh);
  Write(element, "fund_sohlneigung", g.fund_sohlneigung);
  Write(element, "fund_dab", g.fund_dab);
  Write(element, "fund_spezgew", g.fund_spezgew);
  VAVIR_SetDouble(element, "gela_neigung", g.gela_neigung);
  VAVIR_SetInt(element, "mitberme", g.mitberme);
  VAVIR_SetString(element, "berme_kurz", g.berme_kurz);
  VAVIR_SetString(element, "berme_bez", g.berme_bez);
  Write(element, "berme_abstand", g.berme_abstand);
  Write(element, "berme_dicke", g.berme_dicke);
  Write(element, "berme_neigung", g.berme_neigung);
  Write(element, "berme_gamma", g.berme_gamma);
  Write(element, "wand_neig", g.wand_neig);
  Write(element, "gab_neig", g.gab_neig);
  Write(element, "gab_my", g.gab_my);
  // The element may already hold groups from an earlier save. Without this deletion, writing three
  // groups twice would leave six in the document. With an empty list, no group remains.
  VAVIR_DeleteAllElements(element, "gabionengruppe");
  for (INT_PTR i = 0; i < g.gabionen.GetSize(); ++i) {
    CGabionGroup& group = g.gabionen[i];
    const int child = VAVIR_AddChildElement(element, "gabionengruppe");
    VAVIR_SetInt(child, "gruppe", group.gruppe);
    VAVIR_SetString(child, "kurz", group.kurz);
    VAVIR_SetString(child, "bez", group.bez);
    VAVIR_SetInt(child, "anzahl", group.anzahl);
    Write(child, "breite", group.breite);
    Write(child, "hoehe", group.hoehe);
    Write(child, "gamma", group.gamma);
  }
}

// ---- Soil mechanics ("bome") ------------------------------------------------

void CKesuData::ReadBome(int input) {
  // Reads the part of "bome" that is kept in the member bome; ReadBomeFurther takes the remaining
  // attributes of the same element. Without the element, bome stays as it was.
  const int element = VAVIR_FindFirstChild(input, "bome");
  if (element == 0) return;
  CBomeValues& b = bome;
  b.nachweisart = VAVIR_GetInt(element, "nachweisart");
  b.dinart = VAVIR_GetInt(element, "dinart");
  b.gleitsicherheit = VAVIR_GetInt(element, "gleitsicherheit");
  b.miterdwiderstand_gleit = VAVIR_GetInt(element, "miterdwiderstand_gleit");
  b.miterdwiderstand_kipp = VAVIR_GetInt(element, "miterdwiderstand_kipp");
  b.miterdwiderstand_grund = VAVIR_GetInt(element, "miterdwiderstand_grund");
  b.miterdwiderstand_beme = VAVIR_GetInt(element, "miterdwiderstand_beme");
  // The four percentages are overwritten as soon as a "bome" element exists, and no 50 is passed
  // as a substitute here. The 50.0 set by Reset therefore stands for documents without the
  // element.
  b.erdwiderstandprozent_gleit = VAVIR_GetDouble(element, "erdwiderstandprozent_gleit");
  b.erdwiderstandprozent_kipp = VAVIR_GetDouble(element, "erdwiderstandprozent_kipp");
  b.erdwiderstandprozent_grund = VAVIR_GetDouble(element, "erdwiderstandprozent_grund");
  b.erdwiderstandprozent_beme = VAVIR_GetDouble(element, "erdwiderstandprozent_beme");
  b.boden = VAVIR_GetInt(element, "boden");
  b.erhoehung = VAVIR_GetInt(element, "erhoehung");
  b.abminderung = VAVIR_GetInt(element, "abminderung");
  b.bodenart = VAVIR_GetInt(element, "bodenart");
  Read(element, "steifezahl", b.steifezahl);
  Read(element, "faktor", b.faktor);
  Read(element, "sigma00", b.sigma00);
  Read(element, "sigma01", b.sigma01);
  Read(element, "sigma02", b.sigma02);
  Read(element, "sigma03", b.sigma03);
  Read(element, "sigma04", b.sigma04);
  Read(element, "sigma05", b.sigma05);
  Read(element, "sigma10", b.sigma10);
  Read(element, "sigma11", b.sigma11);
  Read(element, "sigma12", b.sigma12);
  Read(element, "sigma13", b.sigma13);
  Read(element, "erdhoehe", b.erdhoehe);
  Read(element, "spezg", b.spezg);
  Read(element, "einbindetiefe", b.einbindetiefe);
  Read(element, "tiefegrundwasser", b.tiefegrundwasser);
  // tgv and tgh have to be read before tg, whose default is worked out from both. With tgv = 2.5,
  // tgh = 4.0 and no "tg" attribute, tg becomes 2.5. The default is taken from the evaluated
  // values, and a stored tg takes precedence over it.
  Read(element, "tgv", b.tgv);
  Read(element, "tgh", b.tgh);
  // Older files know the groundwater depth per side only: the shallower
  // side stands for both.
  ReadWithDefault(element, "tg", b.tg, b.tgv.GetValue() < b.tgh.GetValue() ? b.tgv.GetValue() : b.tgh.GetValue());
  Read(element, "sohlreibung", b.sohlreibung);
  Read(element, "spezu", b.spezu);
  Read(element, "phiu", b.phiu);
  Read(element, "deltau", b.deltau);
  Read(element, "cohu", b.cohu);
  Read(element, "speze", b.speze);
  Read(element, "phie", b.phie);
  Read(element, "deltae", b.deltae);
  Read(element, "cohe", b.cohe);
  b.bodenart1054 = VAVIR_GetInt(element, "bodenart1054");
  b.bodenzustand1054 = VAVIR_GetInt(element, "bodenzustand1054");
}

void CKesuData::WriteBome(int input) {
  // Leaves mitverd, geraet, bp, eg and zk to WriteBomeFurther; a complete "bome" section needs
  // both calls.
  const int element = FindOrAddChild(input, "bome");
  CBomeValues& b = bome;
  VAVIR_SetInt(element, "nachweisart", b.nachweisart);
  VAVIR_SetInt(element, "dinart", b.dinart);
  VAVIR_SetInt(element, "gleitsicherheit", b.gleitsicherheit);
  VAVIR_SetInt(element, "miterdwiderstand_gleit", b.miterdwiderstand_gleit);
  VAVIR_SetInt(element, "miterdwiderstand_kipp", b.miterdwiderstand_kipp);
  VAVIR_SetInt(element, "miterdwiderstand_grund", b.miterdwiderstand_grund);
  VAVIR_SetInt(element, "miterdwiderstand_beme", b.miterdwiderstand_beme);
  VAVIR_SetDouble(element, "erdwiderstandprozent_gleit", b.erdwiderstandprozent_gleit);
  VAVIR_SetDouble(element, "erdwiderstandprozent_kipp", b.erdwiderstandprozent_kipp);
  VAVIR_SetDouble(element, "erdwiderstandprozent_grund", b.erdwiderstandprozent_grund);
  VAVIR_SetDouble(element, "erdwiderstandprozent_beme", b.erdwiderstandprozent_beme);
  VAVIR_SetInt(element, "boden", b.boden);
  VAVIR_SetInt(element, "erhoehung", b.erhoehung);
  VAVIR_SetInt(element, "abminderung", b.abminderung);
  VAVIR_SetInt(element, "bodenart", b.bodenart);
  Write(element, "steifezahl", b.steifezahl);
  Write(element, "faktor", b.faktor);
  Write(element, "sigma00", b.sigma00);
  Write(element, "sigma01", b.sigma01);
  Write(element, "sigma02", b.sigma02);
  Write(element, "sigma03", b.sigma03);
  Write(element, "sigma04", b.sigma04);
  Write(element, "sigma05", b.sigma05);
  Write(element, "sigma10", b.sigma10);
  Write(element, "sigma11", b.sigma11);
  Write(element, "sigma12", b.sigma12);
  Write(element, "sigma13", b.sigma13);
  Write(element, "erdhoehe", b.erdhoehe);
  Write(element, "spezg", b.spezg);
  Write(element, "einbindetiefe", b.einbindetiefe);
  Write(element, "tiefegrundwasser", b.tiefegrundwasser);
  // Written next to the two depths per side, so a document saved here no longer depends on the
  // fallback in ReadBome.
  Write(element, "tg", b.tg);
  Write(element, "tgv", b.tgv);
  Write(element, "tgh", b.tgh);
  Write(element, "sohlreibung", b.sohlreibung);
  Write(element, "spezu", b.spezu);
  Write(element, "phiu", b.phiu);
  Write(element, "deltau", b.deltau);
  Write(element, "cohu", b.cohu);
  Write(element, "speze", b.speze);
  Write(element, "phie", b.phie);
  Write(element, "deltae", b.deltae);
  Write(element, "cohe", b.cohe);
  VAVIR_SetInt(element, "bodenart1054", b.bodenart1054);
  VAVIR_SetInt(element, "bodenzustand1054", b.bodenzustand1054);
}

void CKesuData::ReadBomeFurther(int input) {
  // These values share the "bome" element but are members of CKesuData itself, not of bome.
  // Assigning a new CBomeValues does not change them, which is why Reset clears them separately.
  const int element = VAVIR_FindFirstChild(input, "bome");
  if (element == 0) return;
  mitverd = VAVIR_GetInt(element, "mitverd");
  geraet = VAVIR_GetInt(element, "geraet");
  Read(element, "bp", bp);
  Read(element, "eg", eg);
  Read(element, "zk", zk);
}

void CKesuData::WriteBomeFurther(int input) {
  // Finds the element WriteBome has created, or creates it if this method runs first, so the two
  // may be called in either order.
  const int element = FindOrAddChild(input, "bome");
  VAVIR_SetInt(element, "mitverd", mitverd);
  VAVIR_SetInt(element, "geraet", geraet);
  Write(element, "bp", bp);
  Write(element, "eg", eg);
  Write(element, "zk", zk);
}

// ---- Soil and wall layers ("bowa") ------------------------------------------

namespace {

// The buoyant unit weight of a soil that gives none: its unit weight less
// that of water, not below 0.
double BuoyantUnitWeight(double gamma) { return std::max(gamma - 10.0, 0.0); }

}  // namespace

void CKesuData::ReadBowaTal(int input) {
  // Without a "bowa" element, tal and in_grad both keep their values.
  const int element = VAVIR_FindFirstChild(input, "bowa");
  if (element == 0) return;
  Read(element, "tiefe_tal", tal.tiefe_tal);
  tal.kurz = VAVIR_GetString(element, "kurz");
  tal.bez = VAVIR_GetString(element, "bez");
  Read(element, "gamma_tal", tal.gamma_tal);
  // gamma_tal has to be read first, since the default is derived from it: a gamma_tal of 18 gives
  // 8, and one of 9 gives 0 instead of -1. A stored gamma_tal_feucht is taken as it is, even if it
  // is 0.
  ReadWithDefault(element, "gamma_tal_feucht", tal.gamma_tal_feucht, BuoyantUnitWeight(tal.gamma_tal.GetValue()));
  Read(element, "phi_tal", tal.phi_tal);
  Read(element, "delta_tal", tal.delta_tal);
  tal.delta_phi_tal = VAVIR_GetInt(element, "delta_phi_tal");
  Read(element, "coh_tal", tal.coh_tal);
  // Read together with the tal values but written by WriteBowaLayers. This works because both
  // methods use the same "bowa" element; reading the layers alone leaves in_grad unchanged.
  in_grad = VAVIR_GetIntWithDefault(element, "in_grad", 1, 0);
}

void CKesuData::WriteBowaTal(int input) {
  // Does not store in_grad; WriteBowaLayers does that.
  const int element = FindOrAddChild(input, "bowa");
  Write(element, "tiefe_tal", tal.tiefe_tal);
  VAVIR_SetString(element, "kurz", tal.kurz);
  VAVIR_SetString(element, "bez", tal.bez);
  Write(element, "gamma_tal", tal.gamma_tal);
  Write(element, "gamma_tal_feucht", tal.gamma_tal_feucht);
  Write(element, "phi_tal", tal.phi_tal);
  Write(element, "delta_tal", tal.delta_tal);
  VAVIR_SetInt(element, "delta_phi_tal", tal.delta_phi_tal);
  Write(element, "coh_tal", tal.coh_tal);
}

void CKesuData::ReadBowaLayers(int input) {
  const int element = VAVIR_FindFirstChild(input, "bowa");
  if (element == 0) return;
  // The old layers are dropped only once the element has been found, so a document without "bowa"
  // leaves the list alone. ReadLast does it the other way round.
  schichten.RemoveAll();
  ForEachChild(element, "bowagruppe", [&](int child) {
    CSoilLayer layer;
    layer.nr = VAVIR_GetInt(child, "nr");
    layer.kurz = VAVIR_GetString(child, "kurz");
    layer.bez = VAVIR_GetString(child, "bez");
    Read(child, "sd", layer.sd);
    Read(child, "gamma", layer.gamma);
    // Worked out for each layer from its own gamma, which therefore has to be read just before: 20
    // gives 10, and 9.5 gives 0.
    ReadWithDefault(child, "gamma_feucht", layer.gamma_feucht, BuoyantUnitWeight(layer.gamma.GetValue()));
    Read(child, "phi", layer.phi);
    Read(child, "delta", layer.delta);
    layer.delta_phi = VAVIR_GetInt(child, "delta_phi");
    Read(child, "coh", layer.coh);
    Read(child, "wdu", layer.wdu);
    Read(child, "deltax", layer.deltax);
    // The layers keep the order of the document. The number nr is stored along with each layer but
    // is not used for sorting.
    schichten.Add(layer);
  });
}

void CKesuData::WriteBowaLayers(int input) {
  const int element = FindOrAddChild(input, "bowa");
  // Set on the section element and not on the single layers, so one setting holds for the whole
  // list.
  VAVIR_SetInt(element, "in_grad", in_grad);
  // Removes only the layer children, so the attributes that WriteBowaTal keeps on the same element
  // survive. Without it, each further save would add the layers once more.
  VAVIR_DeleteAllElements(element, "bowagruppe");
  for (INT_PTR i = 0; i < schichten.GetSize(); ++i) {
    // A non-const reference, because Write takes its number as a changeable CDouble&.
    CSoilLayer& layer = schichten[i];
    const int child = VAVIR_AddChildElement(element, "bowagruppe");
    VAVIR_SetInt(child, "nr", layer.nr);
    VAVIR_SetString(child, "kurz", layer.kurz);
    VAVIR_SetString(child, "bez", layer.bez);
    Write(child, "sd", layer.sd);
    Write(child, "gamma", layer.gamma);
    Write(child, "gamma_feucht", layer.gamma_feucht);
    Write(child, "phi", layer.phi);
    Write(child, "delta", layer.delta);
    VAVIR_SetInt(child, "delta_phi", layer.delta_phi);
    Write(child, "coh", layer.coh);
    Write(child, "wdu", layer.wdu);
    Write(child, "deltax", layer.deltax);
  }
}

// ---- Loads ("last") ---------------------------------------------------------

void CKesuData::ReadLast(int input) {
  // Emptied before the element is looked up, so a document without "last" ends with no loads
  // instead of keeping the previous ones.
  lasten.RemoveAll();
  const int element = VAVIR_FindFirstChild(input, "last");
  if (element == 0) return;
  ForEachChild(element, "gruppe", [&](int child) {
    CWallLoad load;
    load.lf = VAVIR_GetInt(child, "lf");
    load.art = VAVIR_GetInt(child, "art");
    load.bez = VAVIR_GetString(child, "bez");
    Read(child, "h", load.h);
    Read(child, "v", load.v);
    Read(child, "x", load.x);
    Read(child, "y", load.y);
    Read(child, "b", load.b);
    load.seite = VAVIR_GetInt(child, "seite");
    Read(child, "m", load.m);
    // Document order becomes list order, and WriteLast writes the list back in that order.
    lasten.Add(load);
  });
}

void CKesuData::WriteLast(int input) {
  // Stores the loads from lasten only. The older lists have no writer beside this one, so loads
  // from older files get into a saved section once ConvertOldLoads has moved them to lasten.
  const int element = FindOrAddChild(input, "last");
  // The list replaces the stored groups completely, so a load deleted from lasten also disappears
  // from the document.
  VAVIR_DeleteAllElements(element, "gruppe");
  for (INT_PTR i = 0; i < lasten.GetSize(); ++i) {
    CWallLoad& load = lasten[i];
    const int child = VAVIR_AddChildElement(element, "gruppe");
    VAVIR_SetInt(child, "lf", load.lf);
    VAVIR_SetInt(child, "art", load.art);
    VAVIR_SetString(child, "bez", load.bez);
    Write(child, "h", load.h);
    Write(child, "v", load.v);
    Write(child, "x", load.x);
    Write(child, "y", load.y);
    Write(child, "b", load.b);
    VAVIR_SetInt(child, "seite", load.seite);
    Write(child, "m", load.m);
  }
}

// ---- Partial safety factors ("teil") and design heights ("beme") ------------

void CKesuData::ReadTeil(int input) {
  // A document without "teil" leaves the factors as they were; no substitute values are given
  // here.
  const int element = VAVIR_FindFirstChild(input, "teil");
  if (element == 0) return;
  Read(element, "gep1", teil.gep1);
  Read(element, "gep2", teil.gep2);
  Read(element, "gep3", teil.gep3);
  Read(element, "ggr1", teil.ggr1);
  Read(element, "ggr2", teil.ggr2);
  Read(element, "ggr3", teil.ggr3);
  Read(element, "ggl1", teil.ggl1);
  Read(element, "ggl2", teil.ggl2);
  Read(element, "ggl3", teil.ggl3);
}

void CKesuData::WriteTeil(int input) {
  // Uses the same nine attribute names as ReadTeil, and the two lists have to be changed together.
  const int element = FindOrAddChild(input, "teil");
  Write(element, "gep1", teil.gep1);
  Write(element, "gep2", teil.gep2);
  Write(element, "gep3", teil.gep3);
  Write(element, "ggr1", teil.ggr1);
  Write(element, "ggr2", teil.ggr2);
  Write(element, "ggr3", teil.ggr3);
  Write(element, "ggl1", teil.ggl1);
  Write(element, "ggl2", teil.ggl2);
  Write(element, "ggl3", teil.ggl3);
}

void CKesuData::ReadBeme(int input) {
  // As with the other sections, beme is left unchanged when its element is missing.
  const int element = VAVIR_FindFirstChild(input, "beme");
  if (element == 0) return;
  Read(element, "bedfu", beme.bedfu);
  Read(element, "bedfo", beme.bedfo);
  Read(element, "bedwtal", beme.bedwtal);
  Read(element, "bedwberg", beme.bedwberg);
  Read(element, "vonl", beme.vonl);
  Read(element, "bisl", beme.bisl);
  Read(element, "vonb", beme.vonb);
  Read(element, "bisb", beme.bisb);
}

void CKesuData::WriteBeme(int input) {
  // An existing "beme" element is updated in place, so a repeated save does not add a second one.
  const int element = FindOrAddChild(input, "beme");
  Write(element, "bedfu", beme.bedfu);
  Write(element, "bedfo", beme.bedfo);
  Write(element, "bedwtal", beme.bedwtal);
  Write(element, "bedwberg", beme.bedwberg);
  Write(element, "vonl", beme.vonl);
  Write(element, "bisl", beme.bisl);
  Write(element, "vonb", beme.vonb);
  Write(element, "bisb", beme.bisb);
}

// ---- Load lists of files before version 15.2 --------------------------------

void CKesuData::ReadOldLoads(int input) {
  // Each of the four lists is emptied before it is filled, so repeated calls do not pile up loads.
  // The lists stay filled afterwards; moving them to lasten and clearing them is left to
  // ConvertOldLoads.
  flast_tal.RemoveAll();
  flast_berg.RemoveAll();
  // One "flast" element holds the area loads of both sides; the name of the child tells them
  // apart.
  const int flast = VAVIR_FindFirstChild(input, "flast");
  // Both kinds of area load have the same attributes, so they share this reader. The record itself
  // has no side: from here on, only the list it is put into tells which side it belongs to.
  const auto readArea = [](int child) {
    COldAreaLoad load;
    load.lf = VAVIR_GetInt(child, "lf");
    load.bez = VAVIR_GetString(child, "bez");
    Read(child, "last", load.last);
    return load;
  };
  ForEachChild(flast, "talgruppe", [&](int child) { flast_tal.Add(readArea(child)); });
  ForEachChild(flast, "berggruppe", [&](int child) { flast_berg.Add(readArea(child)); });

  tlast.RemoveAll();
  // Partial loads have an element of their own, "tlast", and do not depend on "flast" being there.
  ForEachChild(VAVIR_FindFirstChild(input, "tlast"), "telagruppe", [&](int child) {
    COldPartialLoad load;
    load.lf = VAVIR_GetInt(child, "lf");
    load.bez = VAVIR_GetString(child, "bez");
    Read(child, "v", load.v);
    Read(child, "h", load.h);
    Read(child, "a", load.a);
    Read(child, "b", load.b);
    Read(child, "t", load.t);
    tlast.Add(load);
  });

  llast.RemoveAll();
  // Line loads carry a moment m and a position x, y, but no width like the partial loads.
  ForEachChild(VAVIR_FindFirstChild(input, "llast"), "lilagruppe", [&](int child) {
    COldLineLoad load;
    load.lf = VAVIR_GetInt(child, "lf");
    load.bez = VAVIR_GetString(child, "bez");
    Read(child, "v", load.v);
    Read(child, "h", load.h);
    Read(child, "m", load.m);
    Read(child, "x", load.x);
    Read(child, "y", load.y);
    llast.Add(load);
  });
}

void CKesuData::ConvertOldLoads(int input) {
  // Reads the older lists itself, so the caller need not call ReadOldLoads first.
  ReadOldLoads(input);
  // The converted loads replace the list instead of extending it. Loads that ReadLast has put
  // there before are lost, so a document should go through one of the two methods, not ReadLast
  // and then this one.
  lasten.RemoveAll();
  // Fills the four fields that all kinds of load share. The remaining ones keep what a new
  // CWallLoad has until the loops below set those that the old record knows.
  const auto newLoad = [](int lf, const CString& bez, int art, int seite) {
    CWallLoad load;
    load.lf = lf;
    load.bez = bez;
    load.art = art;
    load.seite = seite;
    return load;
  };
  // The order of the loops fixes the order in lasten: area loads of the valley side, then of the
  // hill side, then partial loads, then line loads. With 2, 1, 0 and 3 of them, the result has 6
  // entries and the line loads are at index 3 to 5.
  for (INT_PTR i = 0; i < flast_tal.GetSize(); ++i) {
    CWallLoad load = newLoad(flast_tal[i].lf, flast_tal[i].bez, kAreaLoad, kValleySide);
    // An old area load has a single value, which becomes the vertical part v; h and the position
    // fields are not set.
    load.v = flast_tal[i].last;
    lasten.Add(load);
  }
  for (INT_PTR i = 0; i < flast_berg.GetSize(); ++i) {
    // The side comes from the list being walked through, as the record does not hold it. These are
    // the only converted loads that get kHillSide.
    CWallLoad load = newLoad(flast_berg[i].lf, flast_berg[i].bez, kAreaLoad, kHillSide);
    load.v = flast_berg[i].last;
    lasten.Add(load);
  }
  for (INT_PTR i = 0; i < tlast.GetSize(); ++i) {
    const COldPartialLoad& old = tlast[i];
    // The old record has no side, so each partial load gets the fixed kValleySide.
    CWallLoad load = newLoad(old.lf, old.bez, kPartialAreaLoad, kValleySide);
    load.v = old.v;
    load.h = old.h;
    // Three values move to fields with partly different names: a becomes x, b stays b and t
    // becomes y. Mixing up a and t would compile without complaint, as they are numbers of the
    // same record.
    load.x = old.a;
    load.b = old.b;
    load.y = old.t;
    lasten.Add(load);
  }
  for (INT_PTR i = 0; i < llast.GetSize(); ++i) {
    const COldLineLoad& old = llast[i];
    CWallLoad load = newLoad(old.lf, old.bez, kLineLoad, kValleySide);
    load.v = old.v;
    load.h = old.h;
    // Only line loads bring a moment with them; b is not set, since the old record has no width.
    load.m = old.m;
    load.x = old.x;
    load.y = old.y;
    lasten.Add(load);
  }
  // After the conversion each load exists only in lasten. Leaving the old lists filled would keep
  // a second set that no longer follows changes made to lasten.
  flast_tal.RemoveAll();
  flast_berg.RemoveAll();
  tlast.RemoveAll();
  llast.RemoveAll();
}
