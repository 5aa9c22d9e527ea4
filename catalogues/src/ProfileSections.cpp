// Section objects, database editing, profile references and the further
// dimension and outline functions of the steel-profile catalogue.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "winlib.h"
#include "ExecProg.h"
#include "Movra.h"
#include "ProgramDirs.h"
#include "StdProfile.h"
#include "VAVIR.h"
#include "msgbox.h"
#include "texttools.h"
#include "winuser.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Opens a database file directly (not through the cache).
int OpenDirect(const char* path, std::initializer_list<int> modes) {
  for (int mode : modes) {
    const int db = BEXA_DB_Open(path, mode);
    if (db != -1) return db;
  }
  return -1;
}

// Stores the section under the key in place of what the key held, saves and
// closes the database and deletes the section.
int ReplaceProject(int db, const CString& key, int section) {
  BEXA_DB_DeleteProject(db, key);
  const int added = BEXA_DB_AddProject(db, key, section);
  BEXA_PRO_Delete(section);
  const int saved = added == 0 ? BEXA_DB_Save(db, nullptr) : -1;
  BEXA_DB_Close(db);
  return added == 0 && saved == 0 ? 0 : -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Database editing

int CStdProfile::CopyProfileToDatabase(const CString& groupName, const CString& profileName,
                                       const CString& targetFile, int database, const CString& targetPath) {
  EnsureCurrent();
  // The profile and the target first: a profile that is not found changes
  // nothing in the target.
  const int section = CreateSection(groupName, profileName, database);
  if (section == -1) return -1;
  const int db = OpenDirect(targetFile, {2, 1});
  if (db == -1) {
    BEXA_PRO_Delete(section);
    return -1;
  }
  CString key = "\\" + profileName;
  if (!targetPath.IsEmpty()) {
    CStringArray parts;
    SplitString(targetPath, '\\', &parts);
    CString folder;
    for (INT_PTR i = 0; i + 1 < parts.GetSize(); ++i) {
      folder += "\\" + parts[i];
      BEXA_DB_MakeFolder(db, folder);
    }
    key = "\\" + targetPath;
  }
  return ReplaceProject(db, key, section);
}

int CStdProfile::StoreProfile(const CString& groupName, const CString& profileName, const CString& targetFile) {
  EnsureCurrent();
  const int section = CreateSection(groupName, profileName, -1);
  if (section == -1) return -1;
  const int db = OpenDirect(targetFile, {1});
  if (db == -1) {
    BEXA_PRO_Delete(section);
    return -1;
  }
  return ReplaceProject(db, "\\" + profileName, section);
}

void CStdProfile::CProfileData::CopyToDatabase(const char* targetFile, const char* targetFolder, BOOL create) {
  const int section = BEXA_PRO_Create();
  if (BEXA_DB_GetProject(database, Key(), section) == 0) {
    const int db = BEXA_DB_Open(targetFile, create ? 3 : 2);
    if (db != -1) {
      BEXA_DB_AddProject(db, CString(targetFolder) + "\\" + name, section);
      BEXA_DB_Save(db, targetFile);
      BEXA_DB_Close(db);
    }
  }
  BEXA_PRO_Delete(section);
}

void CStdProfile::CopyProfile(int group, int profile, const char* targetFile, const char* targetFolder, BOOL create) {
  if (CProfileData* p = Profile(group, profile)) p->CopyToDatabase(targetFile, targetFolder, create);
}

void CStdProfile::EditUserDatabase(int group, int profile, BOOL offerCopy, BOOL offerCopyOfOthers,
                                   const char* databaseFile) {
  EnsureCurrent();
  CProfileData* p = Profile(group, profile);
  if (!p) return;
  const bool standard = p->database == standardHandle_;
  const bool other = p->database != userHandle_;
  if (((offerCopy || offerCopyOfOthers) && standard) || (offerCopyOfOthers && other)) {
    CString text;
    text.Format(
        "Es wird jetzt die Benutzer-Profildatenbank mit\ndem Querschnittseditor VQ-SEKTO geöffnet.\n\nSoll eine "
        "Kopie des Profils '%s' aus\nder Reihe '%s' angelegt werden?",
        static_cast<const char*>(p->name), static_cast<const char*>(groupNames_[group]));
    const int answer = AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION, 0);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      if (userHandle_ != -1)
        while (ProfileDbCache.Release(userHandle_) > 0) {
        }
      userHandle_ = -1;
      p->CopyToDatabase(userPath_, "\\Eigene Profile", FALSE);
    }
  }
  const CString file = databaseFile && *databaseFile ? CString(databaseFile) : GetUserProfileFolder() + "\\userProfil.bxw";
  Clear();
  CString command;
  command.Format("%s\\prog\\sekto2.exe ", static_cast<const char*>(GetProgramRoot()));
  command += "\"" + file + "\"";
  RunProgramAndWait(command, 1);
  EnsureCurrent();
}

// ---------------------------------------------------------------------------
// Profile references

void WriteProfileReference(int element, const CString& key, const CString& groupName, const CString& profileName) {
  int group, profile;
  g_StdProfile.FindProfile(groupName, profileName, group, profile);
  const int type = group >= 0 && profile >= 0 ? g_StdProfile.GetProfileType(group, profile) : -1;
  VAVIR_SetString(element, key + "_reihe", groupName);
  VAVIR_SetString(element, key + "_name", profileName);
  VAVIR_SetInt(element, key + "_typ", type);
  const int child = VAVIR_AddChildElement(element, key);
  if (group >= 0 && profile >= 0) g_StdProfile.WriteProfileElement(group, profile, child);
}

void ReadProfileReference(int element, const CString& key, CString& groupName, CString& profileName) {
  groupName = CString(VAVIR_GetString(element, key + "_reihe")) + groupName;
  profileName = CString(VAVIR_GetString(element, key + "_name")) + profileName;
}

// ---------------------------------------------------------------------------
// Section objects

CIdxPro::CIdxPro(const CIdxPro& source) {
  if (source.m_handle == -1) return;
  m_handle = BEXA_PRO_Create();
  BEXA_PRO_Init(m_handle, 0);
  for (int i = 0; i < BEXA_PRO_GetnWLine(source.m_handle); ++i) {
    WLineRecord line{};
    BEXA_PRO_GetWLine(source.m_handle, i, &line);
    BEXA_PRO_AddWLine(m_handle, line);
    char group[36] = {};
    BEXA_PRO_GetWLineGroup(source.m_handle, i, group);
    BEXA_PRO_SetWLineGroup(m_handle, i, i, group);
    int param = 0;
    BEXA_PRO_GetWLineParam(source.m_handle, i, &param);
    BEXA_PRO_SetWLineParam(m_handle, i, i, param);
  }
  if (m_handle != -1) {
    BEXA_PRO_Calculate(m_handle);
    Centre();
  }
}

void CIdxPro::Create(BOOL flag) {
  m_handle = BEXA_PRO_Create();
  BEXA_PRO_Init(m_handle, flag ? 1 : 0);
}

void CIdxPro::Delete() {
  if (m_handle != -1) BEXA_PRO_Delete(m_handle);
  m_handle = -1;
}

void CIdxPro::Attach(int handle) {
  m_handle = handle;
  Centre();
}

namespace {

// The value list of the section library, by ordinal 2; zeros without it.
void GetSectionValueList(int section, double* values) {
  using GetValues = int (*)(int, double*);
  static const GetValues get = [] {
    HMODULE module = LoadLibraryA("BEXAEXT.dll");
    return module ? reinterpret_cast<GetValues>(GetProcAddress(module, MAKEINTRESOURCEA(2))) : nullptr;
  }();
  for (int i = 0; i < 24; ++i) values[i] = 0;
  if (get) get(section, values);
}

}  // namespace

void CIdxPro::Centre() {
  if (m_handle == -1) return;
  double v[24];
  GetSectionValueList(m_handle, v);
  if (std::abs(v[4]) > 0.01 || std::abs(v[5]) > 0.01) {
    BEXA_PRO_Move(m_handle, -v[4], -v[5]);
    BEXA_PRO_Calculate(m_handle);
  }
}

void CIdxPro::Calculate() {
  if (m_handle == -1) return;
  BEXA_PRO_Calculate(m_handle);
  Centre();
}

void CIdxPro::GetGqs(GqsRecord& gqs) {
  Calculate();
  gqs = GqsRecord{};
  if (m_handle != -1) BEXA_PRO_GetResultGqs(m_handle, &gqs);
}

void CIdxPro::GetSqs(SqsRecord& sqs) {
  Calculate();
  sqs = SqsRecord{};
  sqs.Ptyp = -1;
  if (m_handle != -1) BEXA_PRO_GetResultSqs(m_handle, &sqs);
}

void CIdxPro::GetElementValues(TqeRecord* out) {
  Calculate();
  if (m_handle == -1 || BEXA_PRO_GetnTqs(m_handle) != 1 || !out) return;
  for (int i = 0; i < BEXA_PRO_GetnTqe(m_handle, 0); ++i) BEXA_PRO_GetResultTqe(m_handle, 0, i, &out[i]);
}

void CIdxPro::GetSubSectionValues(TqsRecord& tqs) {
  Calculate();
  tqs = TqsRecord{};
  if (m_handle != -1 && BEXA_PRO_GetnTqs(m_handle) == 1) BEXA_PRO_GetResultTqs(m_handle, 0, &tqs);
}

int CIdxPro::GetElementCount() {
  Calculate();
  return m_handle != -1 && BEXA_PRO_GetnTqs(m_handle) == 1 ? BEXA_PRO_GetnTqe(m_handle, 0) : 0;
}

void CIdxPro::GetContour(CArray<double>& x, CArray<double>& y, int arcPoints) {
  Calculate();
  if (m_handle == -1) return;
  x.RemoveAll();
  y.RemoveAll();
  int n = 0;
  if (BEXA_PRO_GetDrawingPoints(m_handle, nullptr, &n) == -1) {
    AfxMessageBox("GetContour::GetDrawingPoints failed", MB_OK, 0);
    return;
  }
  std::vector<BEXAdefDrawPt> points(static_cast<size_t>(n));
  BEXA_PRO_GetDrawingPoints(m_handle, points.data(), &n);
  std::vector<double> px, py;
  std::vector<int> codes;
  for (int i = 0; i < n; ++i) {
    px.push_back(points[static_cast<size_t>(i)].x);
    py.push_back(points[static_cast<size_t>(i)].y);
    codes.push_back(points[static_cast<size_t>(i)].code);
  }
  ExpandArcs(px.data(), py.data(), codes.data(), n, arcPoints, x, y);
}

CString CIdxPro::GetSectionText() {
  GqsRecord g{};
  GetGqs(g);
  char text[256];
  std::snprintf(text, sizeof text, "A=%.2lf Iy=%.2lf Iz=%.2lf It=%.2lf ym=%.2lf zm=%.2lf phi=%.2lf", g.A, g.Ayy, g.Azz,
                g.Ito + g.Itg, g.ym, g.zm, g.phi);
  // A decimal point whatever the locale says.
  for (char* c = text; *c; ++c)
    if (*c == ',') *c = '.';
  return text;
}

void CIdxPro::Draw(int target, double scale) {
  if (m_handle != -1) Movra_DrawSection(m_handle, target, scale);
}

void CIdxPro::WriteElement(int element, const char* databasePath, const char* folder, const char* profileName) {
  if (m_handle == -1) return;
  SqsRecord s{};
  GqsRecord g{};
  GetSqs(s);
  GetGqs(g);
  CArray<CStdProfile::SBlechRadien> radii;
  const int count = BEXA_PRO_GetnTqe(m_handle, 0);
  for (int i = 0; i < count; ++i) {
    TqeRecord e{};
    BEXA_PRO_GetResultTqe(m_handle, 0, i, &e);
    radii.Add(CStdProfile::SBlechRadien{e.r0, e.r1, e.r2, e.r3});
  }
  WriteProfileValues(element, profileName, databasePath, folder, g, s, s.Ptyp, radii);
}

void CIdxPro::LoadFromDatabase(const char* databaseFile, const char* folder, const char* name) {
  if (m_handle == -1) {
    m_handle = BEXA_PRO_Create();
    if (BEXA_PRO_Init(m_handle, 0) == -1) return;
  }
  const int db = ProfileDbCache.Open(databaseFile, 0);
  if (db == -1) return;
  const CString key = folder && *folder ? "\\" + CString(folder) + "\\" + name : "\\" + CString(name);
  BEXA_DB_GetProject(db, key, m_handle);
  ProfileDbCache.Release(db);
}

void CIdxPro::StoreInDatabase(const char* databaseFile, const char* folder, const char* name) {
  if (m_handle == -1) return;
  int db = ProfileDbCache.Open(databaseFile, 2);
  if (db == -1) db = ProfileDbCache.Open(databaseFile, 3);
  if (db == -1) return;
  const CString key = folder && *folder ? CString(folder) + "\\" + name : "\\" + CString(name);
  BEXA_DB_DeleteProject(db, key);
  BEXA_DB_AddProject(db, key, m_handle);
  BEXA_DB_SetProject(db, key, m_handle);
  BEXA_DB_Save(db, databaseFile);
  ProfileDbCache.Release(db);
}

// ---------------------------------------------------------------------------
// Further dimensions and outlines

void GetLegDimensions(int group, int profile, double* leg1, double* leg2, double* thickness) {
  for (double* d : {leg1, leg2, thickness})
    if (d) *d = 0;
  if (group != -1 && profile != -1 && g_StdProfile.GetProfileType(group, profile) == 5) {
    SqsRecord s{};
    g_StdProfile.GetProfileData(group, profile, nullptr, &s, nullptr);
    if (leg1) *leg1 = 10 * s.bo;
    if (thickness) *thickness = 10 * s.ts;
    if (leg2) *leg2 = 10 * s.hs + 10 * s.ts;
    return;
  }
  double w = 0, h = 0;
  GetProfileExtents(group, profile, &w, &h, nullptr);
  if (leg1) *leg1 = h;
  if (leg2) *leg2 = w;
}

void GetLegDimensions(const CString& groupName, const CString& profileName, double* leg1, double* leg2,
                      double* thickness) {
  int group, profile;
  g_StdProfile.FindProfile(groupName, profileName, group, profile);
  if (group < 0 || profile < 0) {
    for (double* d : {leg1, leg2, thickness})
      if (d) *d = 0;
    return;
  }
  GetLegDimensions(group, profile, leg1, leg2, thickness);
}

namespace {

struct GaugeRow {
  double d1, d2, w1, w2, w1b;
};

// The number of a name: all its digits in order.
long long NameNumber(const char* name) {
  long long n = 0;
  for (const char* c = name; *c; ++c)
    if (std::isdigit(static_cast<unsigned char>(*c)) && n < 1000000000000LL) n = n * 10 + (*c - '0');
  return n;
}

// Hole diameter and gauges of one leg length (mm), as the table's rows give them.
struct LegGauge {
  double d, w1, w2;
};
const std::map<int, LegGauge>& LegGauges() {
  static const std::map<int, LegGauge> legs = {
      {20, {4.3, 12, 0}}, {25, {6.4, 15, 0}}, {30, {11, 17, 0}},  {50, {13, 30, 0}},    {75, {23, 40, 0}},
      {80, {23, 45, 0}},  {90, {25, 60, 0}},  {110, {25, 45, 70}}, {120, {25, 50, 80}}, {200, {28, 65, 150}},
      {250, {28, 105, 156}}};
  return legs;
}

// The legs of an angle's name ("L75X50X7", "L20X3"): the numbers but the last.
std::vector<double> NameNumbers(const char* name) {
  std::vector<double> out;
  const char* c = name;
  while (*c) {
    if (std::isdigit(static_cast<unsigned char>(*c))) {
      char* end = nullptr;
      out.push_back(std::strtod(c, &end));
      c = end;
    } else {
      ++c;
    }
  }
  return out;
}

const std::map<long long, GaugeRow>& GaugeTable() {
  static const std::map<long long, GaugeRow> table = [] {
    std::map<long long, GaugeRow> t = {
        {203, {4.3, 4.3, 12, 0, 12}},          {253, {6.4, 6.4, 15, 0, 15}},     {254, {6.4, 6.4, 15, 0, 15}},
        {305, {11, 11, 17, 0, 17}},            {505, {13, 13, 30, 0, 30}},       {11010, {25, 25, 45, 70, 45}},
        {20020, {28, 28, 65, 150, 65}},        {75507, {23, 13, 40, 0, 30}},     {75509, {23, 13, 40, 0, 30}},
        {120808, {25, 23, 50, 80, 45}},        {2509010, {28, 25, 105, 156, 60}},
    };
    // Every angle of the standard database whose legs all have gauges.
    CStringArray groups, names;
    g_StdProfile.GetGroupNamesOfType(groups, 5, FALSE);
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
      g_StdProfile.GetProfileNames(groups[g], names, -1);
      for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const std::vector<double> n = NameNumbers(names[i]);
        if (n.size() < 2) continue;
        const double a = n[0], b = n.size() == 2 ? n[0] : n[1];
        auto la = LegGauges().find(static_cast<int>(a)), lb = LegGauges().find(static_cast<int>(b));
        if (la == LegGauges().end() || lb == LegGauges().end() || la->first != a || lb->first != b) continue;
        t.emplace(NameNumber(names[i]), GaugeRow{la->second.d, lb->second.d, la->second.w1, la->second.w2, lb->second.w1});
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

void GetAngleGauges(const CString& profileName, double* d1, double* d2, double* w1, double* w2, double* w1b) {
  GaugeRow row{0, 0, 0, 0, 0};
  auto it = GaugeTable().find(NameNumber(profileName));
  if (it != GaugeTable().end()) row = it->second;
  const std::pair<double*, double> out[] = {{d1, row.d1}, {d2, row.d2}, {w1, row.w1}, {w2, row.w2}, {w1b, row.w1b}};
  for (const auto& [p, v] : out)
    if (p) *p = v;
}

int CreateThinWalledISection(double h, double s, double b1, double t1, double b2, double t2, double a) {
  const int section = BEXA_PRO_Create();
  if (section == -1) return -1;
  BEXA_PRO_Init(section, 0);
  auto add = [&](double y1, double z1, double y2, double z2, double t, double v) {
    WLineRecord w = BexaWallLine(y1, z1, y2, z2, t);
    for (double& x : w.v) x = v;
    BEXA_PRO_AddWLine(section, w);
  };
  add(0, (t1 - h) / 2, 0, (h - t2) / 2, s, a);
  if (t1 > 0) add(-b1 / 2, (t1 - h) / 2, b1 / 2, (t1 - h) / 2, t1, 0);
  if (t2 > 0) add(-b2 / 2, (h - t2) / 2, b2 / 2, (h - t2) / 2, t2, 0);
  BEXA_PRO_Calculate(section);
  TqsRecord q{};
  BEXA_PRO_GetResultTqs(section, 0, &q);
  BEXA_PRO_Move(section, -q.yS, -q.zS);
  BEXA_PRO_Calculate(section);
  return section;
}

namespace {

void Shift(XYVector& points, double dx, double dy) {
  for (XY& p : points) {
    p.x += dx;
    p.y += dy;
  }
}

}  // namespace

void MakeRoundOrCrossOutline(XYVector& points, int kind, double dx, double dy, double size, int segments) {
  points.clear();
  if (kind == 0) {
    const int n = segments < 1 ? 28 : segments;
    for (int k = 0; k < n; ++k) {
      const float angle = static_cast<float>(2 * kPi * k / n);
      points.push_back(XY{static_cast<double>(static_cast<float>(size) * std::cos(angle)),
                          static_cast<double>(static_cast<float>(size) * std::sin(angle))});
    }
  } else if (kind == 1) {
    static const double kCross[20][2] = {{0.35, 1},     {0.4, 0.55},   {0.55, 0.55},  {0.55, 0.4},   {1, 0.35},
                                         {1, -0.35},    {0.55, -0.4},  {0.55, -0.55}, {0.4, -0.55},  {0.35, -1},
                                         {-0.35, -1},   {-0.4, -0.55}, {-0.55, -0.55}, {-0.55, -0.4}, {-1, -0.35},
                                         {-1, 0.35},    {-0.55, 0.4},  {-0.55, 0.55}, {-0.4, 0.55},  {-0.35, 1}};
    for (const auto& p : kCross) points.push_back(XY{p[0] * size, p[1] * size});
  }
  Shift(points, dx, dy);
}

void MakeIOutline(XYVector& points, double cx, double cy, double b, double h, double t, double s, double r) {
  const double c = (b - s) / 2 - r;
  points = {{0, 0},          {0, t},         {c, t},         {c + r, t + r}, {c + r, h - t - r}, {c, h - t},
            {0, h - t},      {0, h},         {b, h},         {b, h - t},     {b - c, h - t},     {b - c - r, h - t - r},
            {b - c - r, t + r}, {b - c, t}, {b, t},         {b, 0}};
  Shift(points, cx - b / 2, cy - h / 2);
}

void MakeBoxOutline(XYVector& points, double cx, double cy, double b, double h, double t, double s, double r,
                    double w) {
  points = {{0, 0},
            {0, t},
            {w - r, t},
            {w, t + r},
            {w, h - t - r},
            {w - r, h - t},
            {0, h - t},
            {0, h},
            {b, h},
            {b, h - t},
            {b - w + r, h - t},
            {b - w, h - t - r},
            {b - w, t + r},
            {b - w + r, t},
            {b, t},
            {b, 0},
            {0, 0},
            {w + s, t},
            {w + s, h - t},
            {b - w - s, h - t},
            {b - w - s, t},
            {w + s, t}};
  Shift(points, cx - b / 2, cy - h / 2);
}

void MakeUnequalIOutline(XYVector& points, double cx, double cy, double bTop, double bBottom, double hWeb, double tTop,
                         double tBottom, double s, double r) {
  const double c = (bBottom - s) / 2 - r, e = (bTop - s) / 2 - r, y1 = hWeb + tBottom;
  points = {{0, 0},
            {0, tBottom},
            {c, tBottom},
            {c + r, tBottom + r},
            {c + r, y1 - r},
            {c, y1},
            {c - e, y1},
            {c - e, y1 + tTop},
            {c - e + bTop, y1 + tTop},
            {c - e + bTop, y1},
            {bBottom - c, y1},
            {bBottom - c - r, y1 - r},
            {bBottom - c - r, tBottom + r},
            {bBottom - c, tBottom},
            {bBottom, tBottom},
            {bBottom, 0}};
  Shift(points, cx - bBottom / 2, cy - (hWeb / 2 + tBottom));
}

void MakeRectangleOutline(XYVector& points, double cx, double cy, double width, double height) {
  points = {{cx - width / 2, cy + height / 2},
            {cx + width / 2, cy + height / 2},
            {cx + width / 2, cy - height / 2},
            {cx - width / 2, cy - height / 2}};
}
