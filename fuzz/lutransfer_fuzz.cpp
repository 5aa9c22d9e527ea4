// Load transfers from source positions built from the bytes: the test
// support's writer of source positions driven by them (module kinds, the
// actions with wild numbers and groups, nested folders with the reader's
// vocabulary of descriptions, units and wild values), or the bytes as the
// source file itself. A receiving wall with one active transfer per mode and
// an inactive one is loaded and saved twice, as the position does. Message
// boxes go to the sink, the developer's log is on (in a private folder).
// Nothing may crash or upset a sanitizer; the only message is the one for a
// source without actions; every session is closed again.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "FuzzFolder.h"
#include "KALVO.h"
#include "LKData.h"
#include "LUData.h"
#include "ModuleCodes.h"
#include "VAVIR.h"
#include "kesutest/SourcePositions.h"
#include "msgbox.h"

namespace {

using kesufuzz::Bytes;
using kesutest::SourceAction;
using kesutest::SourceFolder;
using kesutest::SourcePosition;
using kesutest::SourceValue;

std::string Code(Bytes& in) {
  using namespace modulecodes;
  const std::string kinds[] = {kRoof,         kBeamKind1,  kBeamKind2, kBeamKind3, kColumnKind1, kColumnKind3,
                               kWall,         kPlate,      kCraneRunway, kThisModule, "xyz",      ""};
  std::string code = kinds[in.Byte() % std::size(kinds)];
  const uint8_t variant = in.Byte();
  if (variant % 4) code += static_cast<char>('0' + variant % 10);
  return code;
}

double Value(Bytes& in) {
  switch (in.Byte() % 8) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity() * (in.Byte() % 2 ? 1 : -1);
    case 2: return 1e300 * (in.Byte() % 2 ? 1 : -1);
    case 3: return 0.0005;
    default: return in.Int() / 7.0;
  }
}

std::string FolderDesc(Bytes& in) {
  switch (in.Byte() % 9) {
    case 0: return "x-x";
    case 1: return "y-y";
    case 2: return "z-z";
    case 3: return "Extremalwerte";
    case 4: return std::to_string(in.Int()) + ": Einw.";
    case 5: return "Lasten EW" + std::to_string(in.Int());
    case 6: return "Auflager A";
    case 7: return "";
    default: return std::string(1, static_cast<char>(in.Byte())) + ":";
  }
}

SourceValue MakeValue(Bytes& in) {
  const char* descs[] = {"max Az", "MIN My", "Az (g)", "My (max-g)", "Ax (min-g)", "mAx", "", "Summe"};
  const char* units[] = {"kN", "kNm", "kN/m", "kNm/m", "t", ""};
  SourceValue v;
  v.desc = descs[in.Byte() % std::size(descs)];
  v.val = Value(in);
  v.unit = units[in.Byte() % std::size(units)];
  return v;
}

// A folder with values and sub-folders; deep chains now and then, never
// more than `budget` elements in all.
SourceFolder MakeFolder(Bytes& in, int depth, int& budget) {
  SourceFolder f{FolderDesc(in), {}, {}};
  if (--budget <= 0 || in.Empty()) return f;
  const int values = in.Byte() % 4;
  for (int i = 0; i < values && budget > 0; ++i, --budget) f.values.push_back(MakeValue(in));
  const uint8_t shape = in.Byte();
  if (shape == 0xFF && depth == 1) {
    // A chain deeper than the reader goes.
    SourceFolder chain{"1: tief", {MakeValue(in)}, {}};
    for (int d = 0; d < 80; ++d) chain = SourceFolder{"1: tief", {}, {chain}};
    f.folders.push_back(chain);
    budget -= 80;
    return f;
  }
  const int children = depth < 6 ? shape % 4 : 0;
  for (int i = 0; i < children && budget > 0; ++i) f.folders.push_back(MakeFolder(in, depth + 1, budget));
  return f;
}

SourcePosition MakeSource(Bytes& in) {
  SourcePosition s;
  s.code = Code(in);
  if (in.Byte() % 8 == 0) {
    s.actions.reset();
  } else {
    std::vector<SourceAction> actions;
    const int n = in.Byte() % 9;
    for (int i = 0; i < n; ++i) {
      SourceAction a;
      a.einw = in.Byte() % 4 ? i + 1 + in.Byte() % 3 : in.Int();
      a.group = in.Byte() % 5;
      a.category = in.Byte() % 20 - 2;
      a.alternative = in.Byte() % 3 ? 0 : in.Int();
      a.desc = "Einwirkung";
      actions.push_back(a);
    }
    s.actions = actions;
  }
  s.norm = in.Byte() % 9;
  if (in.Byte() % 2) s.spacing = Value(in);
  int budget = 300;
  const int supports = 1 + in.Byte() % 3;
  for (int i = 0; i < supports && budget > 0; ++i) {
    SourceFolder support = MakeFolder(in, 0, budget);
    if (i == 0) support.desc = in.Byte() % 2 ? "Auflager A" : "AUFLAGER a";
    s.supports.push_back(support);
  }
  return s;
}

// The receiving wall: this module's position with a permanent and a
// variable action, owning its transfers.
class Wall : public CLKDataOwner {
 public:
  explicit Wall(const std::string& path) {
    doc_ = VAVIR_CreateDoc(KesuToWindowsPath(path.c_str()).c_str());
    const int root = VAVIR_GetRootElement(doc_);
    VAVIR_SetString(root, "progname", "KESU");
    VAVIR_SetString(root, "modulename", "G1");
    input_ = VAVIR_AddChildElement(root, "input");
    lk.SetNorm(3);
    for (int n = 1; n <= 2; ++n) {
      CLKData::LK_EinwType a;
      a.einw = n;
      a.indexGruppeHHHH = n - 1;
      lk.einwTab.Add(a);
    }
    lk.WriteXml(input_);
  }
  ~Wall() { VAVIR_CloseDoc(doc_); }
  int GetLKDocument() const override { return doc_; }
  CLKData* GetLKData() override { return &lk; }
  // Loads the position's transfers and combinations, runs them, saves.
  void LoadAndSave() {
    lk.ReadXml(input_);
    lk.SetNorm(3);
    list.ReadXml(input_);
    list.m_pOwner = this;
    list.RecalcAll();
    list.WriteXml(input_);
  }
  int Input() const { return input_; }

  CLKData lk;
  CLUData list;

 private:
  int doc_ = 0;
  int input_ = 0;
};

const std::string kMessage =
    "LUData: Lasten von Pos. Quelle können nicht übernommen werden, da in Pos. Quelle keine Einwirkungen definiert "
    "sind";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("KESU_ROOT", KESU_DATA_DIR, 0);
  // The developer's log, written into the private folder.
  ::setenv("ZUXUSER", "TAMRO", 1);
  std::filesystem::current_path(FuzzFolder());
  KesuSetMessageBoxSink([](const KesuMessageBox& box) {
    if (box.text != kMessage) std::abort();
    return KesuDefaultMessageBoxAnswer(box.type);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const int open = KALVO_GetNumOfOpenSessions();
  const std::string source = FuzzFolder() + "/Quelle.csx";
  {
    Bytes in(data, size);
    if (in.Byte() % 4 == 0) {
      kesutest::WriteRawFile(source, std::string(reinterpret_cast<const char*>(data), size));
    } else if (!kesutest::WriteSourcePosition(source, MakeSource(in))) {
      std::abort();
    }
    Wall wall(FuzzFolder() + "/Wand.csx");
    std::vector<kesutest::Transfer> transfers;
    for (int mode = 0; mode <= 3; ++mode) transfers.push_back({"Quelle", "Auflager A", mode, mode == 2 ? 2.0 : 1.0});
    transfers.push_back({"Quelle", "Auflager A", 1, 1.0, false});
    kesutest::SetTransfers(wall.Input(), transfers);
    wall.LoadAndSave();
    wall.LoadAndSave();
    // Every load a transfer keeps names an action of the position.
    for (INT_PTR i = 0; i < wall.list.list.GetSize(); ++i) {
      const CLUDataObj& t = wall.list.list[i];
      for (INT_PTR j = 0; j < t.m_load.GetSize(); ++j) {
        bool named = false;
        for (INT_PTR k = 0; k < wall.lk.einwTab.GetSize() && !named; ++k) named = wall.lk.einwTab[k].einw == t.m_load[j].lc;
        if (!named) std::abort();
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove(source, ec);
  if (KALVO_GetNumOfOpenSessions() != open) std::abort();
  return 0;
}
