/*
 * Turns the support reactions of one position, read from its document, into loads on another
 * position, and stores the settings and results as XML. CLUData keeps the list of transfers and
 * RecalcAll runs each active, fully named one through Calc. Calc opens the source, collects
 * reaction records in m_lastDefs, turns and scales them for the destination member, maps the
 * source's actions to this position's actions, and fills m_load. The stages share m_curDef,
 * m_lastDefs, m_lkSource and the owner's action table, which all transfers extend, so their order
 * matters: rules come before envelopes, envelopes before mapping, mapping before loads.
 */
#include "LUData.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "ModuleCodes.h"
#include "kesupath.h"
#include "TreloManager.h"
#include "VAVIR.h"

namespace {

// Reads a map child: "dataLength", then "data" with that many little-endian
// 32-bit entries. A "data" without a positive count before it leaves the map
// empty, and never more entries are taken than the bytes hold.
void ReadMap(int lu, const char* name, CArray<int, int>& map) {
  map.RemoveAll();
  const int child = VAVIR_FindFirstChild(lu, name);
  int count = 0;
  for (int attr = VAVIR_GetFirstAttrHandle(child); attr; attr = VAVIR_GetNextAttrHandle(attr)) {
    const CString attrName = VAVIR_GetAttrNameByHandle(attr);
    if (attrName == "dataLength") {
      count = VAVIR_GetIntByHandle(attr);
    } else if (attrName == "data") {
      if (count <= 0) continue;
      const int bytes = VAVIR_GetBinDataLength(child, "data");
      // The smaller of the declared and the stored size wins: a dataLength of 5 over 12 bytes
      // gives 12 / 4 = 3 entries. A negative byte length counts as 0.
      const int entries = std::min(count, std::max(bytes, 0) / 4);
      std::vector<unsigned char> data(static_cast<size_t>(entries) * 4);
      if (entries > 0) VAVIR_GetBinData(child, "data", data.data(), entries * 4);
      map.SetSize(entries);
      for (int i = 0; i < entries; ++i) {
        const unsigned char* p = data.data() + static_cast<size_t>(i) * 4;
        // Each byte is widened to unsigned before the shift, so the top byte can reach bit 31
        // without signed overflow. Four FF bytes come back as -1, the filler SetActionMap uses for
        // "no action".
        const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        map[i] = static_cast<int>(v);
      }
    }
  }
}

// Writes the layout ReadMap expects. An empty map returns before the old child is deleted, so
// nothing is written or removed for it; a filled map replaces the first child of that name.
void WriteMap(int lu, const char* name, const CArray<int, int>& map) {
  if (map.GetSize() == 0) return;
  if (const int old = VAVIR_FindFirstChild(lu, name)) VAVIR_DeleteElement(old);
  const int child = VAVIR_AddChildElement(lu, name);
  std::vector<unsigned char> data(static_cast<size_t>(map.GetSize()) * 4);
  for (INT_PTR i = 0; i < map.GetSize(); ++i) {
    const std::uint32_t v = static_cast<std::uint32_t>(map[i]);
    // Low byte first, whatever the byte order of the machine: 258 is stored as 02 01 00 00.
    for (int b = 0; b < 4; ++b) data[static_cast<size_t>(i) * 4 + b] = static_cast<unsigned char>(v >> (8 * b));
  }
  // The count is set before the bytes because ReadMap goes through the attributes in order and
  // skips data it meets before a positive count.
  VAVIR_SetInt(child, "dataLength", static_cast<int>(map.GetSize()));
  VAVIR_SetBinData(child, "data", static_cast<int>(data.size()), data.data(), 1);
}

// Adds behind whatever the target already holds. The two arrays must be different ones: the loop
// asks for the source's size each time round, so appending an array to itself would not end.
template <class T, class A>
void AppendAll(CArray<T, A>& to, const CArray<T, A>& from) {
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

}  // namespace

// ---- LastDef --------------------------------------------------------------------

void CLUDataObj::LastDef::ClearValues() {
  // Only numbers are cleared. Action number, directions, load type and texts stay, because
  // ReadFolder lets a record inherit them from the folders read before it.
  for (CDouble* d : {&val, &ey, &ez, &Amax, &Amin, &Ag, &AmaxG, &AminG, &Mmax, &Mmin, &Mg, &MmaxG, &MminG})
    *d = 0.0;
}

// Looks at the ten force and moment values only; val, ey and ez do not make a record count.
// Amounts up to 0.001 are treated as zero.
BOOL CLUDataObj::LastDef::HasValues() const {
  for (const CDouble* d : {&Amax, &Amin, &Ag, &AmaxG, &AminG, &Mmax, &Mmin, &Mg, &MmaxG, &MminG}) {
    if (std::fabs(d->GetValue()) > 0.001) return TRUE;
  }
  return FALSE;
}

// ---- CLUDataObj -----------------------------------------------------------------

CLUDataObj::CLUDataObj() = default;

// The members are default-constructed before the assignment runs, so the arrays it appends to
// start out empty.
CLUDataObj::CLUDataObj(const CLUDataObj& other) { *this = other; }

// Carries over the settings, the results and the links to owner and documents. The records being
// read, the run log handle and m_bEinwIsOK are not copied; RecalcAll sets that flag on the list
// entry itself before running it.
CLUDataObj& CLUDataObj::operator=(const CLUDataObj& other) {
  if (this == &other) return *this;
  version = other.version;
  position = other.position;
  auflager = other.auflager;
  progModul = other.progModul;
  einwModus = other.einwModus;
  einwKatModus = other.einwKatModus;
  richtung = other.richtung;
  xa = other.xa;
  xl = other.xl;
  e = other.e;
  Faktor = other.Faktor;
  eModByUser = other.eModByUser;
  einzelLast = other.einzelLast;
  streckenLast = other.streckenLast;
  aktiv = other.aktiv;
  einwMod = other.einwMod;
  ProgModulDest = other.ProgModulDest;
  m_iIndex = other.m_iIndex;
  m_lkSource = other.m_lkSource;
  m_pOwner = other.m_pOwner;
  m_ownDoc = other.m_ownDoc;
  m_srcDoc = other.m_srcDoc;
  m_load.Copy(other.m_load);
  EinwSrc2DestMax.Copy(other.EinwSrc2DestMax);
  EinwSrc2DestMin.Copy(other.EinwSrc2DestMin);
  AppendAll(m_altGroupsSet, other.m_altGroupsSet);
  AppendAll(m_altSingle, other.m_altSingle);
  for (int k = 0; k < 12; ++k) AppendAll(m_altEnvelope[k], other.m_altEnvelope[k]);
  m_luElement = other.m_luElement;
  return *this;
}

// The multipliers e and Faktor go back to 1.0, not 0, so that a transfer that is not configured
// further leaves the forces at their size.
void CLUDataObj::Reset() {
  version = 1;
  position.Empty();
  auflager.Empty();
  progModul.Empty();
  einwModus = 0;
  einwKatModus = 1;
  richtung = 0;
  xa = 0.0;
  xl = 0.0;
  e = 1.0;
  Faktor = 1.0;
  eModByUser = FALSE;
  einzelLast = 0;
  streckenLast = 0;
  aktiv = TRUE;
  einwMod = 0;
  m_iIndex = 0;
  m_pOwner = nullptr;
  m_logCounter = 0;
  m_lastPosition.Empty();
  m_bEinwIsOK = false;
  EinwSrc2DestMax.RemoveAll();
  EinwSrc2DestMin.RemoveAll();
  for (auto& envelope : m_altEnvelope) envelope.RemoveAll();
  m_altSingle.RemoveAll();
}

// Works as a cursor: m_luElement remembers the element just read, and a call with bFirst FALSE
// goes on from there. The caller therefore has to use the same object for the whole walk. At the
// end it returns FALSE and the fields keep the last element's values.
BOOL CLUDataObj::ReadXml(int parent, BOOL bFirst) {
  const int lu = bFirst ? VAVIR_FindFirstChild(parent, "lu") : VAVIR_FindNextChild(m_luElement, "lu");
  if (!lu) return FALSE;
  m_luElement = lu;
  version = VAVIR_GetInt(lu, "version");
  position = VAVIR_GetString(lu, "position");
  auflager = VAVIR_GetString(lu, "auflager");
  progModul = VAVIR_GetString(lu, "progModul");
  einwModus = VAVIR_GetInt(lu, "einwModus");
  einwKatModus = VAVIR_GetInt(lu, "einwKatModus");
  richtung = VAVIR_GetInt(lu, "richtung");
  xa.ReadElement(lu, "xa");
  xl.ReadElement(lu, "xl");
  e = VAVIR_GetDouble(lu, "e");
  // The negated comparison also catches NaN, which fails every comparison. Zero, negative and tiny
  // spacings become 1.0 as well.
  if (!(e >= 0.001)) e = 1.0;
  Faktor = VAVIR_GetDouble(lu, "Faktor");
  // Only the size is tested, so a negative factor such as -1.0 stays valid and reverses the loads
  // in FinishLoads.
  if (!(std::fabs(Faktor) >= 0.001)) Faktor = 1.0;
  // Read as a double although WriteXml stores 1 or 0, so any nonzero number, even a fraction,
  // counts as set.
  eModByUser = VAVIR_GetDouble(lu, "eModByUser") != 0.0;
  einzelLast = VAVIR_GetInt(lu, "einzelLast");
  streckenLast = VAVIR_GetInt(lu, "streckenLast");
  aktiv = VAVIR_GetInt(lu, "aktiv") != 0;
  einwMod = VAVIR_GetInt(lu, "einwMod");
  ReadMap(lu, "EinwSrc2DestMax", EinwSrc2DestMax);
  ReadMap(lu, "EinwSrc2DestMin", EinwSrc2DestMin);
  ReadLoads();
  return TRUE;
}

// Needs the element that ReadXml found; without one the present loads stay. Otherwise they are
// replaced, not added to.
void CLUDataObj::ReadLoads() {
  if (!m_luElement) return;
  m_load.RemoveAll();
  for (int child = VAVIR_FindFirstChild(m_luElement, "load"); child; child = VAVIR_FindNextChild(child, "load")) {
    CLoad load;
    load.ReadXml(child);
    m_load.Add(load);
  }
}

// Adds a new element at each call, so the caller has to remove the old ones first, as
// CLUData::WriteXml does.
void CLUDataObj::WriteXml(int parent) {
  const int lu = VAVIR_AddChildElement(parent, "lu");
  VAVIR_SetInt(lu, "version", version);
  VAVIR_SetString(lu, "position", position);
  VAVIR_SetString(lu, "auflager", auflager);
  VAVIR_SetString(lu, "progModul", progModul);
  VAVIR_SetInt(lu, "einwModus", einwModus);
  VAVIR_SetInt(lu, "einwKatModus", einwKatModus);
  VAVIR_SetInt(lu, "richtung", richtung);
  xa.WriteElement(lu, "xa");
  xl.WriteElement(lu, "xl");
  VAVIR_SetDouble(lu, "e", e);
  VAVIR_SetDouble(lu, "Faktor", Faktor);
  VAVIR_SetInt(lu, "eModByUser", eModByUser ? 1 : 0);
  VAVIR_SetInt(lu, "einzelLast", einzelLast);
  VAVIR_SetInt(lu, "streckenLast", streckenLast);
  VAVIR_SetInt(lu, "aktiv", aktiv ? 1 : 0);
  VAVIR_SetInt(lu, "einwMod", einwMod);
  WriteMap(lu, "EinwSrc2DestMax", EinwSrc2DestMax);
  WriteMap(lu, "EinwSrc2DestMin", EinwSrc2DestMin);
  // An inactive transfer keeps its settings in the document but not its loads, so they no longer
  // act and the user can switch it on again.
  if (!aktiv) return;
  for (INT_PTR i = 0; i < m_load.GetSize(); ++i) {
    CLoad& load = m_load[i];
    // The type is decided afresh at writing time and also changed in memory: 13 with its length
    // for a line load, 10 with length 0 for a single load.
    if (IsLineLoadTransfer()) {
      load.ltype = 13;
    } else {
      load.ltype = 10;
      load.length = 0.0;
    }
    load.WriteXml(VAVIR_AddChildElement(lu, "load"));
  }
}

// The maps are indexed directly by the source's action number, so slot 0 is never used. With {-1,
// -1, 4}, source 2 gives 4, while source 1 (filler) and source 3 (past the end) both give -1. Any
// `which` other than 0 or 1 also gives -1.
int CLUDataObj::LookupActionMap(int source, int which) const {
  const CArray<int, int>* map = which == 0 ? &EinwSrc2DestMax : which == 1 ? &EinwSrc2DestMin : nullptr;
  if (!map || source < 1 || source >= map->GetSize()) return -1;
  return (*map)[source];
}

void CLUDataObj::SortLoads() {
  std::vector<CLoad> loads;
  for (INT_PTR i = 0; i < m_load.GetSize(); ++i) loads.push_back(m_load[i]);
  // The sort is stable so that loads of the same action keep the order in which they were built.
  std::stable_sort(loads.begin(), loads.end(), [](const CLoad& a, const CLoad& b) { return a.lc < b.lc; });
  m_load.RemoveAll();
  for (const CLoad& load : loads) m_load.Add(load);
}

// ---- CLUData -----------------------------------------------------------------------

CLUData::CLUData() : m_pOwner(nullptr) {}

void CLUData::Reset() {
  list.RemoveAll();
  m_pOwner = nullptr;
}

// A zero input leaves the list as it is, whereas an input without the element empties it.
void CLUData::ReadXml(int input) {
  if (input == 0) return;
  list.RemoveAll();
  const int element = VAVIR_FindFirstChild(input, "lastUebernahme");
  if (!element) return;
  // One reader serves the whole loop because it holds the position among the "lu" elements; the
  // list receives copies.
  CLUDataObj reader;
  for (BOOL first = TRUE; reader.ReadXml(element, first); first = FALSE) {
    CLUDataObj transfer;
    transfer = reader;
    list.Add(transfer);
  }
}

void CLUData::WriteXml(int input) {
  // Without transfers of its own the position leaves what the document
  // holds as it is.
  if (input == 0 || list.GetSize() == 0) return;
  VAVIR_DeleteAllElements(input, "lastUebernahme");
  const int element = VAVIR_AddChildElement(input, "lastUebernahme");
  // Without an owner the code stays empty, and IsLineLoadTransfer then treats the loads as line
  // loads.
  const CString ownCode = m_pOwner ? modulecodes::ModuleCodeOf(VAVIR_GetRootElement(m_pOwner->GetLKDocument())) : CString();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    // The destination decides the load type written; without a run it is
    // this position's own module.
    if (list[i].ProgModulDest.IsEmpty()) list[i].ProgModulDest = ownCode;
    list[i].WriteXml(element);
  }
  // The transfers may have added actions.
  if (m_pOwner && m_pOwner->GetLKData()) m_pOwner->GetLKData()->WriteXml(input);
}

// Cleans the owner's action table, then runs the transfers in list order. Each run sees the
// actions that earlier ones added, so the order of the list influences the numbers and matches
// found. Without an owner or its load data nothing happens.
void CLUData::RecalcAll() {
  if (!m_pOwner) return;
  CLKData* own = m_pOwner->GetLKData();
  if (!own) return;
  // Actions of transfers that no longer run go now; a transfer that runs
  // replaces its own actions only once it has read its source, so one that
  // ends early keeps its loads and the actions they name.
  for (INT_PTR j = own->einwTab.GetSize() - 1; j >= 0; --j) {
    // indexLuda is the 1-based place of the transfer that made the action; 0 or less marks an
    // action of no transfer, which stays. With two transfers, index 3 is removed, and index 2 only
    // if list[1] is inactive. The loop runs backwards because RemoveAt moves the later entries
    // down.
    const int index = own->einwTab[j].indexLuda;
    if (index > 0 && (index > list.GetSize() || !list[index - 1].aktiv)) own->einwTab.RemoveAt(j);
  }
  // A group expresses a choice between actions, so one left with a single carrier is dissolved by
  // setting that carrier to 0.
  for (int group = 1; group <= 199; ++group) {
    int carriers = 0;
    for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) carriers += own->einwTab[j].alternativgruppe == group;
    if (carriers > 1) continue;
    for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) {
      if (own->einwTab[j].alternativgruppe == group) own->einwTab[j].alternativgruppe = 0;
    }
  }
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    CLUDataObj& t = list[i];
    if (!t.aktiv) continue;
    t.m_pOwner = m_pOwner;
    // Must match the 1-based index tested above, since CreateAction stamps it on the actions it
    // adds.
    t.m_iIndex = static_cast<int>(i) + 1;
    // Keeps OpenSource from reading the owner's load data from the document again, which would
    // discard the actions changed in memory here and by earlier transfers.
    t.m_bEinwIsOK = true;
    // A transfer that does not yet name both a position and a support is left alone and keeps the
    // loads it has.
    if (!t.position.IsEmpty() && !t.auflager.IsEmpty()) t.Calc();
  }
}

// ---- Rules for member destinations ---------------------------------------------------

namespace {

// Negation turns the largest value into the smallest, so each pair is put back in order: max 10
// and min -4 become -10 and 4, then max 4 and min -10. The single value g only changes its sign.
void Reverse(CDouble& max, CDouble& min, CDouble& maxG, CDouble& minG, CDouble& g) {
  for (CDouble* d : {&max, &min, &maxG, &minG, &g}) *d = -d->GetValue();
  if (max.GetValue() < min.GetValue()) std::swap(max, min);
  if (maxG.GetValue() < minG.GetValue()) std::swap(maxG, minG);
}

using modulecodes::KindOf;

bool IsColumnOrWall(MemberKind k) { return k == MemberKind::Column || k == MemberKind::Wall; }

// One row of the direction rules: the texts offered for `richtung` and the
// force and moment codes per record direction d and choice r (0 = unset).
struct DirectionRow {
  // Predicates instead of plain kinds let columns and walls share a row.
  bool (*source)(MemberKind);
  bool (*destination)(MemberKind);
  std::vector<const char*> texts;
  // Codes 10, 11 and 12 stand for axis 0, 1 and 2, a minus sign asks for reversal as well, and 0
  // leaves the record as it is. ApplyDirectionRules decodes them.
  int force[3][4];
  int moment[3][4];
};

// The order matters: the place of a text in its list is the choice r that selects the column of
// the row's code tables. These texts are also what TRELO_Translate receives.
const char* const kAhColumn[] = {"Ah wirkt in x-Richtg der Stütze", "Ah wirkt in y-Richtg der Stütze",
                                 "Ah wirkt in negativer x-Richtg der Stütze", "Ah wirkt in negativer y-Richtg der Stütze"};
const char* const kAxColumn[] = {"Ax wirkt in x-Richtg der Stütze", "Ax wirkt in y-Richtg der Stütze",
                                 "Ax wirkt in negativer x-Richtg der Stütze", "Ax wirkt in negativer y-Richtg der Stütze"};
const char* const kAxBeam[] = {"Ax wirkt in x-Richtg des Trägers", "Ax wirkt in y-Richtg des Trägers",
                               "Ax wirkt in negativer x-Richtg des Trägers", "Ax wirkt in negativer y-Richtg des Trägers"};

// Built at the first call and kept for the life of the program. The source and destination pairs
// do not overlap, and they have to stay that way: ApplyDirectionRules does not stop at the first
// match, so a second one would add its texts and override the codes. Roof to roof has no row and
// keeps its directions.
const std::vector<DirectionRow>& DirectionRows() {
  static const auto* rows = new std::vector<DirectionRow>{
      {[](MemberKind k) { return k == MemberKind::Roof; }, IsColumnOrWall,
       {kAhColumn[0], kAhColumn[1], kAhColumn[2], kAhColumn[3]},
       {{10, 11, -10, -11}, {0, 0, 0, 0}, {12, 12, 12, 12}},
       {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {[](MemberKind k) { return k == MemberKind::Roof; }, [](MemberKind k) { return k == MemberKind::Beam; },
       {"Ah wirkt in y-Richtg des Trägers", "Ah wirkt in negativer y-Richtg des Trägers"},
       {{11, -11, 0, 0}, {0, 0, 0, 0}, {12, 12, 12, 12}},
       {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {[](MemberKind k) { return k == MemberKind::Beam; }, IsColumnOrWall,
       {kAxColumn[0], kAxColumn[1], kAxColumn[2], kAxColumn[3]},
       {{10, 11, -10, -11}, {11, 10, -11, -10}, {12, 12, 12, 12}},
       {{10, 11, -10, -11}, {11, 10, -11, -10}, {12, 12, 12, 12}}},
      {[](MemberKind k) { return k == MemberKind::Beam; }, [](MemberKind k) { return k == MemberKind::Beam; },
       {kAxBeam[0], kAxBeam[1], kAxBeam[2], kAxBeam[3]},
       {{10, -11, -10, 11}, {11, 10, -11, -10}, {12, 12, 12, 12}},
       {{10, -11, -10, 11}, {11, 10, -11, -10}, {12, 12, 12, 12}}},
      {[](MemberKind k) { return k == MemberKind::Beam; }, [](MemberKind k) { return k == MemberKind::Roof; },
       {"Ay wirkt in hor. Richtg des Dachs", "Ay wirkt in negativer hor. Richtg des Dachs"},
       {{0, 0, 0, 0}, {11, -11, 0, 0}, {12, 12, 12, 12}},
       {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {IsColumnOrWall, [](MemberKind k) { return k == MemberKind::Beam; },
       {kAxBeam[0], kAxBeam[1], kAxBeam[2], kAxBeam[3]},
       {{10, -11, -10, 11}, {11, 10, -11, -10}, {12, 12, 12, 12}},
       {{11, 10, -11, -10}, {10, -11, -10, 11}, {12, 12, 12, 12}}},
      {IsColumnOrWall, [](MemberKind k) { return k == MemberKind::Roof; },
       {"Ax wirkt in hor. Richtg des Dachs", "Ay wirkt in hor. Richtg des Dachs",
        "Ax wirkt in negativer hor. Richtg des Dachs", "Ay wirkt in negativer hor. Richtg des Dachs"},
       {{11, 11, -11, -11}, {11, 11, -11, -11}, {10, 10, 10, 10}},
       {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {IsColumnOrWall, IsColumnOrWall,
       {kAxColumn[0], kAxColumn[1], kAxColumn[2], kAxColumn[3]},
       {{10, 11, -10, -11}, {11, -10, -11, -10}, {12, 12, 12, 12}},
       {{11, 10, -11, -10}, {10, 11, -10, -11}, {12, 12, 12, 12}}},
  };
  return *rows;
}

}  // namespace

void CLUDataObj::LastDef::ReverseForces() { Reverse(Amax, Amin, AmaxG, AminG, Ag); }
void CLUDataObj::LastDef::ReverseMoments() { Reverse(Mmax, Mmin, MmaxG, MminG, Mg); }

// The user's value wins, kinds without a spacing get the neutral 1.0, and the rest read it from
// the source. That last case needs m_srcDoc open, which is why Calc asks only after OpenSource.
double CLUDataObj::GetSpacing() const {
  if (eModByUser) return e;
  if (KindOf(progModul) != MemberKind::Roof && !modulecodes::IsBeamKind1Variant(progModul, 4, 8)) return 1.0;
  // The spacing of the source's system, where the member modules keep it.
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(m_srcDoc), "input");
  return VAVIR_GetDouble(VAVIR_FindFirstChild(input, modulecodes::kSpacingElement), modulecodes::kSpacingAttribute);
}

// Decides whether the transfer keeps a length: Calc sets xl to 0 when this is FALSE, and WriteXml
// picks type 13 or 10 by it. It depends on the member kinds and the user's choices, not on the
// records.
BOOL CLUDataObj::IsLineLoadTransfer() const {
  if (ProgModulDest.IsEmpty()) return TRUE;
  const MemberKind src = KindOf(progModul);
  const MemberKind dst = KindOf(ProgModulDest);
  if (src == MemberKind::Roof && (dst == MemberKind::Beam || dst == MemberKind::Wall) && !einzelLast) return TRUE;
  if (src == MemberKind::Beam && dst == MemberKind::Beam && streckenLast) return TRUE;
  if (src == MemberKind::Wall && dst == MemberKind::Roof) return TRUE;
  // Choices 0 and 2 are Ax along the beam's x axis and against it; ApplyLoadTypeRules makes the
  // same distinction for the record's type.
  if (src == MemberKind::Wall && dst == MemberKind::Beam && (richtung == 0 || richtung == 2)) return TRUE;
  return FALSE;
}

// Looks up the pair's codes by record direction and user choice, then rewrites the directions. For
// beam to column with direction 0 and choice 2 both codes are -10: the force stays on axis 0 with
// its values reversed, and so do the moments. Reversal changes the record in place, so a record
// must pass through here once only.
void CLUDataObj::ApplyDirectionRules(LastDef& def) {
  // Rebuilt at each call, otherwise the list would grow with every record of a run.
  m_richtungTexts.RemoveAll();
  const MemberKind src = KindOf(progModul);
  const MemberKind dst = KindOf(ProgModulDest);
  const int d = def.iRichtg;
  const int r = richtung;
  int force = 0;
  int moment = 0;
  for (const DirectionRow& row : DirectionRows()) {
    if (!row.source(src) || !row.destination(dst)) continue;
    for (const char* text : row.texts)
      m_richtungTexts.Add(CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "LUDlg", text)));
    // A record without a direction, or a choice outside the table, keeps both codes at 0 and so
    // passes unchanged.
    if (d >= 0 && d < 3 && r >= 0 && r < 4) {
      force = row.force[d][r];
      moment = row.moment[d][r];
    }
  }
  switch (force) {
    case 10: case 11: case 12: def.iRichtg = force - 10; break;
    case -10: case -11:
      // Code -11 gives 11 - 10 = axis 1; the sign is carried by the values instead of the axis
      // number.
      def.iRichtg = -force - 10;
      def.ReverseForces();
      break;
    default: break;
  }
  switch (moment) {
    case 10: case 11: case 12: def.iRichtgM = moment - 10; break;
    case -10:
      def.iRichtgM = 0;
      // iRichtg already holds the new force axis because the force switch ran first. The moments
      // are reversed only if that axis equals the moment axis just set.
      if (def.iRichtg == 0) def.ReverseMoments();
      break;
    case -11:
      def.iRichtgM = 1;
      if (def.iRichtg == 1) def.ReverseMoments();
      break;
    default: break;
  }
}

// Touches the five force values and leaves the moments. A factor near zero is ignored, so an unset
// spacing cannot wipe out the forces.
void CLUDataObj::ScaleForces(LastDef& def, double factor) {
  if (std::fabs(factor) <= 0.001) return;
  for (CDouble* v : {&def.Amax, &def.Amin, &def.Ag, &def.AmaxG, &def.AminG}) *v = v->GetValue() * factor;
}

// The tests run one after another and a later one overrides an earlier one, starting from a single
// load. Type 10 is a single load and 13 a line load. Because forces are scaled in place, a second
// call on the same record would scale them twice.
void CLUDataObj::ApplyLoadTypeRules(LastDef& def) {
  const MemberKind src = KindOf(progModul);
  const MemberKind dst = KindOf(ProgModulDest);
  const bool beamOrWall = dst == MemberKind::Beam || dst == MemberKind::Wall;
  def.iLastTyp = 10;
  if (src == MemberKind::Roof && beamOrWall) def.iLastTyp = einzelLast ? 10 : 13;
  if (src == MemberKind::Roof && ((beamOrWall && einzelLast) || dst == MemberKind::Column)) {
    // A reaction per metre becomes a single force by taking the width it stands for: 5 per metre
    // at a spacing of 0.8 gives 4.
    ScaleForces(def, e);
    def.iLastTyp = 10;
  }
  if (src == MemberKind::Beam && (IsColumnOrWall(dst) || dst == MemberKind::Roof)) def.iLastTyp = 10;
  if (src == MemberKind::Column && dst == MemberKind::Beam) def.iLastTyp = 10;
  if (src == MemberKind::Wall && dst == MemberKind::Beam) def.iLastTyp = richtung == 0 || richtung == 2 ? 13 : 10;
  if (src == MemberKind::Column && dst == MemberKind::Roof) def.iLastTyp = 10;
  if (src == MemberKind::Wall && dst == MemberKind::Roof) def.iLastTyp = 13;
  if (IsColumnOrWall(src) && IsColumnOrWall(dst)) def.iLastTyp = 10;
  if (src == MemberKind::Beam && dst == MemberKind::Beam) {
    // These variants deliver line loads by default and need e to become single loads; the other
    // beams start as single loads and go the opposite way.
    if (modulecodes::IsBeamKind1Variant(progModul, 4, 7)) {
      def.iLastTyp = 13;
      if (einzelLast) {
        ScaleForces(def, e);
        def.iLastTyp = 10;
      }
    } else {
      def.iLastTyp = 10;
      if (streckenLast) {
        // Spreads single forces over their spacing: 4 at a spacing of 0.8 becomes 5 per metre. The
        // test avoids dividing by zero.
        if (e > 1e-4) ScaleForces(def, 1.0 / e);
        def.iLastTyp = 13;
      }
    }
  }
}

// Gives a record the position, directions and type of this transfer. BuildAlternativeGroupLoads
// uses it on an empty record, where scaling and reversal have no values to change.
void CLUDataObj::ApplyRules(LastDef& def) {
  def.xa = xa;
  def.xl = xl;
  ApplyDirectionRules(def);
  ApplyLoadTypeRules(def);
}

// Runs the rules on a throwaway record just for the texts they collect. The list depends on
// progModul and ProgModulDest, so both have to be known; a pair without a row gives an empty list.
void CLUDataObj::GetDirectionChoices(CStringArray& texts) {
  LastDef fresh;
  ApplyDirectionRules(fresh);
  texts.Copy(m_richtungTexts);
}

// ---- For an editing dialog ------------------------------------------------------------

void CLUData::ListSourceCandidates(CStringArray& names) const {
  names.RemoveAll();
  if (!m_pOwner) return;
  const int ownDoc = m_pOwner->GetLKDocument();
  const std::filesystem::path own = KesuToNativePath(VAVIR_GetCompleteFileName(ownDoc));
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The overloads with an error code keep an unreadable folder from throwing; the loop then ends
  // and the names found so far remain.
  for (auto it = std::filesystem::directory_iterator(own.parent_path(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    CString extension = it->path().extension().string().c_str();
    if (extension.MakeLower() != ".csx" || !it->is_regular_file(ec)) continue;
    // Compares the files themselves rather than their paths, so the position's own file is left
    // out even when it is spelled differently.
    if (std::filesystem::equivalent(it->path(), own, ec)) continue;
    files.push_back(it->path());
  }
  // Directory order is unspecified; sorting gives the user the same list each time.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // The file name does not reveal the module, so each document is opened just long enough to
    // read its code.
    const int doc = VAVIR_OpenDoc(KesuToWindowsPath(file.c_str()).c_str());
    if (!doc) continue;
    const CString code = modulecodes::ModuleCodeOf(VAVIR_GetRootElement(doc));
    VAVIR_CloseDoc(doc);
    // The name is offered without its extension because OpenSource appends ".csx" to the stored
    // position.
    if (!modulecodes::DeliversNoSupportReactions(code)) names.Add(CString(file.stem().c_str()));
  }
}

// Takes a complete file name, passed on as it is. Only folders directly under "exports" count, the
// same level at which Calc looks for the support. TRUE with an empty list means the file opened
// but names no support.
BOOL CLUData::ListSupports(const CString& positionFile, CStringArray& names) {
  names.RemoveAll();
  const int doc = VAVIR_OpenDoc(positionFile);
  if (!doc) return FALSE;
  const int exports = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "exports");
  for (int folder = VAVIR_FindFirstChild(exports, "folder"); folder; folder = VAVIR_FindNextChild(folder, "folder")) {
    const CString desc = VAVIR_GetString(folder, "desc");
    if (!desc.IsEmpty()) names.Add(desc);
  }
  VAVIR_CloseDoc(doc);
  return TRUE;
}

// The index is 0-based. Out of range, only the three flags are set; otherwise position, support
// and lengths are filled even if the result is FALSE, so a caller can still show an inactive or
// incomplete transfer.
BOOL CLUData::GetTransferSummary(int index, CString& position, CString& support, double& xa, double& xl, BOOL& inX,
                                 BOOL& inY, BOOL& inZ) const {
  inX = inY = inZ = FALSE;
  if (index < 0 || index >= list.GetSize()) return FALSE;
  const CLUDataObj& t = list[index];
  position = t.position;
  support = t.auflager;
  xa = t.xa.GetValue();
  xl = t.xl.GetValue();
  for (INT_PTR i = 0; i < t.m_load.GetSize(); ++i) {
    const CLoad& l = t.m_load[i];
    // Pairs the force slot of an axis with its moment slot, following FillLoadValues: val[4] = 2
    // alone is enough to set inY.
    auto above = [&](int a, int b) { return std::fabs(l.val[a].GetValue()) > 0.01 || std::fabs(l.val[b].GetValue()) > 0.01; };
    inX = inX || above(0, 3);
    inY = inY || above(1, 4);
    inZ = inZ || above(2, 5);
  }
  if (t.position.IsEmpty() || t.auflager.IsEmpty() || !t.aktiv) return FALSE;
  return inX || inY || inZ;
}

// ---- Reading the source's support reactions -------------------------------------------

namespace {

// The deepest folder nesting read; a source is another program's file.
constexpr int kMaxFolderDepth = 64;

// NaN and infinity become 0 at the entrance, since NaN would fail the threshold tests further on
// and could spread through the scaling into the loads.
double FiniteValue(int value) {
  const double x = VAVIR_GetDouble(value, "val");
  return std::isfinite(x) ? x : 0.0;
}

}  // namespace

// The name is compared without regard to case. A folder without a description is refused, so an
// empty auflager matches nothing.
BOOL CLUDataObj::IsSupportFolder(int folder) const {
  if (CString(VAVIR_GetElementName(folder)) != "folder") return FALSE;
  const CString desc = VAVIR_GetString(folder, "desc");
  return !desc.IsEmpty() && desc.CompareNoCase(auflager) == 0;
}

// Puts one value into m_curDef, choosing force or moment by its unit and the field by its
// description. An unknown unit counts as a force and leaves the type as it was. The type set here
// is provisional: ApplyLoadTypeRules sets it again before loads are built.
void CLUDataObj::ReadValue(int value) {
  const CString desc = VAVIR_GetString(value, "desc");
  if (desc.IsEmpty()) return;
  const CString unit = VAVIR_GetString(value, "unit");
  bool moment = false;
  if (unit == "kN") {
    m_curDef.iLastTyp = 10;
  } else if (unit == "kNm") {
    m_curDef.iLastTyp = 10;
    moment = true;
  } else if (unit == "kN/m") {
    m_curDef.iLastTyp = 0;
  } else if (unit == "kNm/m") {
    m_curDef.iLastTyp = 13;
    moment = true;
  }
  // For other source families the type is noted but no value is taken, so their records stay empty
  // and are not appended.
  if (m_iSourceFamily != 1) return;
  const double x = FiniteValue(value);
  CDouble& max = moment ? m_curDef.Mmax : m_curDef.Amax;
  CDouble& min = moment ? m_curDef.Mmin : m_curDef.Amin;
  CDouble& g = moment ? m_curDef.Mg : m_curDef.Ag;
  CDouble& maxG = moment ? m_curDef.MmaxG : m_curDef.AmaxG;
  CDouble& minG = moment ? m_curDef.MminG : m_curDef.AminG;
  // Every value of these beams is also their maximum.
  if (!moment && modulecodes::IsVariant(progModul, modulecodes::kBeamKind3, 3, 4)) m_curDef.Amax = x;
  // The tests are independent, so one description may fill several fields: "max A (g)" sets both
  // max and g. The first three letters ignore case, the markers in brackets do not. A later value
  // of the same sort in the folder replaces the earlier one.
  const CString start = desc.Left(3);
  if (start.CompareNoCase("max") == 0) max = x;
  if (start.CompareNoCase("min") == 0) min = x;
  if (desc.Find("(g)") >= 0) g = x;
  if (desc.Find("(max-g)") >= 0) maxG = x;
  if (desc.Find("(min-g)") >= 0) minG = x;
}

// Finds the action number for the values that follow. 0 stands for the extremal values over all
// actions and -1 for a record not to be kept; when no usable number is found, the one from the
// folder before remains.
void CLUDataObj::ReadFolderHeader(int folder) {
  if (m_iSourceFamily != 1) return;
  const CString written = VAVIR_GetString(folder, "desc");
  CString desc = written;
  desc.MakeLower();
  if (desc.Find("extremal") >= 0) {
    m_curDef.iEinw = 0;
    m_curDef.EinwDesc = desc;
    return;
  }
  CString number;
  bool hasNumber = false;
  if (modulecodes::IsVariant(progModul, modulecodes::kBeamKind3, 3, 4)) {
    // Set to -1 first, so for these beams a folder without "ew" and a number does not inherit the
    // previous action.
    m_curDef.iEinw = -1;
    m_curDef.EinwDesc = desc;
    const int ew = desc.Find("ew");
    if (ew >= 0) {
      number = desc.Mid(ew + 2);
      hasNumber = true;
    }
  } else {
    // The number stands before the colon: "3: Schnee" gives 3.
    const int colon = desc.Find(':');
    if (colon >= 0) {
      number = desc.Left(colon);
      hasNumber = true;
    }
  }
  if (!hasNumber) return;
  // atoi reads leading digits only and gives 0 for other text, which the next test turns away.
  const int n = std::atoi(number);
  if (n <= 0) return;
  int einw = n;
  if (modulecodes::IsVariant(progModul, modulecodes::kColumnKind1, 3, 3) && n != 1) {
    // The number names a place in the source's list of actions.
    einw = -1;
    // Counts entries in two sequences: those of kind 1, and those of kind 2 or, for sources
    // without the single variable group, the kind 1 entries marked with -1. This relies on the
    // kinds as the source wrote them, so Calc merges kind 2 into kind 1 only after reading.
    int first = 0;
    int second = 0;
    for (INT_PTR i = 0; i < m_lkSource.einwTab.GetSize(); ++i) {
      const CLKData::LK_EinwType& a = m_lkSource.einwTab[i];
      if (m_iEinwModusHHHH) {
        if (a.indexGruppeHHHH == 1) ++first;
        if (a.indexGruppeHHHH == 2) ++second;
      } else if (a.indexGruppeHHHH == 1) {
        if (a.alternativgruppe == -1)
          ++second;
        else
          ++first;
      }
      // Numbers 2 to 6 name places 1 to 5 of the first sequence, 7 to 13 places 1 to 7 of the
      // second, and 14 the first entry of kind 3. So n = 3 takes the second entry of the first
      // sequence and n = 8 the second of the other. Without a match einw stays -1 and the record
      // is dropped.
      if ((n < 7 && first == n - 1) || (n >= 7 && n <= 13 && second == n - 6) ||
          (a.indexGruppeHHHH == 3 && n == 14)) {
        einw = a.einw;
        break;
      }
    }
  }
  m_curDef.iEinw = einw;
  m_curDef.EinwDesc = written;
}

// Walks the tree depth first while m_curDef carries direction and action down and across. A
// support folder with "x-x" and in it "2: Schnee" sets direction 0, then action 2, and the values
// found there become one record with both. A folder that names neither keeps what was set last.
void CLUDataObj::ReadFolder(int folder) {
  if (m_folderDepth >= kMaxFolderDepth) {
    LogLine("Ordner \"%s\" übersprungen: tiefer als %d Ebenen\n", VAVIR_GetString(folder, "desc"), kMaxFolderDepth);
    return;
  }
  ++m_folderDepth;
  bool anyValue = false;
  for (int value = VAVIR_FindFirstChild(folder, "value"); value; value = VAVIR_FindNextChild(value, "value")) {
    anyValue = true;
    ReadValue(value);
  }
  // Appended only with a value worth keeping and a known action, where 0 (extremal) counts as
  // known. The values are cleared afterwards so that the next record starts from zero.
  if (anyValue && m_curDef.HasValues() && m_curDef.iEinw >= 0) {
    m_lastDefs.Add(m_curDef);
    m_curDef.ClearValues();
  } else if (anyValue && m_curDef.iEinw < 0) {
    // A record that is not appended must not lend its values to the next
    // folder's record.
    m_curDef.ClearValues();
  }
  for (int child = VAVIR_FindFirstChild(folder, "folder"); child; child = VAVIR_FindNextChild(child, "folder")) {
    // These beams get the vertical direction beforehand; a child named after an axis can still
    // change it below.
    if (modulecodes::IsVariant(progModul, modulecodes::kBeamKind2, 1, 3) ||
        modulecodes::IsVariant(progModul, modulecodes::kBeamKind3, 1, 1))
      m_curDef.iRichtg = 2;
    if (m_iSourceFamily == 1) {
      const CString desc = VAVIR_GetString(child, "desc");
      if (desc == "x-x") m_curDef.iRichtg = 0;
      if (desc == "y-y") m_curDef.iRichtg = 1;
      if (desc == "z-z") m_curDef.iRichtg = 2;
    }
    // The header has to come first, because the child's values are stored under the action number
    // it sets.
    ReadFolderHeader(child);
    ReadFolder(child);
  }
  --m_folderDepth;
}

// Afterwards forces and moments above the threshold stand in separate records: one with Amax 12
// and Mmax 3 keeps Mmax 3 in place, and a copy with Amax 12 goes to the end. The direction and
// type rules can then treat each on its own.
void CLUDataObj::SplitForcesAndMoments() {
  CArray<LastDef, const LastDef&> forces;
  for (INT_PTR i = 0; i < m_lastDefs.GetSize(); ++i) {
    LastDef& def = m_lastDefs[i];
    auto present = [](std::initializer_list<const CDouble*> values) {
      for (const CDouble* v : values) {
        if (std::fabs(v->GetValue()) > 0.01) return true;
      }
      return false;
    };
    const bool hasForces = present({&def.Amax, &def.Amin, &def.Ag, &def.AmaxG, &def.AminG});
    const bool hasMoments = present({&def.Mmax, &def.Mmin, &def.Mg, &def.MmaxG, &def.MminG});
    if (!hasMoments) continue;
    // Copied before the forces are zeroed in the original, otherwise they would be lost.
    LastDef forceCopy = def;
    for (CDouble* v : {&forceCopy.Mmax, &forceCopy.Mmin, &forceCopy.Mg, &forceCopy.MmaxG, &forceCopy.MminG}) *v = 0.0;
    for (CDouble* v : {&def.Amax, &def.Amin, &def.Ag, &def.AmaxG, &def.AminG}) *v = 0.0;
    if (modulecodes::IsVariant(progModul, modulecodes::kBeamKind2, 1, 3) ||
        modulecodes::IsVariant(progModul, modulecodes::kBeamKind3, 1, 1))
      def.iRichtg = 2;
    if (hasForces && forceCopy.HasValues()) forces.Add(forceCopy);
  }
  // Added only after the loop: growing m_lastDefs inside it could move the record that `def`
  // refers to, and the copies would be visited again.
  for (INT_PTR i = 0; i < forces.GetSize(); ++i) m_lastDefs.Add(forces[i]);
}

// ---- Actions of this position for the source's actions ----------------------------------

const CLKData::LK_EinwType* CLUDataObj::FindSourceAction(int n) const {
  // The pointer leads into the table itself, so it holds only as long as entries are neither added
  // nor removed. nullptr means that no entry has this number.
  for (INT_PTR i = 0; i < m_lkSource.einwTab.GetSize(); ++i) {
    if (m_lkSource.einwTab[i].einw == n) return &m_lkSource.einwTab[i];
  }
  return nullptr;
}

// Grows the map with -1 up to the wanted slot: s = 3 and d = 5 on an empty map give {-1, -1, -1,
// 5}. The upper limit on s keeps a number from a file from blowing up the array. Impossible
// numbers, such as the -1 of a failed CreateAction, are ignored.
void CLUDataObj::SetActionMap(int s, int which, int d) {
  if (s < 1 || d < 1 || s > CLKData::kMaxEinw) return;
  CArray<int, int>* map = which == 0 ? &EinwSrc2DestMax : which == 1 ? &EinwSrc2DestMin : nullptr;
  if (!map) return;
  while (map->GetSize() < s + 1) map->Add(-1);
  (*map)[s] = d;
}

// Besides changing the action it records the group, since FinishLoads and
// RemoveCreatedAlternativeGroups go through that record to tidy up. The record may hold duplicates
// and zeros.
void CLUDataObj::AssignAlternativeGroup(int d, int g) {
  const int group = g == -1 ? 0 : g;
  m_altGroupsSet.Add(group);
  CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  if (!own) return;
  for (INT_PTR i = 0; i < own->einwTab.GetSize(); ++i) {
    if (own->einwTab[i].einw == d) {
      own->einwTab[i].alternativgruppe = group;
      return;
    }
  }
}

// Keeps the order of the table, on which MapActions relies when it takes the first suitable
// action.
void CLUDataObj::CollectActions(int g, int k, CArray<int, int>& numbers) const {
  numbers.RemoveAll();
  const CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  if (!own) return;
  for (INT_PTR i = 0; i < own->einwTab.GetSize(); ++i) {
    const CLKData::LK_EinwType& a = own->einwTab[i];
    if (a.indexGruppeHHHH == g && a.indexKategorie == k) numbers.Add(a.einw);
  }
}

// Skips actions that are already the target of a source action, so that two alternatives of one
// group do not end up in the same action.
int CLUDataObj::FindAlternativeTarget(int g, int k, int a) const {
  const CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  if (!own) return -1;
  auto mapped = [&](int d) {
    for (const CArray<int, int>* map : {&EinwSrc2DestMax, &EinwSrc2DestMin}) {
      for (INT_PTR i = 0; i < map->GetSize(); ++i) {
        if ((*map)[i] == d) return true;
      }
    }
    return false;
  };
  for (INT_PTR i = 0; i < own->einwTab.GetSize(); ++i) {
    const CLKData::LK_EinwType& e = own->einwTab[i];
    if (e.indexGruppeHHHH == g && e.indexKategorie == k && e.alternativgruppe == a && !mapped(e.einw)) return e.einw;
  }
  return -1;
}

// Adds an action to the owner's table and maps source action s to it, on the maximum or minimum
// side by maxmin. With s = 0 the action is made but no mapping entered. It returns the new number,
// or -1 without an owner or when the numbers are used up; IsValidLoad later drops loads carrying
// -1.
int CLUDataObj::CreateAction(int s, int g, int k, int a, int maxmin) {
  CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  if (!own) return -1;
  CStringArray groups;
  own->ListLoadGroups(groups);
  // One above the largest number, not the count, because the table may have gaps: 1, 2, 5 gives 6.
  int largest = 0;
  for (INT_PTR i = 0; i < own->einwTab.GetSize(); ++i) largest = std::max(largest, own->einwTab[i].einw);
  // The action lists are indexed by number: no number above their range.
  if (largest >= CLKData::kMaxEinw) {
    LogLine("Keine neue Einwirkung für Einw. %d der Quelle: Nummer %d erreicht\n", s, CLKData::kMaxEinw);
    return -1;
  }
  CLKData::LK_EinwType action;
  action.einw = largest + 1;
  action.indexGruppeHHHH = g;
  action.indexGruppe = own->FindGroupListIndex(g);
  action.indexKategorie = k;
  action.alternativgruppe = a == -1 ? 0 : a;
  action.maxmin = maxmin;
  // Kind 3 has no categories of its own here and borrows those of list entry 1, with its own word
  // put in front.
  const int listIndex = g == 3 ? 1 : action.indexGruppe;
  if (action.indexGruppe >= 0 && listIndex < groups.GetSize()) {
    CStringArray categories;
    own->ListCategories(groups[listIndex], categories);
    action.indexKLED = own->DefaultKLED(g, k);
    action.einwNichtAufteilen = own->DefaultNichtAufteilen(k) != FALSE;
    if (k >= 0) {
      auto translate = [](const char* text) {
        return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "LUDlg", text));
      };
      const CString category = k < categories.GetSize() ? categories[k] : CString();
      // The format itself is translated, so a translation has to keep %d, %s and %s in this order.
      // A category beyond the list is printed as empty text.
      action.desc.Format(translate("%d: %s%s").GetString(), action.einw,
                         g == 3 ? translate("außergew. ").GetString() : "", category.GetString());
      action.title = action.desc;
    }
  } else {
    action.indexKLED = own->DefaultKLED(g, k);
    action.einwNichtAufteilen = own->DefaultNichtAufteilen(k) != FALSE;
  }
  // The mark by which RecalcAll and Calc find the action again when this transfer is repeated or
  // switched off.
  action.indexLuda = m_iIndex;
  SetActionMap(s, maxmin, action.einw);
  own->einwTab.Add(action);
  if (action.alternativgruppe > 0) m_altGroupsSet.Add(action.alternativgruppe);
  return action.einw;
}

// Combines the records of each alternative group into largest and smallest values, and marks the
// groups for which that suffices. It uses records already turned and scaled, so it has to run
// after the rules.
void CLUDataObj::BuildAlternativeGroupEnvelopes() {
  for (auto& envelope : m_altEnvelope) envelope.RemoveAll();
  m_altSingle.RemoveAll();
  if (m_lkSource.einwTab.GetSize() == 0 || m_iEinwModusHHHH) return;
  int n = 0;
  for (INT_PTR i = 0; i < m_lkSource.einwTab.GetSize(); ++i) {
    const int g = m_lkSource.einwTab[i].alternativgruppe;
    // Groups beyond 199 are not counted (a source is another program's file).
    if (g >= 1 && g <= 199) n = std::max(n, g);
  }
  if (n == 0) return;
  // The group number is the index, hence one slot more than the highest group. The twelve arrays
  // are three directions times four values, so the minimum moment in direction 2 is array 2 * 4 +
  // 3 = 11.
  for (auto& envelope : m_altEnvelope) envelope.SetSize(n + 1);
  m_altSingle.SetSize(n + 1);
  // Per direction: maximum force, minimum force, maximum moment, minimum moment.
  for (INT_PTR i = 0; i < m_lastDefs.GetSize(); ++i) {
    const LastDef& def = m_lastDefs[i];
    if (def.iEinw < 1) continue;
    const CLKData::LK_EinwType* source = FindSourceAction(def.iEinw);
    if (!source || source->alternativgruppe < 1 || source->alternativgruppe > n) continue;
    if (def.iRichtg < 0 || def.iRichtg > 2) continue;
    const int g = source->alternativgruppe;
    CDouble* e[4] = {&m_altEnvelope[def.iRichtg * 4][g], &m_altEnvelope[def.iRichtg * 4 + 1][g],
                     &m_altEnvelope[def.iRichtg * 4 + 2][g], &m_altEnvelope[def.iRichtg * 4 + 3][g]};
    *e[0] = std::max(e[0]->GetValue(), def.Amax.GetValue());
    *e[1] = std::min(e[1]->GetValue(), def.Amin.GetValue());
    *e[2] = std::max(e[2]->GetValue(), def.Mmax.GetValue());
    *e[3] = std::min(e[3]->GetValue(), def.Mmin.GetValue());
  }
  // Counts which of the six components (force and moment in three directions) act at all. With
  // fewer than two the envelope describes the group fully. With more, the extremes could come from
  // different members and never act together, so BuildLoads keeps those members separate.
  for (int g = 0; g <= n; ++g) {
    int components = 0;
    for (int d = 0; d < 3; ++d) {
      for (int part = 0; part < 2; ++part) {
        const double max = m_altEnvelope[d * 4 + part * 2][g].GetValue();
        const double min = m_altEnvelope[d * 4 + part * 2 + 1][g].GetValue();
        if (max > 0.001 || min < -0.001) ++components;
      }
    }
    m_altSingle[g] = components < 2;
  }
}

// Takes the group from every action that carries a recorded number, then forgets the record so
// that a new run starts afresh.
void CLUDataObj::RemoveCreatedAlternativeGroups() {
  CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  for (INT_PTR i = 0; own && i < m_altGroupsSet.GetSize(); ++i) {
    for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) {
      if (own->einwTab[j].alternativgruppe == m_altGroupsSet[i]) own->einwTab[j].alternativgruppe = 0;
    }
  }
  m_altGroupsSet.RemoveAll();
}

// The lowest unused number, so groups 1, 2 and 4 give 3. The answer is also 1 without load data or
// with all 99 numbers in use.
int CLUDataObj::FirstFreeAlternativeGroup() const {
  const CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  if (own == nullptr) return 1;
  for (int n = 1; n <= 99; ++n) {
    bool taken = false;
    for (INT_PTR i = 0; i < own->einwTab.GetSize() && !taken; ++i) taken = own->einwTab[i].alternativgruppe == n;
    if (!taken) return n;
  }
  return 1;
}

// Gives each source action that delivers something one or two actions here, reusing existing ones
// where kind and category fit. Actions created on the way are in the table for the next round, so
// two ungrouped source actions of the same category share one target. BuildLoads reads the result
// through LookupActionMap.
void CLUDataObj::MapActions() {
  m_bEinwIsOK = true;
  EinwSrc2DestMax.RemoveAll();
  EinwSrc2DestMin.RemoveAll();
  // The groups this transfer gave are given anew below.
  RemoveCreatedAlternativeGroups();
  CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  if (!own) return;
  // Finds the first own action of kind 0, or the first of any kind from 1 up, and gives -1 when
  // there is none.
  auto firstOfKind = [&](bool variable) {
    for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) {
      const int kind = own->einwTab[j].indexGruppeHHHH;
      if (variable ? kind >= 1 : kind == 0) return own->einwTab[j].einw;
    }
    return -1;
  };
  for (INT_PTR i = 0; i < m_lkSource.einwTab.GetSize(); ++i) {
    const CLKData::LK_EinwType& s = m_lkSource.einwTab[i];
    if (s.einw < 1 || s.einw > CLKData::kMaxEinw || s.alternativgruppe > 199) {
      LogLine("Einw. %d der Quelle übersprungen: Nummer außerhalb 1 bis %d oder Alternativgruppe %d über 199\n", s.einw,
              CLKData::kMaxEinw, s.alternativgruppe);
      continue;
    }
    bool delivers = false;
    // Source actions without a noticeable value are passed over, so the table here does not fill
    // up with actions that carry no load.
    for (INT_PTR r = 0; r < m_lastDefs.GetSize() && !delivers; ++r)
      delivers = m_lastDefs[r].iEinw == s.einw && m_lastDefs[r].HasValues();
    if (!delivers) continue;
    const int g = s.indexGruppeHHHH;
    const int k = s.indexKategorie;
    const int a = s.alternativgruppe;
    const int aa = a == -1 ? 0 : a;
    if (g == 0) {
      const int d = firstOfKind(false);
      if (d >= 1)
        SetActionMap(s.einw, 0, d);
      else
        CreateAction(s.einw, 0, 0, 0, 0);
      continue;
    }
    // In this mode all actions other than kind 0 fall together into one, whatever their category.
    if (einwModus == 0) {
      const int d = firstOfKind(true);
      if (d >= 1)
        SetActionMap(s.einw, 0, d);
      else
        CreateAction(s.einw, 1, 0, 0, 0);
      continue;
    }
    int max = -1;
    int min = -1;
    // Only ungrouped actions look for a partner by category; of those found, the first with maxmin
    // 0 serves the maximum and the first with maxmin 1 the minimum.
    if (aa == 0) {
      CArray<int, int> candidates;
      CollectActions(g, k, candidates);
      for (INT_PTR c = 0; c < candidates.GetSize(); ++c) {
        for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) {
          const CLKData::LK_EinwType& e = own->einwTab[j];
          if (e.einw != candidates[c]) continue;
          if (e.maxmin == 0 && max < 0) max = e.einw;
          if (e.maxmin == 1 && min < 0) min = e.einw;
          break;
        }
      }
    }
    // The sides on which the source's actions of this kind and category act;
    // a record whose action the source does not have gives no sign.
    bool positive = false;
    bool negative = false;
    for (INT_PTR r = 0; r < m_lastDefs.GetSize(); ++r) {
      const LastDef& def = m_lastDefs[r];
      const CLKData::LK_EinwType* source = FindSourceAction(def.iEinw);
      if (!source || source->indexGruppeHHHH != g || source->indexKategorie != k) continue;
      for (const CDouble* v : {&def.Amax, &def.Mmax, &def.Amin, &def.Mmin}) {
        if (v->GetValue() > 0.001) positive = true;
        if (v->GetValue() < -0.001) negative = true;
      }
    }
    // A group with several components keeps its members apart, so each takes a free action of the
    // same group, used for both sides.
    if (aa > 0 && aa < m_altSingle.GetSize() && !m_altSingle[aa]) max = min = FindAlternativeTarget(g, k, aa);
    // Calc derives this mode from einwModus: 0 gives one action, 1 one for each sign that occurs,
    // 2 always both. In mode 1, records with Amax 12 and Amin -3 lead to a maximum and a minimum
    // action, while Amax 12 and Amin 2 lead to the maximum alone.
    switch (einwKatModus) {
      case 0:
        if (max >= 1)
          SetActionMap(s.einw, 0, max);
        else
          CreateAction(s.einw, g, k, a, 0);
        break;
      case 1:
        if (positive) {
          if (max >= 1)
            SetActionMap(s.einw, 0, max);
          else
            CreateAction(s.einw, g, k, a, 0);
        }
        if (negative) {
          if (min >= 1)
            SetActionMap(s.einw, 1, min);
          else
            CreateAction(s.einw, g, k, a, 1);
        }
        break;
      case 2:
        if (max >= 1) SetActionMap(s.einw, 0, max);
        if (min >= 1) SetActionMap(s.einw, 1, min);
        if (max < 1) CreateAction(s.einw, g, k, a, 0);
        if (min < 1) CreateAction(s.einw, g, k, a, 1);
        break;
      default:
        break;
    }
  }
}

// ---- Building the transferred loads -----------------------------------------------------

void CLUDataObj::InitLoadFromRecord(const LastDef& def, CLoad& load) {
  // Action and description are provisional; the callers replace them for each load they add. The
  // six values are not set here but by FillLoadValues.
  load.lc = def.iEinw;
  load.ltype = def.iLastTyp;
  load.node = 1;
  load.direction = def.iRichtg;
  load.bHasDirection = 0;
  load.offset = def.xa;
  load.length = def.xl;
  load.ey = def.ey;
  load.ez = def.ez;
  load.desc = def.desc;
  load.LCGen = def.lcGen;
}

// The last gate before m_load. The test for lc below 1 drops loads whose action could not be
// created, and a load with no value above 0.001 is not worth keeping.
BOOL CLUDataObj::IsValidLoad(const CLoad& load) {
  if (load.direction < 0 || load.direction > 2 || load.ltype < 0 || load.ltype > 13 || load.lc < 1) return FALSE;
  for (const CDouble& v : load.val) {
    if (std::fabs(v.GetValue()) > 0.001) return TRUE;
  }
  return FALSE;
}

// Slots 0 to 2 hold forces and 3 to 5 moments for axes 0 to 2. All six are cleared first because
// the callers reuse one load object. Type 0 takes the force only, type 6 the moment only, and
// types without a case stay at zero.
void CLUDataObj::FillLoadValues(int type, int dF, int dM, CDouble* values, double F, double M) {
  for (int i = 0; i < 6; ++i) values[i] = 0.0;
  const bool forceDir = dF >= 0 && dF <= 2;
  switch (type) {
    case 0:
      if (forceDir) values[dF] = F;
      break;
    case 6: {
      const int d = dM == -1 ? dF : dM;
      if (d >= 0 && d <= 2) values[3 + d] = M;
      break;
    }
    case 10:
    case 13: {
      if (forceDir) values[dF] = F;
      // Without a moment direction the moment follows from the force: a force along axis 0 turns
      // about axis 1 and the reverse, while axis 2 keeps its own. F = 12 and M = 3 with dF = 0 and
      // dM = -1 give values[0] = 12 and values[4] = 3.
      int slot = -1;
      if (dM >= 0 && dM <= 2)
        slot = 3 + dM;
      else if (dM == -1 && forceDir)
        slot = dF == 0 ? 4 : dF == 1 ? 3 : 5;
      if (slot >= 0) values[slot] = M;
      break;
    }
    default:
      break;
  }
}

CString CLUDataObj::LoadDescription(int n) const {
  if (n <= 0) return "extremal";
  const CLKData::LK_EinwType* source = FindSourceAction(n);
  return CString("infolge Einw. ") + (source ? source->desc : CString());
}

// Makes the loads for one record according to einwModus: 0 uses the extremal records only, 1 gives
// one load per record, 2 adds a minimum load where something is negative, 3 always tries one.
// FALSE means that the record was passed over.
BOOL CLUDataObj::BuildLoads(const LastDef& def) {
  CLoad load;
  InitLoadFromRecord(def, load);
  const CLKData::LK_EinwType* s = FindSourceAction(def.iEinw);
  // Groups described fully by their envelope are left to BuildAlternativeGroupLoads; otherwise
  // their loads would be entered twice.
  if (s && s->alternativgruppe > 0 && s->alternativgruppe < m_altSingle.GetSize() && m_altSingle[s->alternativgruppe])
    return FALSE;
  const double Fmax = def.Amax.GetValue();
  double Fmin = def.Amin.GetValue();
  const double Mmax = def.Mmax.GetValue();
  double Mmin = def.Mmin.GetValue();
  // The moment of larger size with its sign: 3 and -8 give -8.
  const double Mext = std::fabs(Mmax) >= std::fabs(Mmin) ? Mmax : Mmin;
  // Equal extremes are one value, not two. With both at -5 the minimum becomes 0, so -5 is entered
  // once, as the maximum.
  if (std::fabs(Fmax - Fmin) < 0.001) Fmin = 0;
  if (std::fabs(Mmax - Mmin) < 0.001) Mmin = 0;
  int dMax = LookupActionMap(def.iEinw, 0);
  int dMin = LookupActionMap(def.iEinw, 1);
  auto add = [&](int lc, const CString& desc, double F, double M) {
    load.lc = lc;
    load.desc = desc;
    FillLoadValues(def.iLastTyp, def.iRichtg, def.iRichtgM, load.val, F, M);
    if (IsValidLoad(load)) m_load.Add(load);
  };
  if (einwModus == 0) {
    if (def.iEinw > 0) return FALSE;
    CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
    // k is both the step and the action number of the load: 1 takes the values marked (g), 2 those
    // marked (max-g).
    for (int k = 1; k <= 2; ++k) {
      double F = k == 1 ? def.Ag.GetValue() : def.AmaxG.GetValue();
      double M = k == 1 ? def.Mg.GetValue() : def.MmaxG.GetValue();
      // When the source does not separate the shares, the whole maximum goes to action 2: Ag =
      // AmaxG = 0 and Amax = 25 give no load for 1 and 25 for 2.
      if (k == 2 && std::fabs(def.AmaxG.GetValue()) < 0.001 && std::fabs(def.Ag.GetValue()) < 0.001) F = Fmax;
      if (k == 2 && std::fabs(def.MmaxG.GetValue()) < 0.001 && std::fabs(def.Mg.GetValue()) < 0.001) M = Mext;
      if (std::fabs(F) < 0.001 && std::fabs(M) < 0.001) continue;
      if (own && own->einwTab.GetSize() < k) CreateAction(0, k == 1 ? 0 : 1, 0, 0, 0);
      add(k, "extremal", F, M);
    }
    return TRUE;
  }
  // Records whose action the source does not have are skipped.
  if (!s || def.iEinw < 1) {
    if (def.iEinw >= 1)
      LogLine("Lastdefinition \"%s\" übersprungen: Einw. %d fehlt in der Quelle\n", def.EinwDesc.GetString(), def.iEinw);
    return FALSE;
  }
  // The mapping skipped these (a source is another program's file); no
  // action is made for them here either.
  if (def.iEinw > CLKData::kMaxEinw || s->alternativgruppe > 199) {
    LogLine("Lastdefinition \"%s\" übersprungen: Einw. %d oder Alternativgruppe %d außerhalb\n",
            def.EinwDesc.GetString(), def.iEinw, s->alternativgruppe);
    return FALSE;
  }
  if (std::fabs(Fmax) < 0.001 && std::fabs(Fmin) < 0.001 && std::fabs(Mmax) < 0.001 && std::fabs(Mmin) < 0.001)
    return FALSE;
  const CString desc = LoadDescription(def.iEinw);
  const int g = s->indexGruppeHHHH;
  const int k = s->indexKategorie;
  const int a = s->alternativgruppe;
  // MapActions sets no maximum action where only negative values occurred. CreateAction also
  // enters the mapping, so the next record of this source action finds it.
  if (dMax == -1) dMax = CreateAction(def.iEinw, g, k, a, 0);
  if (einwModus == 1) {
    add(dMax, desc, Fmax, Mext);
    return TRUE;
  }
  // Chosen before this record's actions are given a group, so its own assignment cannot influence
  // the search.
  const int freeGroup = FirstFreeAlternativeGroup();
  add(dMax, desc, Fmax, Mmax);
  // Maximum and minimum of one action cannot act together, so their two actions are put in one
  // alternative group. Fmax 12 and Fmin -3 give two loads and a shared group; Fmax 12 and Fmin 2
  // give only the first load, unless mode 3 asks for both.
  if (einwModus == 3 || Fmin < -0.001 || Mmin < -0.001) {
    if (dMin == -1) dMin = CreateAction(def.iEinw, g, k, a, 1);
    add(dMin, desc, Fmin, Mmin);
    // A group from the source keeps its number, which also holds together the other members of
    // that group.
    const int group = a > 0 ? a : freeGroup;
    AssignAlternativeGroup(dMax, group);
    AssignAlternativeGroup(dMin, group);
  }
  return TRUE;
}

// Adds the loads of the groups that BuildLoads passed over, one set per group instead of one per
// member. The mode einwModus 0 works on extremal records and needs none of this.
void CLUDataObj::BuildAlternativeGroupLoads() {
  if (einwModus == 0) return;
  for (INT_PTR p = 1; p < m_altSingle.GetSize(); ++p) {
    if (!m_altSingle[p]) continue;
    // The first member of the group lends kind, category and group when no
    // member has an action yet.
    const CLKData::LK_EinwType* first = nullptr;
    int n = 0;
    int dMax = -1;
    int dMin = -1;
    for (INT_PTR i = 0; i < m_lkSource.einwTab.GetSize(); ++i) {
      const CLKData::LK_EinwType& s = m_lkSource.einwTab[i];
      if (s.alternativgruppe != p) continue;
      if (!first) first = &s;
      // The first member with a maximum action represents the group; its number also supplies the
      // description of the loads.
      if (LookupActionMap(s.einw, 0) > 0) {
        first = &s;
        n = s.einw;
        dMax = LookupActionMap(n, 0);
        dMin = LookupActionMap(n, 1);
        break;
      }
    }
    if (!first) continue;
    // The 0 leaves the maps alone, because this action belongs to the group and not to a single
    // source action.
    if (dMax < 1) dMax = CreateAction(0, first->indexGruppeHHHH, first->indexKategorie, first->alternativgruppe, 0);
    // A blank record goes through the rules only to obtain load type and moment direction. The
    // envelope values were turned and scaled before they were collected and must not be treated
    // again.
    LastDef def;
    def.xa = xa;
    def.xl = xl;
    ApplyRules(def);
    CLoad load;
    InitLoadFromRecord(def, load);
    const CString desc = LoadDescription(n);
    for (int d = 0; d < 3; ++d) {
      const double Fmax = m_altEnvelope[d * 4][p].GetValue();
      const double Fmin = m_altEnvelope[d * 4 + 1][p].GetValue();
      const double Mmax = m_altEnvelope[d * 4 + 2][p].GetValue();
      const double Mmin = m_altEnvelope[d * 4 + 3][p].GetValue();
      const double Mext = std::fabs(Mmax) >= std::fabs(Mmin) ? Mmax : Mmin;
      load.direction = d;
      def.iRichtg = d;
      auto add = [&](int lc, double F, double M) {
        load.lc = lc;
        load.desc = desc;
        FillLoadValues(def.iLastTyp, d, def.iRichtgM, load.val, F, M);
        if (IsValidLoad(load)) m_load.Add(load);
      };
      if (einwModus == 1) {
        add(dMax, Fmax, Mext);
        continue;
      }
      add(dMax, Fmax, Mmax);
      if (einwModus == 3 || Fmin < -0.001 || Mmin < -0.001) {
        // dMin outlives the loop over the directions, so an action made for one direction also
        // serves the next.
        if (dMin == -1)
          dMin = CreateAction(n, first->indexGruppeHHHH, first->indexKategorie, first->alternativgruppe, 1);
        add(dMin, Fmin, Mmin);
        AssignAlternativeGroup(dMax, static_cast<int>(p));
        AssignAlternativeGroup(dMin, static_cast<int>(p));
      }
    }
  }
}

// Sorts by action, applies the user's factor and tidies up the groups. It belongs at the very end
// of a run: the factor multiplies the stored values, so a second call would apply it twice.
void CLUDataObj::FinishLoads() {
  SortLoads();
  for (INT_PTR i = 0; i < m_load.GetSize(); ++i) {
    // All six values are multiplied, moments included: with a factor of 1.5, 12 becomes 18.
    for (CDouble& v : m_load[i].val) v = v.GetValue() * Faktor;
  }
  CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  for (INT_PTR i = 0; own && i < m_altGroupsSet.GetSize(); ++i) {
    const int group = m_altGroupsSet[i];
    if (group < 1) continue;
    int carriers = 0;
    for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) carriers += own->einwTab[j].alternativgruppe == group;
    // Loads dropped as empty or groups given anew can leave a recorded group with one carrier;
    // without a counterpart the group means nothing and is removed.
    if (carriers >= 2) continue;
    for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) {
      if (own->einwTab[j].alternativgruppe == group) own->einwTab[j].alternativgruppe = 0;
    }
  }
}

// ---- The transfer run ---------------------------------------------------------------------

BOOL CLUDataObj::OpenSource() {
  // A document that is still open is used again if the position has not changed; another position
  // closes it first.
  if (m_srcDoc && position == m_lastPosition) return TRUE;
  CloseSource();
  m_ownDoc = m_pOwner ? m_pOwner->GetLKDocument() : 0;
  if (!m_ownDoc || position.IsEmpty()) return FALSE;
  // The stored name stays as written; a relative one means this position's
  // folder, not the current directory.
  std::filesystem::path file = KesuToNativePath(CString(position + ".csx"));
  // Relative names are resolved against the folder of the position's own document.
  if (file.is_relative()) file = std::filesystem::path(KesuToNativePath(VAVIR_GetCompleteFileName(m_ownDoc))).parent_path() / file;
  m_srcDoc = VAVIR_OpenDoc(KesuToWindowsPath(file.c_str()).c_str());
  if (!m_srcDoc) return FALSE;
  // Remembered only after the document has opened, so a failed attempt is not taken for an open
  // source next time.
  m_lastPosition = position;
  const int srcRoot = VAVIR_GetRootElement(m_srcDoc);
  const int srcInput = VAVIR_FindFirstChild(srcRoot, "input");
  const int exports = VAVIR_FindFirstChild(srcRoot, "exports");
  // The module code is taken from the source itself and replaces the stored one, so the rules fit
  // the document as it is now.
  progModul = modulecodes::ModuleCodeOf(srcRoot);
  ProgModulDest = modulecodes::ModuleCodeOf(VAVIR_GetRootElement(m_ownDoc));
  m_iSourceFamily = modulecodes::SourceFamily(progModul);
  m_iEinwModusHHHH = modulecodes::UsesOneVariableGroup(progModul);
  // The table of actions lies in different places: under the exports for roofs and certain beams,
  // in a nested element for one column variant, and directly in the input for the rest.
  int combinations = srcInput;
  if (KindOf(progModul) == MemberKind::Roof || modulecodes::IsBeamKind1Variant(progModul, 4, 8))
    combinations = VAVIR_FindFirstChild(exports, "export_einw");
  else if (modulecodes::IsVariant(progModul, modulecodes::kColumnKind1, 3, 3))
    combinations = VAVIR_FindFirstChild(VAVIR_FindFirstChild(srcInput, "Einwirkungen"), "BauZustand");
  m_lkSource.ReadXml(combinations);
  CLKData* own = m_pOwner->GetLKData();
  if (own) {
    // The source's table takes over this position's norm, so both work under the same one.
    m_lkSource.SetNorm(own->lknorm);
    if (!m_bEinwIsOK) own->ReadXml(VAVIR_FindFirstChild(VAVIR_GetRootElement(m_ownDoc), "input"));
  }
  return TRUE;
}

// Can be called repeatedly, since the handle is set to 0. Clearing the remembered name makes the
// next OpenSource read the file again.
void CLUDataObj::CloseSource() {
  if (m_srcDoc) VAVIR_CloseDoc(m_srcDoc);
  m_srcDoc = 0;
  m_lastPosition.Empty();
}

// Runs one transfer from opening the source to the finished loads. Up to the point where the
// support is found, every early return leaves the old loads and the actions they name in place.
BOOL CLUDataObj::Calc() {
  // The destructor closes source and log on each way out, so no return below has to do it.
  struct Closer {
    CLUDataObj* t;
    ~Closer() {
      t->CloseSource();
      t->CloseRunLog();
    }
  } closer{this};
  if (!OpenSource()) return FALSE;
  e = GetSpacing();
  // A single load has no length, so one left over from an earlier line load is dropped.
  if (!IsLineLoadTransfer()) xl = 0.0;
  if (m_lkSource.einwTab.GetSize() == 0) {
    CString text;
    text.Format("LUData: Lasten von Pos. %s können nicht übernommen werden, da in Pos. %s keine Einwirkungen definiert sind",
                position.GetString(), position.GetString());
    AfxMessageBox(text);
    return FALSE;
  }
  // Mode 2 gives one action per sign, mode 3 both sides always, and the other modes a single
  // action.
  einwKatModus = einwModus == 2 ? 1 : einwModus == 3 ? 2 : 0;
  const int exports = VAVIR_FindFirstChild(VAVIR_GetRootElement(m_srcDoc), "exports");
  ++m_logCounter;
  CloseRunLog();
  if (IsDebugUser()) {
    CString name;
    // The counter goes up with each run, so the logs of repeated runs of this object do not
    // overwrite one another.
    name.Format("LuData_%d.log", m_logCounter);
    m_runLog = std::fopen(name.GetString(), "w");
  }
  WriteStateBlock(m_runLog, "Calc() Anfang");
  bool found = false;
  for (int f = VAVIR_FindFirstChild(exports, "folder"); f && !found; f = VAVIR_FindNextChild(f, "folder"))
    found = IsSupportFolder(f);
  if (!found) return FALSE;
  // Only now are this transfer's old actions replaced; a group they shared
  // with fewer than two remaining actions is dissolved, as it would have
  // been had they gone before the run.
  if (CLKData* own = m_pOwner->GetLKData()) {
    CArray<int, int> groups;
    for (INT_PTR j = own->einwTab.GetSize() - 1; j >= 0; --j) {
      if (own->einwTab[j].indexLuda != m_iIndex) continue;
      groups.Add(own->einwTab[j].alternativgruppe);
      own->einwTab.RemoveAt(j);
    }
    // Runs after the removal so that only the remaining actions are counted: a group shared by one
    // removed and one remaining action drops to a single carrier and is dissolved.
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
      if (groups[g] < 1) continue;
      int carriers = 0;
      for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) carriers += own->einwTab[j].alternativgruppe == groups[g];
      if (carriers > 1) continue;
      for (INT_PTR j = 0; j < own->einwTab.GetSize(); ++j) {
        if (own->einwTab[j].alternativgruppe == groups[g]) own->einwTab[j].alternativgruppe = 0;
      }
    }
  }
  m_lastDefs.RemoveAll();
  m_load.RemoveAll();
  m_folderDepth = 0;
  // Every folder of that name is read, not only the first one found above, and their records are
  // gathered in one list.
  for (int f = VAVIR_FindFirstChild(exports, "folder"); f; f = VAVIR_FindNextChild(f, "folder")) {
    if (IsSupportFolder(f)) ReadFolder(f);
  }
  if (IsDebugUser()) WriteSupportLog("Lasten.log", "Lasten angelesen\n");
  SplitForcesAndMoments();
  if (IsDebugUser()) WriteSupportLog("LastenGetrenntt.log", "Lasten angelesen und getrennt\n");
  // Each record passes the rules once, and before the mapping, which looks at signs that a
  // reversal may have changed.
  for (INT_PTR i = 0; i < m_lastDefs.GetSize(); ++i) {
    m_lastDefs[i].xa = xa;
    m_lastDefs[i].xl = xl;
    ApplyDirectionRules(m_lastDefs[i]);
    ApplyLoadTypeRules(m_lastDefs[i]);
  }
  // Kind 2 joins kind 1 for sources with one variable group. For the column variant the former
  // kind 2 is marked with -1, which the grouping code treats as no group.
  for (INT_PTR i = 0; i < m_lkSource.einwTab.GetSize(); ++i) {
    CLKData::LK_EinwType& a = m_lkSource.einwTab[i];
    if (m_iEinwModusHHHH && a.indexGruppeHHHH == 2) {
      a.indexGruppeHHHH = 1;
      if (modulecodes::IsVariant(progModul, modulecodes::kColumnKind1, 3, 3)) a.alternativgruppe = -1;
    }
  }
  // Has to be off before the next call, because BuildAlternativeGroupEnvelopes returns at once
  // while it is set. OpenSource sets it again for the next run.
  m_iEinwModusHHHH = false;
  BuildAlternativeGroupEnvelopes();
  MapActions();
  for (INT_PTR i = 0; i < m_lastDefs.GetSize(); ++i) BuildLoads(m_lastDefs[i]);
  BuildAlternativeGroupLoads();
  FinishLoads();
  WriteStateBlock(m_runLog, "Calc() Ende");
  return TRUE;
}

// Does nothing without an open log, so callers need no test. As with printf, the arguments have to
// fit the format.
void CLUDataObj::LogLine(const char* format, ...) const {
  if (!m_runLog) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(m_runLog, format, args);
  va_end(args);
}

void CLUDataObj::CloseRunLog() {
  if (m_runLog) std::fclose(m_runLog);
  m_runLog = nullptr;
}

// Logging depends on an environment variable compared with two exact spellings; if it is unset or
// has another value, no log file is written.
bool CLUDataObj::IsDebugUser() {
  const char* user = std::getenv("ZUXUSER");
  return user && (std::strcmp(user, "TAMRO") == 0 || std::strcmp(user, "Tamro") == 0);
}

// The fixed name in the current directory is overwritten each time, so it shows the last transfer
// run, unlike the numbered run log.
void CLUDataObj::WriteSupportLog(const char* name, const char* heading) const {
  std::FILE* f = std::fopen(name, "w");
  if (!f) return;
  WriteSupportBlock(f, heading);
  std::fclose(f);
}

void CLUDataObj::WriteSupportBlock(std::FILE* f, const char* heading) const {
  if (!f) return;
  std::fprintf(f, "\n%s\n", heading);
  std::fprintf(f, "Position=%s, Auflager=%s\n", position.GetString(), auflager.GetString());
  for (INT_PTR i = 0; i < m_lastDefs.GetSize(); ++i) {
    const LastDef& d = m_lastDefs[i];
    std::fprintf(f, "\n");
    std::fprintf(f, "desc=%s,  EinwDesc=%s\n", d.desc.GetString(), d.EinwDesc.GetString());
    std::fprintf(f, "iEinw=%2d, iRichtg=%d, iRichtgM=%d, iLastTyp=%d\n", d.iEinw, d.iRichtg, d.iRichtgM, d.iLastTyp);
    std::fprintf(f, "Amax=%8.2lf, Amin=%8.2lf, Ag=%8.2lf, Amax-g=%8.2lf, Amin-g=%8.2lf\n", d.Amax.GetValue(),
                 d.Amin.GetValue(), d.Ag.GetValue(), d.AmaxG.GetValue(), d.AminG.GetValue());
    std::fprintf(f, "Mmax=%8.2lf, Mmin=%8.2lf, Mg=%8.2lf, Mmax-g=%8.2lf, Mmin-g=%8.2lf\n", d.Mmax.GetValue(),
                 d.Mmin.GetValue(), d.Mg.GetValue(), d.MmaxG.GetValue(), d.MminG.GetValue());
  }
}

// Accepts a null file because Calc calls it whether or not a log was opened. Written at the start
// and end of a run, it lets the two states be compared.
void CLUDataObj::WriteStateBlock(std::FILE* f, const char* heading) const {
  if (!f) return;
  std::fprintf(f, "%s\n\n", heading);
  std::fprintf(f, "PosName=%s,  AuflName=%s\n", position.GetString(), auflager.GetString());
  std::fprintf(f, "ProgModusl=%s,  ProgModulDest=%s\n", progModul.GetString(), ProgModulDest.GetString());
  std::fprintf(f, "m_bEinwIsOK=%d\n", m_bEinwIsOK ? 1 : 0);
  std::fprintf(f, "iRichtg= %d, iEinwModus=%d, iEinwKatModus=%d, m_iEinwModusHHHH=%d \n", richtung, einwModus,
               einwKatModus, m_iEinwModusHHHH ? 1 : 0);
  std::fprintf(f, "Einwirkung-Source\n");
  std::fprintf(f, "Norm Lastüberlagerung (source) lknorm=%d\n", m_lkSource.lknorm);
  for (INT_PTR i = 0; i < m_lkSource.einwTab.GetSize(); ++i) {
    const CLKData::LK_EinwType& a = m_lkSource.einwTab[i];
    std::fprintf(f, "i=%2d, EinwNr=%2d, GruppeHHHH=%d, Kategorie=%2d,  AlternativGrp=%d,  indexLuda=%d,  desc=%s\n",
                 static_cast<int>(i), a.einw, a.indexGruppeHHHH, a.indexKategorie, a.alternativgruppe, a.indexLuda,
                 a.desc.GetString());
  }
  std::fprintf(f, "\nEinwirkung-Dest\n");
  const CLKData* own = m_pOwner ? m_pOwner->GetLKData() : nullptr;
  std::fprintf(f, "Norm Lastüberlagerung (dest) lknorm=%d\n", own ? own->lknorm : 0);
  for (INT_PTR i = 0; own && i < own->einwTab.GetSize(); ++i) {
    const CLKData::LK_EinwType& a = own->einwTab[i];
    std::fprintf(f, "i=%2d, EinwNr=%2d, GruppeHHHH=%d, Kategorie=%2d,  AlternativGrp=%d,  indexLuda=%d,  desc =%s\n",
                 static_cast<int>(i), a.einw, a.indexGruppeHHHH, a.indexKategorie, a.alternativgruppe, a.indexLuda,
                 a.desc.GetString());
  }
  std::fprintf(f, "\nEinwirkung-Max/Min\n");
  std::fprintf(f, "Index==EinwNrSrc,  Inhalt(Index)=EinwNrDestMax/Min\n");
  // The index is the source's action number; row 0 prints -1 because LookupActionMap refuses
  // numbers below 1.
  for (INT_PTR i = 0; i < EinwSrc2DestMax.GetSize(); ++i)
    std::fprintf(f, "i=%2d,  EinwMax=%2d,  EinwMin=%2d\n", static_cast<int>(i), LookupActionMap(static_cast<int>(i), 0),
                 LookupActionMap(static_cast<int>(i), 1));
  WriteSupportBlock(f, "angelesen Lasten");
  std::fprintf(f, "\nWeggeschriebene Lasten m_load\n");
  for (INT_PTR i = 0; i < m_load.GetSize(); ++i) {
    const CLoad& l = m_load[i];
    std::fprintf(f,
                 "Einw=%2d, Typ=%2d, Richtung=%d, xa=%6.2lf, xl=%6.2lf, val0=%7.2lf, val1=%7.2lf, val2=%7.2lf, "
                 "val3=%7.2lf, val4=%7.2lf, val5=%7.2lf\n",
                 l.lc, l.ltype, l.direction, l.offset.GetValue(), l.length.GetValue(), l.val[0].GetValue(),
                 l.val[1].GetValue(), l.val[2].GetValue(), l.val[3].GetValue(), l.val[4].GetValue(),
                 l.val[5].GetValue());
  }
}
