#include "PosConverter.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "FileSystem.h"
#include "GlobalOrder.h"
#include "ProgramDirs.h"
#include "VAVIR.h"

CPosConverter g_PosConverter KESU_BUILT_AT(kPosConverter);

namespace {

constexpr int kMissing = -999999;

// The document of a position file, closed when the scope ends.
class OpenPosition {
 public:
  explicit OpenPosition(LPCSTR path) : m_doc(path && *path ? VAVIR_OpenDoc(path) : 0) {}
  ~OpenPosition() {
    if (m_doc) VAVIR_CloseDoc(m_doc);
  }
  OpenPosition(const OpenPosition&) = delete;
  OpenPosition& operator=(const OpenPosition&) = delete;
  int Doc() const { return m_doc; }
  int Root() const { return VAVIR_GetRootElement(m_doc); }

 private:
  int m_doc;
};

int InfoInt(int doc, LPCSTR name) { return VAVIR_GetIntByPath(doc, "info", name, kMissing); }

struct ValueVariant {
  int value;
  const char* variant;
};

// The variant the table gives for the value; "" when the value is not listed.
CString VariantOf(int value, const std::vector<ValueVariant>& table) {
  for (const ValueVariant& row : table) {
    if (row.value == value) return row.variant;
  }
  return CString();
}

// Marks the position as a variant of a modular program: "bModularisieren"
// in "info" and the variant as "modulename".
void MakeModular(int doc, LPCSTR variant) {
  VAVIR_SetIntByPath(doc, "info", "bModularisieren", 1);
  VAVIR_SetString(VAVIR_GetRootElement(doc), "modulename", variant);
}

}  // namespace

// ---------------------------------------------------------------------------
// The kinds of converters of the suite's modules

namespace kesu_position {

// Makes the position modular with a fixed variant, or with the variant a
// table gives for an int input value. With `onlyWhenNotModular` a position
// that is modular already is left alone.
class CModularConverter : public CPosConverter::CBaseConverter {
 public:
  CModularConverter(LPCSTR variant, bool onlyWhenNotModular)
      : m_variant(variant), m_onlyWhenNotModular(onlyWhenNotModular) {}
  CModularConverter(LPCSTR inputPath, LPCSTR attribute, std::vector<ValueVariant> table, bool onlyWhenNotModular)
      : m_inputPath(inputPath), m_attribute(attribute), m_table(std::move(table)),
        m_onlyWhenNotModular(onlyWhenNotModular) {}

  void Convert(LPCSTR path) override {
    OpenPosition pos(path);
    if (!pos.Doc()) return;
    if (m_onlyWhenNotModular && VAVIR_GetIntByPath(pos.Doc(), "info", "bModularisieren", 0) != 0) return;
    const CString variant =
        m_attribute.IsEmpty()
            ? m_variant
            : VariantOf(VAVIR_GetIntByPath(pos.Doc(), m_inputPath, m_attribute, kMissing), m_table);
    MakeModular(pos.Doc(), variant);
    VAVIR_SaveDoc(pos.Doc());
  }

 private:
  CString m_variant;
  CString m_inputPath;
  CString m_attribute;
  std::vector<ValueVariant> m_table;
  bool m_onlyWhenNotModular;
};

// Takes the variant from a text attribute of the input; "info" stays as it is.
class CInputVariantConverter : public CPosConverter::CBaseConverter {
 public:
  CInputVariantConverter(LPCSTR element, LPCSTR attribute) : m_element(element), m_attribute(attribute) {}

  void Convert(LPCSTR path) override {
    OpenPosition pos(path);
    if (!pos.Doc()) return;
    const int input = VAVIR_FindFirstChild(pos.Root(), "input");
    const int element = input ? VAVIR_FindFirstChild(input, m_element) : 0;
    const CString variant = element ? CString(VAVIR_GetString(element, m_attribute)) : CString();
    VAVIR_SetString(pos.Root(), "modulename", variant);
    VAVIR_SaveDoc(pos.Doc());
  }

 private:
  CString m_element;
  CString m_attribute;
};

// Moves the position to another module: new program code and variant, and a
// fixed norm. With a required library, only when that library is installed
// in the program root and the file's norm is not one of `keptNorms`.
class CMoveToModuleConverter : public CPosConverter::CBaseConverter {
 public:
  CMoveToModuleConverter(LPCSTR progname, LPCSTR variant, int norm, LPCSTR requiredLibrary = nullptr,
                         std::initializer_list<int> keptNorms = {})
      : m_progname(progname), m_variant(variant), m_norm(norm), m_requiredLibrary(requiredLibrary),
        m_keptNorms(keptNorms) {}

  void Convert(LPCSTR path) override {
    if (!m_requiredLibrary.IsEmpty() && !CFileSystem::FileExists(GetProgramRoot() + "\\" + m_requiredLibrary)) {
      return;
    }
    OpenPosition pos(path);
    if (!pos.Doc()) return;
    if (!m_requiredLibrary.IsEmpty()) {
      const int norm = InfoInt(pos.Doc(), "norm");
      for (int kept : m_keptNorms) {
        if (norm == kept) return;
      }
    }
    MakeModular(pos.Doc(), m_variant);
    VAVIR_SetString(pos.Root(), "progname", m_progname);
    VAVIR_SetIntByPath(pos.Doc(), "info", "norm", m_norm);
    VAVIR_SaveDoc(pos.Doc());
  }

 private:
  CString m_progname;
  CString m_variant;
  int m_norm;
  CString m_requiredLibrary;
  std::vector<int> m_keptNorms;
};

// Chooses the variant from the file's version: `before` below `limit`, else
// `from`.
class CVersionVariantConverter : public CPosConverter::CBaseConverter {
 public:
  CVersionVariantConverter(double limit, LPCSTR before, LPCSTR from) : m_limit(limit), m_before(before), m_from(from) {}

  void Convert(LPCSTR path) override {
    OpenPosition pos(path);
    if (!pos.Doc()) return;
    const double version = std::atof(m_strVersion);
    MakeModular(pos.Doc(), version < m_limit ? m_before : m_from);
    VAVIR_SaveDoc(pos.Doc());
  }

 private:
  double m_limit;
  CString m_before;
  CString m_from;
};

// Positions that held two parts at once: when both options are set, the
// position is written as two files, "name(first).csx" and "name(second).csx",
// one per variant, and the old file is removed. Otherwise the variant of the
// option that is set is written in place.
class CSplitConverter : public CPosConverter::CBaseConverter {
 public:
  CSplitConverter(LPCSTR firstOption, LPCSTR firstVariant, LPCSTR secondOption, LPCSTR secondVariant)
      : m_firstOption(firstOption), m_firstVariant(firstVariant), m_secondOption(secondOption),
        m_secondVariant(secondVariant) {}

  void Convert(LPCSTR path) override {
    OpenPosition pos(path);
    if (!pos.Doc()) return;
    const bool first = VAVIR_GetIntByPath(pos.Doc(), "input\\steu", m_firstOption, 0) != 0;
    const bool second = VAVIR_GetIntByPath(pos.Doc(), "input\\steu", m_secondOption, 0) != 0;
    if (!(first && second)) {
      MakeModular(pos.Doc(), second ? m_secondVariant : m_firstVariant);
      VAVIR_SaveDoc(pos.Doc());
      return;
    }
    CString base(path);
    if (base.GetLength() >= 4 && base.Right(4).CompareNoCase(".csx") == 0) base = base.Left(base.GetLength() - 4);
    const CString firstPath = base + "(" + m_firstVariant + ").csx";
    const CString secondPath = base + "(" + m_secondVariant + ").csx";
    MakeModular(pos.Doc(), m_firstVariant);
    VAVIR_SetIntByPath(pos.Doc(), "input\\steu", m_secondOption, 0);
    const BOOL firstSaved = VAVIR_SaveDocAs(pos.Doc(), firstPath);
    MakeModular(pos.Doc(), m_secondVariant);
    VAVIR_SetIntByPath(pos.Doc(), "input\\steu", m_firstOption, 0);
    VAVIR_SetIntByPath(pos.Doc(), "input\\steu", m_secondOption, 1);
    const BOOL secondSaved = VAVIR_SaveDocAs(pos.Doc(), secondPath);
    // The old file goes only when both parts are safely written.
    if (firstSaved && secondSaved) CFileSystem::RemoveFile(path);
  }

 private:
  CString m_firstOption;
  CString m_firstVariant;
  CString m_secondOption;
  CString m_secondVariant;
};

// Keys whose files need no change but are known to the converter.
class CKeepConverter : public CPosConverter::CBaseConverter {};
class CKeepTextConverter : public CPosConverter::CBaseConverter {};

}  // namespace kesu_position

// ---------------------------------------------------------------------------

void CPosConverter::CBaseConverter::Convert(LPCSTR) {}

void CPosConverter::CKesuConverter::Convert(LPCSTR path) {
  OpenPosition pos(path);
  if (!pos.Doc()) return;
  const int berart = VAVIR_GetIntByPath(pos.Doc(), "input\\steu", "berart", kMissing);
  CString variant;
  if (berart == 3) {
    variant = "G2";
  } else if (berart == 0 || berart == 1 || berart == 2 || berart == 4) {
    variant = "G1";
  }
  VAVIR_SetString(pos.Root(), "modulename", variant);
  VAVIR_SaveDoc(pos.Doc());
}

CPosConverter::CPosConverter() {
  using namespace kesu_position;
  m_converters.InitHashTable(87);

  Add("KESU", new CKesuConverter);

  // Programs that became modular with one variant.
  for (const char* code : {"BALK", "STUE", "TREP", "KONS", "STUR", "WAND", "BEWE", "DURC", "LAST", "WIND", "SCHN"}) {
    Add(code, new CModularConverter(CString(code).Left(1) + "1", false));
  }
  // Programs whose variant follows from one of their input values.
  Add("FUND", new CModularConverter("input\\steu", "fundart", {{0, "F1"}, {1, "F2"}, {2, "F3"}}, false));
  Add("PLAT", new CModularConverter("input\\steu", "lagerung", {{0, "P1"}, {1, "P2"}}, false));
  Add("RAHM", new CModularConverter("input\\steu", "system", {{0, "R1"}, {1, "R2"}}, false));
  Add("FACH", new CModularConverter("input\\steu", "typ", {{0, "F1"}, {1, "F2"}}, false));
  Add("PFAH", new CModularConverter("input\\steu", "pfahlart", {{0, "P1"}, {1, "P2"}, {2, "P3"}}, false));
  // Programs that wrote variants before they were marked modular.
  for (const char* key : {"SPUNS1", "ERDDE1", "BOESB1", "GRUNG1", "SETZS1"}) {
    Add(key, new CModularConverter(CString(key).Mid(4), true));
  }
  Add("MAUE", new CModularConverter("input\\steu", "wandart", {{0, "W1"}, {1, "W2"}}, true));
  // Programs whose variant was kept in the input.
  for (const char* code : {"STTR", "STST", "HOBA", "HOST"}) Add(code, new CInputVariantConverter("steu", "variante"));
  // Programs merged into others.
  Add("BETO", new CMoveToModuleConverter("STUE", "S2", 30));
  Add("MAST", new CMoveToModuleConverter("STUE", "S3", 31));
  Add("HOLZ", new CMoveToModuleConverter("BALK", "B2", 32));
  Add("ALTW", new CMoveToModuleConverter("WAND", "W1", 30, "DlgWand.dll", {0, 30}));
  // Programs whose variant follows from the version that wrote the file.
  Add("TRAG", new CVersionVariantConverter(10.0, "T1", "T2"));
  Add("STAB", new CVersionVariantConverter(5.0, "S1", "S2"));
  // Beams and slabs that were entered in one position.
  Add("DECK", new CSplitConverter("bUnterzug", "U1", "bPlatte", "U2"));
  // Current keys: nothing to change.
  for (const char* key : {"BALKB1", "STUES1", "FUNDF1", "PLATP1", "RAHMR1", "WANDW1", "LASTL1", "DLTRD1", "TREPT1"}) {
    Add(key, new CKeepConverter);
  }
  for (const char* key : {"RTFPOS", "VORRTF", "oRIX", "DRUC"}) Add(key, new CKeepTextConverter);
}

CPosConverter::~CPosConverter() {
  for (POSITION pos = m_converters.GetStartPosition(); pos;) {
    CString key;
    void* value = nullptr;
    m_converters.GetNextAssoc(pos, key, value);
    delete static_cast<CBaseConverter*>(value);
  }
  m_converters.RemoveAll();
}

void CPosConverter::Add(LPCSTR key, CBaseConverter* converter) {
  void* old = nullptr;
  if (m_converters.Lookup(key, old)) delete static_cast<CBaseConverter*>(old);
  m_converters.SetAt(key, converter);
}

CPosConverter::CBaseConverter* CPosConverter::GetConverter(LPCSTR key) const {
  void* value = nullptr;
  return m_converters.Lookup(key ? key : "", value) ? static_cast<CBaseConverter*>(value) : nullptr;
}

bool CPosConverter::Convert(LPCSTR path, LPCSTR progname, LPCSTR modulename, LPCSTR version) {
  CString key;
  key.Format("%s%s", progname ? progname : "", modulename ? modulename : "");
  CBaseConverter* converter = GetConverter(key);
  if (!converter) return false;
  converter->m_strVersion = version;
  converter->Convert(path);
  return true;
}
