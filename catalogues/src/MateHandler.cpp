// The material catalogue client.
#include "MateHandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DIRozu.h"
#include "Double.h"
#include "ExecProg.h"
#include "GlobalOrder.h"
#include "LogFile.h"
#include "ProgramDirs.h"
#include "TreloManager.h"
#include "VAVIR.h"
#include "ZUXParser.h"
#include "kesufile.h"
#include "kesupath.h"
#include "winsystem.h"

CMateHandler g_MateHandler KESU_BUILT_AT(kMateHandler);

namespace {

const char kKategorie[] = "Kategorie";
const char kUnterkategorie[] = "Unterkategorie";
const char kNorm[] = "Norm";
const char kObjekt[] = "Objekt";
const char kEigenschaft[] = "Eigenschaft";

CString Attr(int element, LPCSTR name) { return CString(VAVIR_GetString(element, name)); }

bool NameIs(int element, LPCSTR name) {
  return std::strcmp(VAVIR_GetString(element, "Name"), name ? name : "") == 0;
}

// Calls f(child) for every child of `parent` called `tag`, in document order.
template <class F>
void ForEachChild(int parent, LPCSTR tag, F f) {
  for (int child = VAVIR_FindFirstChild(parent, tag); child != 0; child = VAVIR_FindNextChild(child, tag)) f(child);
}

// Calls f(child) for every child called `tag` whose "Name" is `name`.
template <class F>
void ForEachNamed(int parent, LPCSTR tag, LPCSTR name, F f) {
  ForEachChild(parent, tag, [&](int child) {
    if (NameIs(child, name)) f(child);
  });
}

// The first child called `tag` whose "Name" is `name`; 0 when none.
int FirstNamed(int parent, LPCSTR tag, LPCSTR name) {
  for (int child = VAVIR_FindFirstChild(parent, tag); child != 0; child = VAVIR_FindNextChild(child, tag))
    if (NameIs(child, name)) return child;
  return 0;
}

// A name with the priority it is listed at.
struct ListEntry {
  CString name;
  int priority;
};

// Places every name at the index of its priority in a list of `size`
// entries; a name whose index is taken or lies outside the list goes to the
// end, so no name is lost. Indexes without a name stay empty texts.
int PlaceByPriority(const std::vector<ListEntry>& entries, int size, CStringArray& list) {
  list.RemoveAll();
  list.SetSize(size);
  std::vector<bool> taken(static_cast<size_t>(size), false);
  std::vector<CString> overflow;
  for (const ListEntry& entry : entries) {
    const int index = entry.priority;
    if (index >= 0 && index < size && !taken[static_cast<size_t>(index)]) {
      taken[static_cast<size_t>(index)] = true;
      list.SetAt(index, entry.name);
    } else {
      overflow.push_back(entry.name);
    }
  }
  for (const CString& name : overflow) list.Add(name);
  return static_cast<int>(list.GetSize());
}

// The category, group and norm lists: the first occurrence of a name keeps
// its priority; every priority read counts for the list's size.
class CLevelList {
 public:
  void Add(int element) {
    const CString name = Attr(element, "Name");
    const int priority = VAVIR_GetInt(element, "Prioritaet");
    if (priority > m_max && priority <= CMateHandler::kMaxListPriority) m_max = priority;
    for (const ListEntry& entry : m_entries)
      if (entry.name == name) return;
    m_entries.push_back({name, priority});
  }
  int Fill(CStringArray& list) const { return PlaceByPriority(m_entries, m_max + 1, list); }

 private:
  std::vector<ListEntry> m_entries;
  int m_max = -1;
};

// Formats a value the way the catalogue stores recalculated results.
CString FormatResult(double value) {
  CString text;
  text.Format("%lg", value);
  return text;
}

// Each argument of the editor's command line as kat="value": the quotes
// keep blanks together, and backslashes and quotes in the value are escaped
// so that the editor receives the value unchanged.
void AppendQuotedArgument(CString& line, LPCSTR label, LPCSTR value) {
  line += ' ';
  line += label;
  line += "=\"";
  int backslashes = 0;
  for (const char* p = value ? value : ""; *p; ++p) {
    if (*p == '\\') {
      ++backslashes;
      continue;
    }
    if (*p == '"') {
      for (int i = 0; i < 2 * backslashes + 1; ++i) line += '\\';
    } else {
      for (int i = 0; i < backslashes; ++i) line += '\\';
    }
    backslashes = 0;
    line += *p;
  }
  for (int i = 0; i < 2 * backslashes; ++i) line += '\\';
  line += '"';
}

// The "Objekt" element with the norm, group, category and root above it
// (nearest first), found in the given roots; empty when it lies in none.
std::vector<int> FindChain(int objekt, const int* roots, int count) {
  for (int r = 0; r < count; ++r) {
    std::vector<int> chain;
    bool found = false;
    ForEachChild(roots[r], kKategorie, [&](int kat) {
      ForEachChild(kat, kUnterkategorie, [&](int ukat) {
        ForEachChild(ukat, kNorm, [&](int norm) {
          ForEachChild(norm, kObjekt, [&](int obj) {
            if (!found && obj == objekt) {
              chain = {obj, norm, ukat, kat, roots[r]};
              found = true;
            }
          });
        });
      });
    });
    if (found) return chain;
  }
  return {};
}

// Copies the attributes (as texts) and the children of `source` into
// `target`.
void CopyElementInto(int source, int target) {
  for (int attr = VAVIR_GetFirstAttrHandle(source); attr != 0; attr = VAVIR_GetNextAttrHandle(attr)) {
    const CString name = VAVIR_GetAttrNameByHandle(attr);
    const CString value = VAVIR_GetStringByHandle(attr);
    VAVIR_SetString(target, name, value);
  }
  for (int child = VAVIR_GetFirstChild(source); child != 0; child = VAVIR_GetNextChild(child))
    VAVIR_CloneElementTree(child, target);
}

// The `occurrence`-th (from 0) "Eigenschaft" child of `element` whose
// "Kurzname" is `kurzname`; 0 when there are fewer.
int NthProperty(int element, LPCSTR kurzname, int occurrence) {
  int seen = 0;
  for (int child = VAVIR_FindFirstChild(element, kEigenschaft); child != 0;
       child = VAVIR_FindNextChild(child, kEigenschaft)) {
    if (std::strcmp(VAVIR_GetString(child, "Kurzname"), kurzname) == 0) {
      if (seen == occurrence) return child;
      ++seen;
    }
  }
  return 0;
}

bool SameDigest(int a, int b) {
  unsigned char da[16];
  unsigned char db[16];
  if (a == 0 || b == 0) return false;
  if (!VAVIR_GetFingerPrint(a, da) || !VAVIR_GetFingerPrint(b, db)) return false;
  return std::memcmp(da, db, sizeof da) == 0;
}

// The file name of a document without folder and extension.
CString BaseFileName(LPCSTR path) {
  CString name(path);
  const int slash = name.ReverseFind('\\');
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  return name;
}

}  // namespace

CString FixMaterialNormName(LPCSTR norm) {
  CString fixed(norm);
  if (fixed == "DIN 1045-I") fixed = "DIN 1045-1";
  return fixed;
}

void MapRebarName(LPCSTR kat, LPCSTR ukat, LPCSTR norm, CString& objekt) {
  const CString k(kat), u(ukat), n(norm);
  if (k != "Stahl" || u != "Betonstahl" || (n != "EC2" && n != "EC2 NA (DE)")) return;
  if (objekt == "BSt 500 SA" || objekt == "BSt 500 MA")
    objekt = "B500A";
  else if (objekt == "BSt 500 SB" || objekt == "BSt 500 MB")
    objekt = "B500B";
}

// ---------------------------------------------------------------- CMateObj

CMateObj::CMateObj() : m_nFromUser(0), m_nElement(0), m_nPriority(1) {}

CMateObj::CMateObj(const CMateObj& other) : CMateObj() { CopyFrom(other); }

CMateObj& CMateObj::operator=(const CMateObj& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void CMateObj::CopyFrom(const CMateObj& other) {
  m_Values.RemoveAll();
  m_Formulas.RemoveAll();
  CString key, value;
  for (POSITION pos = other.m_Values.GetStartPosition(); pos != nullptr;) {
    other.m_Values.GetNextAssoc(pos, key, value);
    m_Values.SetAt(key, value);
  }
  for (POSITION pos = other.m_Formulas.GetStartPosition(); pos != nullptr;) {
    other.m_Formulas.GetNextAssoc(pos, key, value);
    m_Formulas.SetAt(key, value);
  }
  m_nFromUser = other.m_nFromUser;
  m_nElement = other.m_nElement;
  m_PropElements.Copy(other.m_PropElements);
  m_nPriority = other.m_nPriority;
  m_ExtNames.Copy(other.m_ExtNames);
  m_ExtValues.Copy(other.m_ExtValues);
}

CMateObj::CMateObj(int objekt, BOOL bFromUser) : CMateObj() {
  m_nElement = objekt;
  m_nFromUser = bFromUser ? 1 : 0;
  // The levels above the object, nearest first, are looked for in every
  // open catalogue; an object outside them has only its own properties.
  int roots[2];
  int count = 0;
  if (g_MateHandler.GetStandardRoot() != 0) roots[count++] = g_MateHandler.GetStandardRoot();
  if (g_MateHandler.GetUserRoot() != 0) roots[count++] = g_MateHandler.GetUserRoot();
  std::vector<int> chain = FindChain(objekt, roots, count);
  if (chain.empty()) chain = {objekt};
  // The upper levels come later and overwrite: a key given on several
  // levels takes the value, and the formula when it has one, of the highest
  // level, so that what the norm prescribes wins over an object's own entry.
  for (int level : chain) {
    ForEachChild(level, kEigenschaft, [&](int property) {
      m_PropElements.Add(property);
      const CString key = Attr(property, "Kurzname");
      m_Values.SetAt(key, Attr(property, "Wert01"));
      const CString formula = Attr(property, "Formel");
      if (!formula.IsEmpty()) m_Formulas.SetAt(key, formula);
    });
  }
  const CString priority = Attr(objekt, "Prioritaet");
  m_nPriority = priority.IsEmpty() ? -1 : VAVIR_GetInt(objekt, "Prioritaet");
  Recalc();
}

CString CMateObj::GetValue(LPCSTR kurzname) const {
  CString value;
  m_Values.Lookup(kurzname, value);
  return value;
}

void CMateObj::SetValue(LPCSTR kurzname, LPCSTR value) { m_Values.SetAt(kurzname, value); }

void CMateObj::Recalc() {
  CZUXParser parser;
  parser.m_pParent = nullptr;
  for (INT_PTR i = 0; i < m_ExtNames.GetSize() && i < m_ExtValues.GetSize(); ++i)
    parser.AddVariable(m_ExtNames[i], m_ExtNames[i], "", m_ExtValues[i]);
  CString key, text;
  for (POSITION pos = m_Values.GetStartPosition(); pos != nullptr;) {
    m_Values.GetNextAssoc(pos, key, text);
    if (m_Formulas.PLookup(key) == nullptr) parser.AddVariable(key, key, "", std::atof(text));
  }
  // Two passes: in the second every formula sees the results of all others,
  // whatever their order.
  BOOL changed = FALSE;
  for (int pass = 0; pass < 2; ++pass) {
    CString formula;
    for (POSITION pos = m_Formulas.GetStartPosition(); pos != nullptr;) {
      m_Formulas.GetNextAssoc(pos, key, formula);
      // A value of its own for every formula: one that cannot be evaluated
      // gives 0, never the result of another formula.
      CDouble value;
      value.SetParser(&parser);
      value.SetText(formula);
      const CString result = FormatResult(value.GetValue());
      CString old;
      if (m_Values.Lookup(key, old) && old != result) changed = TRUE;
      m_Values.SetAt(key, result);
      parser.AddVariable(key, key, "", std::atof(result));
    }
  }
  if (changed) WriteBack();
}

void CMateObj::RecalcWithExternalVars(const CStringArray& names, const CArray<double, double>& values) {
  if (names.GetSize() != values.GetSize()) {
    AfxMessageBox("CMateObj::RecalcWithExternalVars Anzahl Namen ungleich Anzahl Werte!!", MB_OK);
    return;
  }
  m_ExtNames.Copy(names);
  m_ExtValues.Copy(values);
  Recalc();
}

void CMateObj::WriteBack() const {
  for (INT_PTR i = 0; i < m_PropElements.GetSize(); ++i) {
    const int property = m_PropElements[i];
    const CString key = Attr(property, "Kurzname");
    CString text;
    if (m_Values.Lookup(key, text)) VAVIR_SetString(property, "Wert01", text);
    if (m_Formulas.Lookup(key, text)) VAVIR_SetString(property, "Formel", text);
  }
}

void CMateObj::CopyPropertiesTo(int target) const {
  for (INT_PTR i = 0; i < m_PropElements.GetSize(); ++i) VAVIR_CloneElementTree(m_PropElements[i], target);
}

void CMateObj::GetProperties(CStringArray& names, CStringArray& values) const {
  for (INT_PTR i = 0; i < m_PropElements.GetSize(); ++i) {
    names.Add(Attr(m_PropElements[i], "Kurzname"));
    values.Add(Attr(m_PropElements[i], "Wert01"));
  }
}

BOOL CMateObj::SaveDocument() const { return g_MateHandler.SaveCatalogueOf(m_nElement); }

// ------------------------------------------------------------ CMateHandler

CMateHandler::CMateHandler() : m_nRoots{0, 0, 0}, m_bUserMode(FALSE) {
  const CLogFile log(GetProgramRoot() + "\\startup.log");
  log.WriteLine("CMateHandler():110");
  m_nRoots[0] = DIROZU_OpenStandard();
  m_strCacheKey.Empty();
  log.WriteLine("CMateHandler():115");
  if (m_bUserMode) {
    if (m_nRoots[1] != 0) DIROZU_Close(m_nRoots[1]);
    m_nRoots[1] = DIROZU_OpenUser(1);
  } else {
    m_nRoots[1] = DIROZU_OpenUser(0);
  }
  m_strCacheKey.Empty();
  log.WriteLine("CMateHandler():117");
}

CMateHandler::~CMateHandler() {
  if (m_nRoots[0] != 0) DIROZU_Close(m_nRoots[0]);
  if (m_nRoots[1] != 0) DIROZU_Close(m_nRoots[1]);
  m_nRoots[0] = m_nRoots[1] = 0;
  m_strCacheKey.Empty();
}

int CMateHandler::GetOpenRoots(int roots[2]) const {
  // The searches walk the roots standard, user and stop at the first closed
  // one: without the standard catalogue nothing is found, since the user's
  // entries only extend the standard tree.
  int count = 0;
  while (count < 2 && m_nRoots[count] != 0) {
    roots[count] = m_nRoots[count];
    ++count;
  }
  return count;
}

void CMateHandler::EnableStandardDb(BOOL bOpen) {
  if (bOpen && m_nRoots[0] == 0) {
    m_nRoots[0] = DIROZU_OpenStandard();
    m_strCacheKey.Empty();
  } else if (!bOpen && m_nRoots[0] != 0) {
    DIROZU_Close(m_nRoots[0]);
    m_nRoots[0] = 0;
    m_strCacheKey.Empty();
  }
}

void CMateHandler::EnableUserDb(BOOL bOpen) {
  if (m_bUserMode) {
    if (m_nRoots[1] != 0) {
      DIROZU_Close(m_nRoots[1]);
      m_nRoots[1] = 0;
    }
    if (bOpen) m_nRoots[1] = DIROZU_OpenUser(1);
    m_strCacheKey.Empty();
    return;
  }
  if (bOpen && m_nRoots[1] == 0) {
    m_nRoots[1] = DIROZU_OpenUser(0);
    m_strCacheKey.Empty();
  } else if (!bOpen && m_nRoots[1] != 0) {
    DIROZU_Close(m_nRoots[1]);
    m_nRoots[1] = 0;
    m_strCacheKey.Empty();
  }
}

CString CMateHandler::GetStandardFault() const {
  if (m_nRoots[0] != 0) return CString();
  const char* file = nullptr;
  const int fault = DIROZU_GetStandardFault(&file);
  static const char* const kReasons[] = {
      "ist nicht geöffnet",         "fehlt",
      "ist keine Datei",            "kann nicht gelesen werden",
      "ist leer",                   "ist unvollständig (abgeschnitten)",
      "ist kein gültiges Dokument",
  };
  const char* reason = fault >= 0 && fault < 7 ? kReasons[fault] : kReasons[6];
  // Shown in the input check: the format and the reason are translated
  // each, the file's name is not.
  auto translate = [](const char* text) {
    return TRELO_Translate("ZUX Eingabe", "tragon_i_common", "MateHandler", text);
  };
  CString message;
  // The file as this system names it: the library's Windows form would show
  // a drive letter the system does not have.
  message.Format(translate("Der Materialkatalog \"%s\" %s."), KesuToNativePath(file).c_str(), translate(reason));
  return message;
}

int CMateHandler::GetCategoryList(CStringArray& list) {
  int roots[2];
  const int count = GetOpenRoots(roots);
  CLevelList names;
  for (int r = 0; r < count; ++r) ForEachChild(roots[r], kKategorie, [&](int kat) { names.Add(kat); });
  return names.Fill(list);
}

int CMateHandler::GetSubcategoryList(LPCSTR kat, CStringArray& list) {
  int roots[2];
  const int count = GetOpenRoots(roots);
  CLevelList names;
  for (int r = 0; r < count; ++r)
    ForEachNamed(roots[r], kKategorie, kat,
                 [&](int k) { ForEachChild(k, kUnterkategorie, [&](int u) { names.Add(u); }); });
  return names.Fill(list);
}

int CMateHandler::GetNormList(LPCSTR kat, LPCSTR ukat, CStringArray& list) {
  int roots[2];
  const int count = GetOpenRoots(roots);
  CLevelList names;
  for (int r = 0; r < count; ++r)
    ForEachNamed(roots[r], kKategorie, kat, [&](int k) {
      ForEachNamed(k, kUnterkategorie, ukat, [&](int u) { ForEachChild(u, kNorm, [&](int n) { names.Add(n); }); });
    });
  return names.Fill(list);
}

template <class F>
void CMateHandler::ForEachObject(LPCSTR kat, LPCSTR ukat, LPCSTR norm, F f) {
  int roots[2];
  const int count = GetOpenRoots(roots);
  for (int r = 0; r < count; ++r)
    ForEachNamed(roots[r], kKategorie, kat, [&](int k) {
      ForEachNamed(k, kUnterkategorie, ukat, [&](int u) {
        ForEachNamed(u, kNorm, norm, [&](int n) { ForEachChild(n, kObjekt, [&](int o) { f(o); }); });
      });
    });
}

int CMateHandler::GetObjectList(LPCSTR kat, LPCSTR ukat, LPCSTR norm, CStringArray& list) {
  const CString fixedNorm = FixMaterialNormName(norm);
  std::vector<ListEntry> entries;
  int next = 0;
  ForEachObject(kat, ukat, fixedNorm, [&](int objekt) {
    const CString name = Attr(objekt, "Name");
    const int priority = Attr(objekt, "Prioritaet").IsEmpty() ? next : VAVIR_GetInt(objekt, "Prioritaet");
    // A name met again takes the later priority (the user catalogue's).
    bool known = false;
    for (ListEntry& entry : entries)
      if (entry.name == name) {
        entry.priority = priority;
        known = true;
      }
    if (!known) entries.push_back({name, priority});
    if (priority + 1 > next && priority <= kMaxListPriority) next = priority + 1;
  });
  // An index beyond the list has no place in it: reported, and the name is
  // left out. A taken or negative index goes to the end.
  std::vector<ListEntry> placed;
  for (const ListEntry& entry : entries) {
    if (entry.priority >= next)
      AfxMessageBox("mateHandler: priority mismatch!", MB_OK);
    else
      placed.push_back(entry);
  }
  return PlaceByPriority(placed, next, list);
}

CString CMateHandler::GetDefaultObject(LPCSTR kat, LPCSTR ukat, LPCSTR norm) {
  const CString fixedNorm = FixMaterialNormName(norm);
  CString first, chosen;
  bool any = false;
  ForEachObject(kat, ukat, fixedNorm, [&](int objekt) {
    if (!any) {
      first = Attr(objekt, "Name");
      any = true;
    }
    if (VAVIR_GetInt(objekt, "default") != 0) chosen = Attr(objekt, "Name");
  });
  return chosen.IsEmpty() ? first : chosen;
}

int CMateHandler::GetDefaultObjectIndex(LPCSTR kat, LPCSTR ukat, LPCSTR norm) {
  const CString name = GetDefaultObject(kat, ukat, norm);
  if (name.IsEmpty()) return -1;
  CStringArray list;
  GetObjectList(kat, ukat, norm, list);
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

CMateObj CMateHandler::GetMateObj(LPCSTR kat, LPCSTR ukat, LPCSTR norm, CString& objekt) {
  const CString fixedNorm = FixMaterialNormName(norm);
  MapRebarName(kat, ukat, fixedNorm, objekt);
  CString key;
  key.Format("%s\\%s\\%s\\%s", kat ? kat : "", ukat ? ukat : "", norm ? norm : "", objekt.GetString());
  if (!m_strCacheKey.IsEmpty() && key == m_strCacheKey) return m_CachedObj;

  // The standard catalogue first; the user catalogue only when the standard
  // one does not have the object. Where several norm elements of the name
  // hold the object, the last one decides.
  int found = 0;
  BOOL fromUser = FALSE;
  for (int i = 0; i < 2 && found == 0; ++i) {
    if (m_nRoots[i] == 0) break;
    ForEachNamed(m_nRoots[i], kKategorie, kat, [&](int k) {
      ForEachNamed(k, kUnterkategorie, ukat, [&](int u) {
        ForEachNamed(u, kNorm, fixedNorm, [&](int n) {
          const int objektElement = FirstNamed(n, kObjekt, objekt);
          if (objektElement != 0) found = objektElement;
        });
      });
    });
    fromUser = i == 1;
  }
  m_CachedObj = found != 0 ? CMateObj(found, fromUser) : CMateObj();
  m_strCacheKey = key;
  return m_CachedObj;
}

CMateObj CMateHandler::GetMateObj(LPCSTR kat, LPCSTR ukat, LPCSTR norm, LPCSTR objekt) {
  CString name(objekt);
  return GetMateObj(kat, ukat, norm, name);
}

CString CMateHandler::GetValue(LPCSTR kat, LPCSTR ukat, LPCSTR norm, CString& objekt, LPCSTR kurzname) {
  return GetMateObj(kat, ukat, norm, objekt).GetValue(kurzname);
}

CString CMateHandler::GetValue(LPCSTR kat, LPCSTR ukat, LPCSTR norm, LPCSTR objekt, LPCSTR kurzname) {
  CString name(objekt);
  return GetValue(kat, ukat, norm, name, kurzname);
}

BOOL CMateHandler::HasZeroValue(LPCSTR kat, LPCSTR ukat, LPCSTR norm, LPCSTR objekt) {
  const CMateObj obj = GetMateObj(kat, ukat, norm, objekt);
  CString key, value;
  for (POSITION pos = obj.m_Values.GetStartPosition(); pos != nullptr;) {
    obj.m_Values.GetNextAssoc(pos, key, value);
    if (std::atof(value) == 0.0) return TRUE;
  }
  return FALSE;
}

int CMateHandler::FindCategoryElement(LPCSTR kat, BOOL bUser) {
  const int root = m_nRoots[bUser ? 1 : 0];
  return root != 0 ? FirstNamed(root, kKategorie, kat) : 0;
}

int CMateHandler::FindSubcategoryElement(LPCSTR kat, LPCSTR ukat, BOOL bUser) {
  const int category = FindCategoryElement(kat, bUser);
  return category != 0 ? FirstNamed(category, kUnterkategorie, ukat) : 0;
}

int CMateHandler::FindNormElement(LPCSTR kat, LPCSTR ukat, LPCSTR norm, BOOL bUser) {
  const int group = FindSubcategoryElement(kat, ukat, bUser);
  return group != 0 ? FirstNamed(group, kNorm, FixMaterialNormName(norm)) : 0;
}

void CMateHandler::CreateNormPath(LPCSTR kat, LPCSTR ukat, LPCSTR norm, BOOL bUser) {
  const int root = m_nRoots[bUser ? 1 : 0];
  if (root == 0) return;
  const CString fixedNorm = FixMaterialNormName(norm);
  const auto findOrAdd = [](int parent, LPCSTR tag, LPCSTR name) {
    int element = FirstNamed(parent, tag, name);
    if (element == 0) {
      element = VAVIR_AddChildElement(parent, tag);
      VAVIR_SetString(element, "Name", name);
    }
    return element;
  };
  const int category = findOrAdd(root, kKategorie, kat);
  const int group = findOrAdd(category, kUnterkategorie, ukat);
  findOrAdd(group, kNorm, fixedNorm);
}

BOOL CMateHandler::SaveCatalogueOf(int element) {
  if (element == 0) return FALSE;
  const CString file = VAVIR_GetCompleteFileName(element);
  for (int i = 0; i < 2; ++i)
    if (m_nRoots[i] != 0 && file == VAVIR_GetCompleteFileName(m_nRoots[i])) return DIROZU_Save(m_nRoots[i]);
  return FALSE;
}

CString CMateHandler::BuildEditorCommandLine(LPCSTR kat, LPCSTR ukat, LPCSTR norm, LPCSTR objekt, BOOL bZuxMode) {
  CString line("stoffex");
  AppendQuotedArgument(line, "kat", kat);
  AppendQuotedArgument(line, "ukat", ukat);
  AppendQuotedArgument(line, "norm", norm);
  AppendQuotedArgument(line, "objekt", objekt);
  if (bZuxMode) line += " zuxMode";
  return line;
}

void CMateHandler::RunMaterialEditor(LPCSTR kat, LPCSTR ukat, LPCSTR norm, CString& objekt, BOOL bZuxMode) {
  const CString fixedNorm = FixMaterialNormName(norm);
  MapRebarName(kat, ukat, fixedNorm, objekt);
  const BOOL standardOpen = m_nRoots[0] != 0;
  const BOOL userOpen = m_nRoots[1] != 0;
  const CString commandLine = BuildEditorCommandLine(kat, ukat, fixedNorm, objekt, bZuxMode);
  // The editor writes the catalogues: both are closed while it runs.
  EnableStandardDb(FALSE);
  EnableUserDb(FALSE);
  RunProgramAndWait(commandLine, SW_SHOWNORMAL);
  EnableStandardDb(standardOpen);
  EnableUserDb(userOpen);
  m_strCacheKey.Empty();
}

void CMateHandler::CheckProjectObject(LPCSTR kat, LPCSTR gruppe, LPCSTR norm, int objekt, BOOL bSilent) {
  // Without the standard catalogue nothing can be found, so every embedded
  // object would seem new and be copied into the user's catalogue; the
  // position keeps its objects and the input check names the catalogue.
  if (m_nRoots[0] == 0) return;
  const CString fixedNorm = FixMaterialNormName(norm);
  CString name = Attr(objekt, "Name");
  const CMateObj found = GetMateObj(kat, gruppe, fixedNorm, name);

  if (found.IsEmpty()) {
    // The object goes into the open user catalogue before the question, so
    // that the position can use it for this session whatever the answer (the
    // name check after loading would otherwise replace it); only "Ja" saves
    // the catalogue.
    CreateNormPath(kat, gruppe, fixedNorm, TRUE);
    const int normElement = FindNormElement(kat, gruppe, fixedNorm, TRUE);
    if (normElement != 0) {
      const int added = VAVIR_AddChildElement(normElement, kObjekt);
      CopyElementInto(objekt, added);
      m_strCacheKey.Empty();
    }
    if (bSilent) return;
    CString message;
    message.Format(
        "Der Eintrag in der Materialdatei\n\n%s / %s / %s / %s\n\nwurde nicht gefunden! Soll dieser\nin der "
        "Benutzerdatenbank angelegt werden?",
        kat, gruppe, fixedNorm.GetString(), name.GetString());
    if (AfxMessageBox(message, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The confirmation only when the catalogue was really written.
    if (normElement != 0 && SaveUserDb()) {
      message.Format("'%s / %s / %s /%s' übertragen.", kat, gruppe, fixedNorm.GetString(), name.GetString());
      AfxMessageBox(message, MB_OK);
    }
    return;
  }
  if (!found.m_nFromUser) return;

  // The user catalogue's object against the embedded copy, property by
  // property; the n-th property of a name is compared with the n-th of the
  // same name in the copy.
  for (INT_PTR i = 0; i < found.m_PropElements.GetSize(); ++i) {
    const int property = found.m_PropElements[i];
    const CString kurzname = Attr(property, "Kurzname");
    int occurrence = 0;
    for (INT_PTR j = 0; j < i; ++j)
      if (Attr(found.m_PropElements[j], "Kurzname") == kurzname) ++occurrence;
    if (SameDigest(property, NthProperty(objekt, kurzname, occurrence))) continue;

    CString message;
    message.Format(
        "Der Eintrag in der Materialdatei\n\n%s / %s / %s / %s\n\nwurde mitunterschiedlichen Werten gefunden.\nSoll "
        "eine Kopie in der Benutzerdatenbank angelegt werden?",
        kat, gruppe, fixedNorm.GetString(), name.GetString());
    if (!bSilent && AfxMessageBox(message, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      CString newName;
      newName.Format("%s(%s)", name.GetString(), BaseFileName(VAVIR_GetCompleteFileName(objekt)).GetString());
      CreateNormPath(kat, gruppe, fixedNorm, TRUE);
      const int normElement = FindNormElement(kat, gruppe, fixedNorm, TRUE);
      if (normElement != 0) {
        const int added = VAVIR_AddChildElement(normElement, kObjekt);
        CopyElementInto(objekt, added);
        VAVIR_SetString(objekt, "Name", newName);
        VAVIR_SetString(added, "Name", newName);
        m_strCacheKey.Empty();
        if (SaveUserDb()) {
          message.Format("'%s / %s / %s /%s' übertragen.", kat, gruppe, fixedNorm.GetString(), newName.GetString());
          AfxMessageBox(message, MB_OK);
        }
      }
    }
    break;
  }
}

namespace {

// The properties of one level, each line indented by `indent`.
void DumpProperties(FILE* file, int element, const char* indent) {
  ForEachChild(element, kEigenschaft, [&](int property) {
    const CString description =
        TRELO_Translate("ZUX Eingabe", "mate", "Stoffex", VAVIR_GetString(property, "Name"));
    std::fprintf(file, "%s%-15s\t[%10s]\t= %-15s\t%s\n", indent, VAVIR_GetString(property, "Kurzname"),
                 VAVIR_GetString(property, "Einheit"), VAVIR_GetString(property, "Wert01"), description.GetString());
  });
}

}  // namespace

BOOL CMateHandler::WriteTextDump(LPCSTR path) {
  const std::string native = KesuToNativePath(path);
  if (native.empty()) return FALSE;
  return KesuWriteFileStdio(native, [this](FILE* file) {
    int roots[2];
    const int count = GetOpenRoots(roots);
    for (int r = 0; r < count; ++r) {
      DumpProperties(file, roots[r], "");
      ForEachChild(roots[r], kKategorie, [&](int kat) {
        std::fprintf(file, "\nKategorie: %s\n", VAVIR_GetString(kat, "Name"));
        DumpProperties(file, kat, "\t");
        ForEachChild(kat, kUnterkategorie, [&](int ukat) {
          std::fprintf(file, "\n\tUnterkategorie: %s\n", VAVIR_GetString(ukat, "Name"));
          DumpProperties(file, ukat, "\t\t");
          ForEachChild(ukat, kNorm, [&](int norm) {
            std::fprintf(file, "\n\t\tNorm: %s\n", VAVIR_GetString(norm, "Name"));
            DumpProperties(file, norm, "\t\t\t");
            ForEachChild(norm, kObjekt, [&](int objekt) {
              std::fprintf(file, "\n\t\t\tObjekt: %s\n", VAVIR_GetString(objekt, "Name"));
              DumpProperties(file, objekt, "\t\t\t\t");
            });
          });
        });
      });
    }
  }) == 0 ? TRUE : FALSE;
}

BOOL CMateHandler::SaveUserDb() { return m_nRoots[1] != 0 && DIROZU_Save(m_nRoots[1]); }
