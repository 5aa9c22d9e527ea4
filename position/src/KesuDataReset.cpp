// The empty state of a wall position and of its control values.
#include "KesuData.h"

// Builds the empty state of a position and of its control values, and copies the control values
// from one object to another. The constructor ends in the same Reset that later calls use, so new
// and cleared control values start alike; only elementName is set by the constructor alone.
// Resetting a position first clears the base data, then empties or replaces the sections one by
// one, and finally gives the numbers their parser again. That last step has to stay last, because
// the sections are replaced by freshly built objects.
CSteuValues::CSteuValues() : elementName("steu") {
  last = beton = stahl = verbund = holz = mauer = geo = grund = -1;
  Reset();
}

// Each member is copied by name. A field added to the class and not listed here would keep the
// target's old value after an assignment, without any error.
CSteuValues& CSteuValues::operator=(const CSteuValues& other) {
  // Returns before any member is touched, so perspektive3d is not asked to copy itself onto
  // itself.
  if (this == &other) return *this;
  berart = other.berart;
  lastfall = other.lastfall;
  bLastfall3 = other.bLastfall3;
  perspektive3d.Copy(other.perspektive3d);
  bemassung2d = other.bemassung2d;
  bemassung3d = other.bemassung3d;
  lasten2d = other.lasten2d;
  lasten3d = other.lasten3d;
  hlasten2d = other.hlasten2d;
  hlasten3d = other.hlasten3d;
  vlasten2d = other.vlasten2d;
  vlasten3d = other.vlasten3d;
  zlasten2d = other.zlasten2d;
  zlasten3d = other.zlasten3d;
  auflager2d = other.auflager2d;
  auflager3d = other.auflager3d;
  schriftgrad2d = other.schriftgrad2d;
  schriftgrad3d = other.schriftgrad3d;
  skizze2d = other.skizze2d;
  skizze3d = other.skizze3d;
  skizze2d_datei = other.skizze2d_datei;
  skizze3d_datei = other.skizze3d_datei;
  erdreich2d = other.erdreich2d;
  erdreich3d = other.erdreich3d;
  grundwasser2d = other.grundwasser2d;
  grundwasser3d = other.grundwasser3d;
  schichten2d = other.schichten2d;
  schichten3d = other.schichten3d;
  koecherloch2d = other.koecherloch2d;
  koecherloch3d = other.koecherloch3d;
  querschnittsverst2d = other.querschnittsverst2d;
  querschnittsverst3d = other.querschnittsverst3d;
  fundtransparent2d = other.fundtransparent2d;
  fundtransparent3d = other.fundtransparent3d;
  ausgabesw = other.ausgabesw;
  skizzeresult_geom = other.skizzeresult_geom;
  skizzeresult_bome = other.skizzeresult_bome;
  skizzeresult_bewe = other.skizzeresult_bewe;
  skizzeresult_stue = other.skizzeresult_stue;
  skizzeresult_gebr = other.skizzeresult_gebr;
  skizzeresult_stand = other.skizzeresult_stand;
  skizzeresult_beme = other.skizzeresult_beme;
  skizzeresult_spann_kopf = other.skizzeresult_spann_kopf;
  skizzeresult_spann_fuss = other.skizzeresult_spann_fuss;
  skizzeresult_spann_mitte = other.skizzeresult_spann_mitte;
  skizzeresult_schub_kopf = other.skizzeresult_schub_kopf;
  skizzeresult_schub_fuss = other.skizzeresult_schub_fuss;
  skizzeresult_schub_mitte = other.skizzeresult_schub_mitte;
  skizzeresult_druck_kopf = other.skizzeresult_druck_kopf;
  skizzeresult_druck_fuss = other.skizzeresult_druck_fuss;
  skizzeresult_druck_mitte = other.skizzeresult_druck_mitte;
  skizzeresult_druck_zusatz = other.skizzeresult_druck_zusatz;
  skizzeresult_norm = other.skizzeresult_norm;
  skizzeresult_auflast = other.skizzeresult_auflast;
  last = other.last;
  beton = other.beton;
  stahl = other.stahl;
  verbund = other.verbund;
  holz = other.holz;
  mauer = other.mauer;
  geo = other.geo;
  grund = other.grund;
  // The name travels with the values: assigning from an object with a different elementName
  // renames the target, and Reset does not bring "steu" back.
  elementName = other.elementName;
  return *this;
}

// Does not touch elementName. A new switch needs a line here as well as in the assignment
// operator.
void CSteuValues::Reset() {
  berart = 0;
  lastfall = 0;
  bLastfall3 = 0;
  perspektive3d.RemoveAll();
  // Every sketch shows everything, at full font size.
  bemassung2d = bemassung3d = lasten2d = lasten3d = hlasten2d = hlasten3d = 1;
  vlasten2d = vlasten3d = zlasten2d = zlasten3d = auflager2d = auflager3d = 1;
  schriftgrad2d = 1.0;
  schriftgrad3d = 1.0;
  skizze2d = 1;
  skizze3d = 1;
  skizze2d_datei.Empty();
  skizze3d_datei.Empty();
  erdreich2d = erdreich3d = grundwasser2d = grundwasser3d = schichten2d = schichten3d = 1;
  koecherloch2d = koecherloch3d = querschnittsverst2d = querschnittsverst3d = 1;
  fundtransparent2d = fundtransparent3d = 1;
  // Starts off, unlike the sketch switches around it, which start at 1.
  ausgabesw = false;
  skizzeresult_geom = skizzeresult_bome = skizzeresult_bewe = skizzeresult_stue = skizzeresult_gebr = 1;
  skizzeresult_stand = skizzeresult_beme = 1;
  skizzeresult_spann_kopf = skizzeresult_spann_fuss = skizzeresult_spann_mitte = 1;
  skizzeresult_schub_kopf = skizzeresult_schub_fuss = skizzeresult_schub_mitte = 1;
  skizzeresult_druck_kopf = skizzeresult_druck_fuss = skizzeresult_druck_mitte = skizzeresult_druck_zusatz = 1;
  skizzeresult_norm = skizzeresult_auflast = 1;
  // These eight start at -1, which keeps them apart from the 0 and 1 used for the switches. The
  // constructor sets them too, but Reset runs after that, so a changed start value has to be
  // entered here to take effect.
  last = beton = stahl = verbund = holz = mauer = geo = grund = -1;
}

void CKesuData::Reset() {
  CBaseData::Reset();
  ausg = CAusgValues();
  user = CAusgValues();
  m_strComment.Empty();
  m_strOwner.Empty();
  m_strCreationDate.Empty();
  m_strLastUser.Empty();
  m_nErrors = 0;
  m_nMaterialGroup = 0;
  m_nNorm = 0;
  m_nLaenderCode = 0;
  m_nLKNorm = 0;
  m_bIsTemplate = 0;
  m_bBIM = false;

  // Cleared in place rather than replaced by a new object, so elementName survives.
  steu.Reset();
  berart = 0;
  lastfall = 0;
  nwstand = 0;
  erhstand = 0.0;
  nwwand = 0;
  erhwand = 0.0;
  kumlag = 0;
  // Assigning a default-built object leaves the start values to the type's own constructor.
  mate = CMateValues();
  geom = CGeomValues();
  bome = CBomeValues();
  // These percentages have to follow the assignment of bome, which would otherwise overwrite them.
  bome.erdwiderstandprozent_gleit = 50.0;
  bome.erdwiderstandprozent_kipp = 50.0;
  bome.erdwiderstandprozent_grund = 50.0;
  bome.erdwiderstandprozent_beme = 50.0;
  // How δ is typed in (in_grad) is the user's way of entering the layers,
  // not their content: a reset, and a document without the layers' element,
  // keep it.
  schichten.RemoveAll();
  tal = CBowaTalValues();
  lasten.RemoveAll();
  // The four lists from here to llast are the older load lists, which ConvertOldLoads fills and
  // empties again.
  flast_tal.RemoveAll();
  flast_berg.RemoveAll();
  tlast.RemoveAll();
  llast.RemoveAll();
  teil = CTeilValues();
  beme = CBemeValues();
  results.Clear();
  mitverd = 0;
  geraet = 0;
  // These numbers are replaced as whole objects, so they too have to come before the closing
  // SetParser call.
  bp = CDouble();
  eg = CDouble();
  zk = CDouble();
  expo_wand.Reset();
  expo_fund.Reset();
  wand_beton.Empty();
  wand_cnom = 0.0;
  wand_riss = 0.0;
  fund_beton.Empty();
  fund_cnom = 0.0;
  fund_riss = 0.0;
  riss_wand = CRissValues();
  riss_fund = CRissValues();
  // The new records' numbers are plain zeros; they evaluate through the
  // position's parser like every other number of the data.
  SetParser(&m_Parser);
}
