/*
 * Reads profile databases into groups of named profiles and answers questions about them:
 * outlines, section values, element records and dimensions. Reading a database lists names; a
 * profile's points and values are fetched on demand, from a companion document beside the database
 * or else by calculating a section in the BEXA library, and then kept in the profile. Queries
 * first bring the catalogue up to date, which rebuilds it when the user database has changed, so
 * indices and profile pointers hold only until then. Database handles are shared and counted by
 * one cache. The free functions at the end work on the global catalogue.
 */
#include "StdProfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numeric>

#include "GlobalOrder.h"
#include "Movra.h"
#include "ProgramDirs.h"
#include "Registry.h"
#include "VAVIR.h"
#include "msgbox.h"
#include "texttools.h"
#include "winlib.h"

// The cache is built before the catalogue, so that it is destroyed after it
// and closes whatever the catalogue left open.
CProfileDbCache ProfileDbCache KESU_BUILT_AT(kProfileDbCache);
CStdProfile g_StdProfile KESU_BUILT_AT(kStdProfile);

namespace {

constexpr double kPi = 3.14159265358979323846;

CString Trimmed(const char* text) {
  CString s(text);
  s.Trim();
  return s;
}

bool SameNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

void Log(const CLogFile& log, LPCSTR text) { log.WriteLine(text); }

}  // namespace

// ---------------------------------------------------------------------------
// The database cache

CProfileDbCache::~CProfileDbCache() { CloseAll(); }

// Databases are shared by path: a second Open of a path hands out the same handle and raises its
// count, and the mode then plays no part. Two Opens give a count of 2; the first Release returns
// 1, the second closes the database and returns 0. A null path is looked up as the empty string. A
// failed open returns -1 and leaves no entry, so it can be tried again.
int CProfileDbCache::Open(LPCSTR path, int mode) {
  const std::string key = path ? path : "";
  auto it = handleOfPath_.find(key);
  if (it != handleOfPath_.end()) {
    ++users_[it->second];
    return it->second;
  }
  const int h = BEXA_DB_Open(key.c_str(), mode);
  if (h == -1) return -1;
  // The three maps must change together. Release is given a handle and needs the way back to the
  // path to drop the right entry; a stale path entry would make the next Open hand out a closed
  // handle.
  handleOfPath_[key] = h;
  pathOfHandle_[h] = key;
  users_[h] = 1;
  return h;
}

int CProfileDbCache::Release(int handle) {
  auto it = users_.find(handle);
  if (it != users_.end() && it->second > 1) return --it->second;
  // Reached by the last user, and also by a handle the cache has no entry for, which is closed all
  // the same; RemoveDatabase(int) relies on that for handles outside its list.
  BEXA_DB_Close(handle);
  auto p = pathOfHandle_.find(handle);
  if (p != pathOfHandle_.end()) {
    handleOfPath_.erase(p->second);
    pathOfHandle_.erase(p);
  }
  users_.erase(handle);
  return 0;
}

int CProfileDbCache::UseCount(int handle) const {
  auto it = users_.find(handle);
  return it == users_.end() ? 0 : it->second;
}

// Closes each database once, whatever its count, since users_ has one entry per open handle.
// Handles still held elsewhere are dead afterwards.
void CProfileDbCache::CloseAll() {
  for (const auto& [handle, count] : users_) BEXA_DB_Close(handle);
  users_.clear();
  handleOfPath_.clear();
  pathOfHandle_.clear();
}

void CloseProfileDatabases() { ProfileDbCache.CloseAll(); }

CString GetUserProfileFolder() {
  CString folder = GetProgramRoot();
  CRegistry reg;
  if (reg.Connect(HKEY_CURRENT_USER) && reg.OpenKey("software\\ZUX\\RarovADE", KEY_ALL_ACCESS)) {
    CString value;
    if (reg.GetString("userProfil", value) && !value.IsEmpty()) folder = value;
  }
  folder.Replace("\\userProfil.bxw", "");
  return folder;
}

// ---------------------------------------------------------------------------
// Outlines

void CorrectTorsionConstant(const SqsRecord& sqs, TqsRecord& tqs, double rmax) {
  // The formula holds for the section with two equal flanges: kind 0, Ptyp 0, and widths and
  // thicknesses that agree within 1e-5. For any other section tqs.It keeps the value it came with.
  if (sqs.kind != 0 || sqs.Ptyp != 0 || std::abs(sqs.bo - sqs.bu) >= 1e-5 || std::abs(sqs.to - sqs.tu) >= 1e-5)
    return;
  const double b = sqs.bo, t = sqs.to, s = sqs.ts, h = sqs.hs, r = rmax;
  // A web without flanges has no rolled-section formula (it would divide by 0).
  if (!(b > 0) || !(t > 0)) return;
  const double third = 0.3333333333333333;
  const double alpha = (0.145 + 0.1 * r / t) * s / t;
  const double D = ((t + r) * (t + r) + (r + s * 0.25) * s) / (2 * r + t);
  tqs.It = 2 * third * b * t * t * t * (1 - 0.63 * t / b) + third * h * s * s * s + 2 * alpha * D * D * D * D;
}

// Turns a coded outline into plain points, appended to x and y. Codes -1 to 1 mark points on the
// outline and are copied; 2 and -2 mark the centre of an arc, whose start and end are the
// neighbouring points. The centre itself is not output, and points with other codes are dropped.
void ExpandArcs(const double* px, const double* py, const int* codes, int count, int arcPoints, CArray<double>& x,
                CArray<double>& y) {
  for (int i = 0; i < count; ++i) {
    const int code = codes[i];
    if (code < -2 || code > 2) continue;
    if (code >= -1 && code <= 1) {
      x.Add(px[i]);
      y.Add(py[i]);
      continue;
    }
    // An arc needs the points on both sides of its centre.
    if (i == 0 || i + 1 >= count || arcPoints <= 0) continue;
    const double cx = px[i], cy = py[i];
    // The radius is taken from the start point alone; the end point gives just the direction in
    // which the arc stops.
    const double r = std::hypot(px[i - 1] - cx, py[i - 1] - cy);
    const double a0 = std::atan2(py[i - 1] - cy, px[i - 1] - cx);
    const double a1 = std::atan2(py[i + 1] - cy, px[i + 1] - cx);
    // The sweep is the angle between the two end directions (at most a half
    // circle), the direction of the steps comes from the code alone. With
    // both ends on one side of the x axis this is the difference of the
    // absolute angles; across the axis that difference would shrink the arc
    // (an arc from -45 to 45 degrees to nothing), so the angle is taken the
    // short way round instead.
    double sweep = std::fabs(a1 - a0);
    if (sweep > kPi) sweep = 2 * kPi - sweep;
    // The two ends are output through their own codes, so the interior points divide the sweep
    // into arcPoints + 1 parts. A quarter circle with 3 points gives steps of 22.5 degrees, at
    // 22.5, 45 and 67.5 from the start; code 2 turns towards growing angles, code -2 the other
    // way.
    const double step = (code == 2 ? sweep : -sweep) / (arcPoints + 1);
    for (int k = 1; k <= arcPoints; ++k) {
      x.Add(cx + r * std::cos(a0 + k * step));
      y.Add(cy + r * std::sin(a0 + k * step));
    }
  }
}

// ---------------------------------------------------------------------------
// Profile data

CStdProfile::CProfileData::CProfileData(const CString& n, const CString& f, int db)
    : name(Trimmed(n)), folder(Trimmed(f)), database(db) {}

CStdProfile::CProfileData::~CProfileData() = default;

// Looks the profile up in the companion document of its database: root, then the folder's element,
// then an element whose profName matches. The record carries the open document from call to call,
// so it is opened once for all profiles that share the record. Returns FALSE when document, folder
// or profile is not found; g, s, r and points are then untouched and the caller calculates the
// section instead. Null g, s or points are skipped.
BOOL CStdProfile::CProfileData::ReadCompanion(ProfileCompanionDoc* record, int& type, GqsRecord* g, SqsRecord* s,
                                              CArray<SBlechRadien>& r, std::vector<BEXAdefDrawPt>* points) {
  CLogFile(GetProgramRoot() + "\\startup.log").WriteLine("CStdProfile():1042");
  if (!record) return FALSE;
  if (!record->document) {
    record->database = database;
    char path[256] = {};
    if (BEXA_DB_GetFilePath(database, path) != 0) return FALSE;
    CString p(path);
    if (p.GetLength() < 4) return FALSE;
    // The companion lies beside the database: the last three characters go and the new ending is
    // added, so "profil.bxw" becomes "profil.v2.bxb". This is why a path shorter than four
    // characters is refused above.
    record->path = p.Left(p.GetLength() - 3) + "v2.bxb";
  }
  // Element names cannot hold slashes, so they are built from reduced names: '/' is removed and
  // the part after the last backslash is used, while a folder loses its backslashes, "\A\B"
  // becoming "AB". The full name is still needed to tell profiles apart.
  CString cleaned = name;
  cleaned.Remove('/');
  CStringArray parts;
  SplitString(cleaned, '\\', &parts);
  if (parts.GetSize() == 0) return FALSE;
  CString folderName = folder;
  folderName.Remove('\\');
  const std::string folderElement = VAVIR_MakeValidElementName(folderName);
  std::string profileElement = VAVIR_MakeValidElementName(parts[parts.GetSize() - 1]);
  if (!record->document) {
    // If the document does not open, record->document stays 0 and the next call with this record
    // tries again.
    record->document = VAVIR_OpenDoc(record->path);
    if (!record->document) return FALSE;
    record->root = VAVIR_GetRootElement(record->document);
  }
  if (!record->info) {
    record->info = VAVIR_FindFirstChild(record->root, "info");
    if (record->info) {
      dblversion = VAVIR_GetDouble(record->info, "dblversion");
      modulename = VAVIR_GetString(record->info, "modulename");
      moduletype = VAVIR_GetInt(record->info, "moduletype");
      moduleversion = VAVIR_GetInt(record->info, "moduleversion");
      modulerevision = VAVIR_GetInt(record->info, "modulerevision");
    }
  }
  const int folderNode = VAVIR_FindFirstChild(record->root, folderElement.c_str());
  if (!folderNode) return FALSE;
  // Different profiles can end up with the same element name once it has been reduced, so each
  // element of that name is checked by its profName against the full profile name, ignoring case.
  // The first match wins; 0 means none.
  auto find = [&](const std::string& element) {
    for (int e = VAVIR_FindFirstChild(folderNode, element.c_str()); e; e = VAVIR_FindNextChild(e, element.c_str()))
      if (SameNoCase(CString(VAVIR_GetString(e, "profName")), name)) return e;
    return 0;
  };
  int node = find(profileElement);
  if (!node) {
    // Second spelling: the same element name without its underscores. The profName test still
    // decides, so the looser name cannot bring back another profile.
    std::erase(profileElement, '_');
    node = find(profileElement);
  }
  if (!node) return FALSE;
  if (points) {
    // Whole records are counted by integer division, so leftover bytes at the end of the stored
    // data are ignored. The vector is sized before its data pointer is handed out.
    const int n = VAVIR_GetBinDataLength(node, "drawingPoints") / static_cast<int>(sizeof(BEXAdefDrawPt));
    points->assign(static_cast<size_t>(n), BEXAdefDrawPt{});
    if (n > 0) VAVIR_GetBinData(node, "drawingPoints", points->data(), n * static_cast<int>(sizeof(BEXAdefDrawPt)));
  }
  if (g) VAVIR_GetBinData(node, "Gqs", g, static_cast<int>(sizeof(GqsRecord)));
  if (s) {
    // The stored record may be longer than the caller's (up to 184 bytes):
    // it is read into a buffer of that size and the record taken from it.
    unsigned char buffer[184] = {};
    // The caller's record goes into the buffer first, so bytes that the read does not fill come
    // back with the values the caller had. This needs SqsRecord to be no longer than the buffer.
    std::memcpy(buffer, s, sizeof(SqsRecord));
    VAVIR_GetBinData(node, "Sqs", buffer, static_cast<int>(sizeof buffer));
    std::memcpy(s, buffer, sizeof(SqsRecord));
  }
  const int m = VAVIR_GetBinDataLength(node, "blechradien") / static_cast<int>(sizeof(SBlechRadien));
  r.SetSize(m);
  if (m > 0) VAVIR_GetBinData(node, "blechradien", r.GetData(), m * static_cast<int>(sizeof(SBlechRadien)));
  // The type is part of the Sqs record, so a caller that passes no s gets -1 even when the profile
  // was found.
  type = s ? s->Ptyp : -1;
  CLogFile(GetProgramRoot() + "\\startup.log").WriteLine("CStdProfile():1238");
  return TRUE;
}

// Hands out copies of the profile's points, codes and type and, where og or os is given, its
// values. The first successful call with points fills the members; later calls only copy them. All
// coordinates are relative to the centroid. On failure it returns FALSE and leaves both the
// outputs and the members as they were.
BOOL CStdProfile::CProfileData::Load(ProfileCompanionDoc* record, CArray<double>& ox, CArray<double>& oy,
                                     CArray<int>& oc, int& type, GqsRecord* og, SqsRecord* os) {
  if (x.GetSize() == 0) {
    // A temporary section in the library, the source of the values when the companion has no
    // entry. Both ways out of this block must delete it.
    const int section = BEXA_PRO_Create();
    BEXA_DB_GetProject(database, Key(), section);
    auto g = std::make_unique<GqsRecord>();
    auto s = std::make_unique<SqsBuffer>();
    std::memset(g.get(), 0, sizeof(GqsRecord));
    std::memset(s.get(), 0, sizeof(SqsBuffer));
    std::vector<BEXAdefDrawPt> points;
    CArray<SBlechRadien> r;
    int t = -1;
    if (!ReadCompanion(record, t, g.get(), &s->record, r, &points)) {
      int n = 0;
      // The first call, without a buffer, asks for the number of points; the second fills the
      // buffer, and the vector is then cut to the number actually delivered.
      BEXA_PRO_GetDrawingPoints(section, nullptr, &n);
      if (n < 1) {
        // Nothing to show; the section goes, and the next request tries again.
        BEXA_PRO_Delete(section);
        return FALSE;
      }
      points.resize(static_cast<size_t>(n));
      BEXA_PRO_GetDrawingPoints(section, points.data(), &n);
      points.resize(static_cast<size_t>(n));
      BEXA_PRO_Calculate(section);
      // When the library has no Sqs result, Ptyp becomes -1, "no type". That also keeps
      // CorrectTorsionConstant below from touching the torsion value, as it requires Ptyp 0.
      if (BEXA_PRO_GetResultSqs(section, &s->record) == -1) s->record.Ptyp = -1;
      t = s->record.Ptyp;
      BEXA_PRO_GetResultGqs(section, g.get());
      // The torsion constant of the whole section is replaced by that of its part only when there
      // is exactly one part. With several parts the library's Ito stands and no radii are
      // collected.
      if (BEXA_PRO_GetnTqs(section) == 1) {
        double rmax = 0;
        const int elements = BEXA_PRO_GetnTqe(section, 0);
        r.SetSize(elements);
        for (int i = 0; i < elements; ++i) {
          TqeRecord e{};
          BEXA_PRO_GetResultTqe(section, 0, i, &e);
          r[i] = SBlechRadien{e.r0, e.r1, e.r2, e.r3};
          // The correction works with one fillet radius, the largest found on any of the elements.
          rmax = std::max({rmax, e.r0, e.r1, e.r2, e.r3});
        }
        TqsRecord q{};
        BEXA_PRO_GetResultTqs(section, 0, &q);
        CorrectTorsionConstant(s->record, q, rmax);
        // It is the corrected value where the formula applies and the library's own value for the
        // part otherwise.
        g->Ito = q.It;
      }
    }
    // A companion entry without drawing points still gives the values; the
    // profile stays unloaded (no points), so the next request tries again.
    // To the centroid.
    const double y0 = g->y0, z0 = g->z0;
    g->y0 = g->z0 = 0;
    g->ym -= y0;
    g->zm -= z0;
    SqsRecord& q = s->record;
    for (auto [py, pz] : {std::pair{&q.yMin, &q.zMin}, std::pair{&q.yMax, &q.zMax}, std::pair{&q.yS, &q.zS},
                          std::pair{&q.yM, &q.zM}, std::pair{&q.yP, &q.zP}}) {
      *py -= y0;
      *pz -= z0;
    }
    BEXA_PRO_Delete(section);
    x.SetSize(static_cast<INT_PTR>(points.size()));
    y.SetSize(static_cast<INT_PTR>(points.size()));
    codes.SetSize(static_cast<INT_PTR>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
      // The outline's x runs along the section's y axis and its y along the z axis, hence y0 and
      // z0 in this order.
      x[static_cast<INT_PTR>(i)] = points[i].x - y0;
      y[static_cast<INT_PTR>(i)] = points[i].y - z0;
      codes[static_cast<INT_PTR>(i)] = points[i].code;
    }
    // From here on the members own the records. They are set together with the points, so a
    // profile that has points also has gqs and sqs, which the copies below depend on.
    gqs = std::move(g);
    sqs = std::move(s);
    radii.Copy(r);
    profileType = t;
  }
  ox.Copy(x);
  oy.Copy(y);
  oc.Copy(codes);
  type = profileType;
  if (og) *og = *gqs;
  if (os) *os = sqs->record;
  return TRUE;
}

// Starts the walk that NextSegment continues. The copies Load hands out are not needed, just its
// filling of the members; if loading fails there are no points and NextSegment ends at once.
void CStdProfile::CProfileData::Rewind() {
  // The walk needs the points: the profile is loaded with a companion record
  // of its own, whose document is closed again afterwards.
  ProfileCompanionDoc own;
  CArray<double> ox, oy;
  CArray<int> oc;
  int type = -1;
  Load(&own, ox, oy, oc, type, nullptr, nullptr);
  if (own.document) VAVIR_CloseDoc(own.document);
  iterator = 0;
}

// Delivers the outline piece by piece after Rewind. Returns 1 for a line from point 1 to point 2,
// 2 for an arc with its centre in point 1 and its ends in points 2 and 3, and 0 at the end. Codes
// 0, 1, 2, 1 give a line, then an arc, then 0: the fourth point is the arc's end and is used up
// with the centre.
int CStdProfile::CProfileData::NextSegment(double& x1, double& y1, double& x2, double& y2, double& x3, double& y3) {
  const int n = static_cast<int>(x.GetSize());
  while (iterator < n) {
    const int i = iterator;
    const int code = codes[i];
    // A start point draws nothing: it moves the pen (iterX, iterY), from which the next line or
    // arc begins.
    if (code == 0) {
      iterX = x[i];
      iterY = y[i];
      ++iterator;
      continue;
    }
    if (code == 1) {
      x1 = iterX;
      y1 = iterY;
      x2 = iterX = x[i];
      y2 = iterY = y[i];
      ++iterator;
      return 1;
    }
    if ((code == 2 || code == -2) && i + 1 < n) {
      x1 = x[i];
      y1 = y[i];
      // The ends are ordered so that the arc runs from point 2 to point 3 towards growing angles.
      // For code -2, which is drawn the other way, start and end are therefore swapped; the pen
      // moves to the drawn end in both cases.
      if (code == 2) {
        x2 = iterX;
        y2 = iterY;
        x3 = x[i + 1];
        y3 = y[i + 1];
      } else {
        x2 = x[i + 1];
        y2 = y[i + 1];
        x3 = iterX;
        y3 = iterY;
      }
      iterX = x[i + 1];
      iterY = y[i + 1];
      iterator += 2;
      return 2;
    }
    // The position is not advanced here, so the walk stays ended and later calls return 0 as well,
    // until Rewind.
    return 0;
  }
  return 0;
}

// Returns the number of elements, and fills out if it is given. Call it with null first to learn
// how much room is needed. The count is 0 unless the section has exactly one part. The values come
// straight from the library, without the shift to the centroid or the torsion correction that Load
// applies.
int CStdProfile::CProfileData::GetElementValues(TqeRecord* out) {
  const int section = BEXA_PRO_Create();
  BEXA_DB_GetProject(database, Key(), section);
  BEXA_PRO_Calculate(section);
  int count = 0;
  if (BEXA_PRO_GetnTqs(section) == 1) {
    count = BEXA_PRO_GetnTqe(section, 0);
    if (out)
      for (int i = 0; i < count; ++i) BEXA_PRO_GetResultTqe(section, 0, i, &out[i]);
  }
  BEXA_PRO_Delete(section);
  return count;
}

// Returns the number of parts but writes only the first, so out needs room for a single record.
int CStdProfile::CProfileData::GetSubSectionValues(TqsRecord* out) {
  const int section = BEXA_PRO_Create();
  BEXA_DB_GetProject(database, Key(), section);
  BEXA_PRO_Calculate(section);
  const int count = BEXA_PRO_GetnTqs(section);
  if (count > 0 && out) BEXA_PRO_GetResultTqs(section, 0, out);
  BEXA_PRO_Delete(section);
  return count;
}

// ---------------------------------------------------------------------------
// The catalogue

CStdProfile::CStdProfile() : log_(GetProgramRoot() + "\\startup.log") {
  Log(log_, "CStdProfile():34");
  // Only the paths are set up here; the databases are opened and read when the first query or
  // AddDatabase asks for them.
  standardPath_ = GetProgramRoot() + "\\profil.bxw";
  userPath_ = GetUserProfileFolder() + "\\userProfil.bxw";
  Log(log_, "CStdProfile():41");
}

// Databases opened through AddDatabase alone, without any query, leave loaded_ at 0; they are not
// released here but closed by the cache, which is destroyed later.
CStdProfile::~CStdProfile() {
  if (loaded_) Clear();
  CloseCompanionDocument();
}

// Profiles hold copies of what they read, so those already loaded work on without the documents;
// for others the next LoadProfile makes a new record and opens the document again.
void CStdProfile::CloseCompanionDocument() {
  for (auto& [handle, record] : companions_)
    if (record->document) VAVIR_CloseDoc(record->document);
  companions_.clear();
}

// Compares the file as it is now with the fingerprint taken at the last reading. Only the user
// database is watched; changes to the standard or added databases go unnoticed.
BOOL CStdProfile::IsUserDatabaseChanged() {
  unsigned char now[16] = {};
  VAVIR_GetFingerPrintOfFile(userPath_, now);
  return std::memcmp(now, userFingerprint_, 16) != 0;
}

// Reads the databases on first use and again whenever the user database has changed. The second
// case destroys every CProfileData and may number the groups differently, so a profile pointer
// must be fetched after this call and not kept across another query.
void CStdProfile::EnsureCurrent() {
  if (loaded_) {
    if (IsUserDatabaseChanged()) {
      Clear();
      ReadDatabases(TRUE);
    }
  } else {
    ReadDatabases(TRUE);
  }
  loaded_ = 1;
}

CString CStdProfile::PathOfHandle(int handle) const {
  if (handle == standardHandle_) return standardPath_;
  if (handle == userHandle_) return userPath_;
  for (const AddedDatabase& a : added_)
    if (a.handle == handle) return a.path;
  return "";
}

// Walks the folders breadth first, starting at the root "", and makes one group for each folder
// that directly holds profiles. groups_ and groupNames_ grow in step, so an index means the same
// in both, and no group is empty, which GetGroupNamesOfType relies on when it takes the first
// profile.
void CStdProfile::WalkDatabase(int handle, BOOL includeRoot) {
  std::deque<CString> queue{""};
  char name[36];
  while (!queue.empty()) {
    const CString folder = queue.front();
    std::vector<CString> collected;
    // The library answers 0 for a profile, another value for a folder and -1 at the end. Folder
    // "\A" with subfolder "B" queues "\A\B", whose group is later named "A\B" without the leading
    // backslash.
    for (int r = BEXA_DB_GetFirstFolderMember(handle, folder, name); r != -1;
         r = BEXA_DB_GetNextFolderMember(handle, name)) {
      if (r != 0)
        queue.push_back(folder + "\\" + name);
      else if (!folder.IsEmpty() || includeRoot)
        collected.emplace_back(name);
    }
    if (!collected.empty()) {
      groups_.emplace_back();
      for (const CString& n : collected) groups_.back().push_back(std::make_unique<CProfileData>(n, folder, handle));
      if (!folder.IsEmpty()) {
        groupNames_.Add(folder.Mid(1));
      } else {
        // Profiles in the root have no folder to name their group, so it gets the path of the
        // database without its ending.
        CString rootName = PathOfHandle(handle);
        rootName.Replace(".bxw", "");
        groupNames_.Add(rootName);
      }
    }
    queue.pop_front();
  }
}

// Opens what is not open yet and then walks it in the order standard, user, added, which fixes the
// order of the groups. includeRoot decides whether profiles outside any folder form a group, and
// applies to every database opened by this call, not just to a newly added one.
void CStdProfile::ReadDatabases(BOOL includeRoot) {
  // The databases this call opens are the ones it walks: one that could not
  // be opened before is tried again, and nothing already read is walked twice.
  std::vector<int> walk;
  Log(log_, "CStdProfile():132 start reading profil.bxw");
  if (standardHandle_ == -1) {
    standardHandle_ = ProfileDbCache.Open(standardPath_, 0);
    if (standardHandle_ != -1) walk.push_back(standardHandle_);
  }
  Log(log_, "CStdProfile():134 start reading userProfil.bxw");
  // Taken before the database is opened and read: a change made while reading then differs from
  // this fingerprint and is picked up by the next query. Taken afterwards, it could hide that
  // change.
  VAVIR_GetFingerPrintOfFile(userPath_, userFingerprint_);
  if (userHandle_ == -1) {
    userHandle_ = ProfileDbCache.Open(userPath_, 0);
    if (userHandle_ != -1) walk.push_back(userHandle_);
  }
  Log(log_, "CStdProfile():136 finish reading bxw");
  Log(log_, "CStdProfile():144");
  for (AddedDatabase& a : added_) {
    if (a.handle != -1) continue;
    a.handle = ProfileDbCache.Open(a.path, 0);
    if (a.handle != -1) walk.push_back(a.handle);
  }
  Log(log_, "CStdProfile():150");
  for (int h : walk) WalkDatabase(h, includeRoot);
  Log(log_, "CStdProfile():215");
}

// Empties the catalogue and gives its databases back to the cache. The list of added databases is
// dropped too, so after a rebuild they must be added again and their earlier handles no longer
// count. The -1 handles are what makes ReadDatabases open and walk everything anew.
void CStdProfile::Clear() {
  groups_.clear();
  for (int h : {standardHandle_, userHandle_})
    if (h != -1) ProfileDbCache.Release(h);
  for (const AddedDatabase& a : added_)
    if (a.handle != -1) ProfileDbCache.Release(a.handle);
  added_.clear();
  standardHandle_ = userHandle_ = -1;
  groupNames_.RemoveAll();
  loaded_ = 0;
}

void CStdProfile::GetGroupNames(CStringArray& out) {
  EnsureCurrent();
  out.Copy(groupNames_);
}

// Names are compared without case. Group and profile are -1 where nothing matches, and an empty
// profile name looks up the group alone. If a name occurs twice, the first group counts, but
// within a group the last profile, as that loop runs to its end.
void CStdProfile::FindProfile(const CString& groupName, const CString& profileName, int& group, int& profile) {
  EnsureCurrent();
  group = profile = -1;
  for (INT_PTR i = 0; i < groupNames_.GetSize(); ++i) {
    if (SameNoCase(groupNames_[i], groupName)) {
      group = static_cast<int>(i);
      break;
    }
  }
  if (group < 0 || profileName.IsEmpty()) return;
  const auto& g = groups_[static_cast<size_t>(group)];
  for (size_t k = 0; k < g.size(); ++k)
    if (SameNoCase(g[k]->name, profileName)) profile = static_cast<int>(k);
}

// Range check for the index-based queries: null for an index outside the catalogue, including the
// -1 that FindProfile gives for "not found".
CStdProfile::CProfileData* CStdProfile::Profile(int group, int profile) {
  if (group < 0 || profile < 0 || static_cast<size_t>(group) >= groups_.size()) return nullptr;
  const auto& g = groups_[static_cast<size_t>(group)];
  return static_cast<size_t>(profile) < g.size() ? g[static_cast<size_t>(profile)].get() : nullptr;
}

BOOL CStdProfile::LoadProfile(CProfileData& p, CArray<double>& x, CArray<double>& y, CArray<int>& codes, int& type,
                              GqsRecord* gqs, SqsRecord* sqs) {
  // One companion record per database, made on first use and shared by all its profiles, so a
  // document is opened once and not for each profile.
  std::unique_ptr<ProfileCompanionDoc>& record = companions_[p.database];
  if (!record) record = std::make_unique<ProfileCompanionDoc>();
  return p.Load(record.get(), x, y, codes, type, gqs, sqs);
}

// Type -1 lists all names without loading a single profile; any other type loads profiles to learn
// theirs. An unknown group leaves out as it was.
void CStdProfile::GetProfileNames(int group, CStringArray& out, int type) {
  EnsureCurrent();
  if (group < 0 || static_cast<size_t>(group) >= groups_.size()) return;
  out.RemoveAll();
  const auto& g = groups_[static_cast<size_t>(group)];
  if (type == -1) {
    for (const auto& p : g) out.Add(p->name);
    return;
  }
  // A group of the standard database is taken to be of one type, so its first profile answers for
  // all and just that one is loaded. In other databases the types may be mixed and each profile is
  // asked.
  const bool standard = !g.empty() && g.front()->database == standardHandle_;
  const int groupType = standard ? GetProfileType(group, 0) : -1;
  for (size_t k = 0; k < g.size(); ++k) {
    const bool ownDb = g[k]->database == standardHandle_;
    const int t = ownDb && standard ? groupType : GetProfileType(group, static_cast<int>(k));
    if (t == type) out.Add(g[k]->name);
  }
}

void CStdProfile::GetProfileNames(const CString& groupName, CStringArray& out, int type) {
  int group, profile;
  FindProfile(groupName, "", group, profile);
  GetProfileNames(group, out, type);
}

void CStdProfile::GetNames(int group, int profile, CString& groupName, CString& profileName) {
  EnsureCurrent();
  groupName = profileName = "";
  if (group >= 0 && group < groupNames_.GetSize()) groupName = groupNames_[group];
  if (CProfileData* p = Profile(group, profile)) profileName = p->name;
}

int CStdProfile::GetGroupIndex(const CString& groupName) {
  int group, profile;
  FindProfile(groupName, "", group, profile);
  return group;
}

// Counts through the name list, which brings the catalogue up to date first and gives 0 for an
// unknown group.
int CStdProfile::GetProfileCount(int group) {
  CStringArray names;
  GetProfileNames(group, names, -1);
  return static_cast<int>(names.GetSize());
}

BOOL CStdProfile::HasProfile(const CString& groupName, const CString& profileName) {
  int group, profile;
  FindProfile(groupName, profileName, group, profile);
  return group >= 0 && profile >= 0;
}

// Adds a database and reads its groups, along with any other database that is not open yet.
// Returns its handle, or -1 if it does not open; it then stays listed and a later reading tries
// again. A path already listed, compared without case, is not read twice: its present handle is
// returned.
int CStdProfile::AddDatabase(const char* path, BOOL includeRoot) {
  for (const AddedDatabase& a : added_)
    if (SameNoCase(a.path, path)) return a.handle;
  added_.push_back({-1, path});
  ReadDatabases(includeRoot);
  return added_.back().handle;
}

void CStdProfile::RemoveGroupsOf(int handle) {
  // Backwards, so that erasing does not shift the groups still to be visited: removing 3 before 2
  // leaves 2 in its place, while going upwards would skip a neighbour. The first profile speaks
  // for its group, since a group comes from one database. Groups behind a removed one move to
  // lower indices.
  for (size_t g = groups_.size(); g-- > 0;) {
    if (!groups_[g].empty() && groups_[g].front()->database == handle) {
      groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(g));
      groupNames_.RemoveAt(static_cast<INT_PTR>(g));
    }
  }
}

void CStdProfile::ReleaseAdded(size_t index) {
  // The groups read from the database go with it: left in the tree, they
  // would come first when the database is added again, and their profiles
  // would no longer load.
  const int handle = added_[index].handle;
  RemoveGroupsOf(handle);
  ProfileDbCache.Release(handle);
  companions_.erase(handle);
  added_.erase(added_.begin() + static_cast<std::ptrdiff_t>(index));
}

int CStdProfile::RemoveDatabase(int handle) {
  if (handle < 0) return -1;
  for (size_t i = 0; i < added_.size(); ++i) {
    if (added_[i].handle == handle) {
      ReleaseAdded(i);
      return 1;
    }
  }
  // A handle outside the list is released all the same, except the
  // catalogue's own standard and user databases: closing those would leave
  // the catalogue reading through dead handles.
  if (handle != standardHandle_ && handle != userHandle_) ProfileDbCache.Release(handle);
  return 1;
}

int CStdProfile::RemoveDatabase(const char* path) {
  for (size_t i = 0; i < added_.size(); ++i) {
    if (added_[i].path == path) {
      // A database that never opened stays listed: the next reading tries
      // it again.
      if (added_[i].handle != -1) ReleaseAdded(i);
      return 1;
    }
  }
  return 1;
}

// The answer is 2 whatever the arguments; the call still reads the catalogue if that is due.
int CStdProfile::FixedQuery(int, int, int, int) {
  EnsureCurrent();
  return 2;
}

int CStdProfile::GetProfileType(int group, int profile, CString* databasePath) {
  EnsureCurrent();
  CProfileData* p = Profile(group, profile);
  if (!p) return -1;
  CArray<double> x, y;
  CArray<int> codes;
  int type = -1;
  // A profile that cannot be loaded answers with the type it holds itself. An index outside the
  // catalogue has already returned -1, with databasePath untouched.
  if (!LoadProfile(*p, x, y, codes, type, nullptr, nullptr)) type = p->profileType;
  if (databasePath) {
    char path[260] = {};
    BEXA_DB_GetFilePath(p->database, path);
    *databasePath = path;
    databasePath->TrimRight();
  }
  return type;
}

// Null outputs are skipped. When the profile is unknown or does not load nothing is written, so
// callers zero their records beforehand, as the callers below do. The radii are appended to the
// array, not put in place of its contents.
void CStdProfile::GetProfileData(int group, int profile, GqsRecord* gqs, SqsRecord* sqs, CArray<SBlechRadien>* radii) {
  EnsureCurrent();
  CProfileData* p = Profile(group, profile);
  if (!p) return;
  CArray<double> x, y;
  CArray<int> codes;
  int type = -1;
  if (!LoadProfile(*p, x, y, codes, type, gqs, sqs)) return;
  if (radii) radii->Append(p->radii);
}

void CStdProfile::GetContourPoints(int group, int profile, CArray<double>& x, CArray<double>& y, CArray<int>& codes) {
  EnsureCurrent();
  CProfileData* p = Profile(group, profile);
  int type = -1;
  if (p) LoadProfile(*p, x, y, codes, type, nullptr, nullptr);
}

// Lists the groups of a type. A standard group is judged by its first profile; any other by
// counting matches: with 3 of 5 profiles matching it is listed if anyProfile is set and left out
// otherwise, when all 5 would have to match.
void CStdProfile::GetGroupNamesOfType(CStringArray& out, int type, BOOL anyProfile) {
  EnsureCurrent();
  out.RemoveAll();
  for (INT_PTR i = 0; i < groupNames_.GetSize(); ++i) {
    const int group = GetGroupIndex(groupNames_[i]);
    const auto& g = groups_[static_cast<size_t>(group)];
    bool counts;
    if (g.front()->database == standardHandle_) {
      counts = GetProfileType(group, 0) == type;
    } else {
      int matching = 0;
      for (size_t k = 0; k < g.size(); ++k) matching += GetProfileType(group, static_cast<int>(k)) == type;
      counts = anyProfile ? matching > 0 : matching == static_cast<int>(g.size());
    }
    if (counts) out.Add(groupNames_[i]);
  }
}

int CStdProfile::GetElementValues(int group, int profile, TqeRecord* out) {
  EnsureCurrent();
  CProfileData* p = Profile(group, profile);
  return p ? p->GetElementValues(out) : 0;
}

int CStdProfile::GetSubSectionValues(int group, int profile, TqsRecord* out) {
  EnsureCurrent();
  CProfileData* p = Profile(group, profile);
  return p ? p->GetSubSectionValues(out) : 0;
}

// Unlike GetContourPoints, which hands out the codes, this gives arcs as arcPoints points between
// their ends. An unknown profile leaves x and y alone; one that does not load leaves them empty.
void CStdProfile::GetContourWithArcs(int group, int profile, CArray<double>& x, CArray<double>& y, int arcPoints) {
  EnsureCurrent();
  CProfileData* p = Profile(group, profile);
  if (!p) return;
  x.RemoveAll();
  y.RemoveAll();
  CArray<double> px, py;
  CArray<int> codes;
  int type = -1;
  if (!LoadProfile(*p, px, py, codes, type, nullptr, nullptr)) return;
  const int n = static_cast<int>(std::min({px.GetSize(), py.GetSize(), codes.GetSize()}));
  ExpandArcs(px.GetData(), py.GetData(), codes.GetData(), n, arcPoints, x, y);
}

// Reduces the outline to straight pieces: kind 1 starts a new line, kind 2 draws to the point.
// Codes 0, 1, 2, 1 give three points of kinds 1, 2, 2, because the arc's centre is passed over and
// its end takes its place. An outline of fewer than two points gives nothing.
void CStdProfile::GetOutline(int group, int profile, CArray<double>& x, CArray<double>& y, CArray<int>& kinds) {
  EnsureCurrent();
  CProfileData* p = Profile(group, profile);
  if (!p) return;
  x.RemoveAll();
  y.RemoveAll();
  kinds.RemoveAll();
  CArray<double> px, py;
  CArray<int> codes;
  int type = -1;
  LoadProfile(*p, px, py, codes, type, nullptr, nullptr);
  const INT_PTR n = std::min({px.GetSize(), py.GetSize(), codes.GetSize()});
  if (n < 2) return;
  for (INT_PTR i = 0; i < n; ++i) {
    const int code = codes[i];
    if (code == 0) {
      x.Add(px[i]);
      y.Add(py[i]);
      kinds.Add(1);
    } else if (code == 1 || code == -1) {
      x.Add(px[i]);
      y.Add(py[i]);
      kinds.Add(2);
    } else if ((code == 2 || code == -2) && i + 1 < n) {
      // The arc as its chord.
      ++i;
      x.Add(px[i]);
      y.Add(py[i]);
      kinds.Add(2);
    }
  }
}

// ---------------------------------------------------------------------------
// Profile elements and the section-value table

void CStdProfile::WriteProfileElement(int group, int profile, int element) {
  GqsRecord g{};
  SqsRecord s{};
  CArray<SBlechRadien> r;
  // Fetching the values reads a changed user database again, which makes
  // the catalogue anew: the profile is taken from the catalogue as it then
  // stands, with the values.
  GetProfileData(group, profile, &g, &s, &r);
  const int type = GetProfileType(group, profile);
  CProfileData* p = Profile(group, profile);
  if (!p) return;
  // The user database names itself; every other profile, also one of an
  // added database, names the standard database. The element carries the
  // profile's values, from which the value library works.
  const CString& databasePath = p->database == userHandle_ ? userPath_ : standardPath_;
  WriteProfileValues(element, p->name, databasePath, p->folder, g, s, type, r);
}

void WriteProfileValues(int element, const char* profileName, const char* databasePath, const char* folder,
                        const GqsRecord& g, const SqsRecord& s, int type,
                        const CArray<CStdProfile::SBlechRadien>& radii) {
  VAVIR_SetString(element, "profName", profileName);
  VAVIR_SetString(element, "DBPath", databasePath);
  VAVIR_SetString(element, "folder", folder);
  // Values and names are paired by position, so both lists must keep the same order and length; a
  // value added to one needs its name at the same place in the other.
  const double values[17] = {g.A,   g.Ito, g.Itg, g.y0, g.z0, g.Ayy, g.Ayz, g.Azz, g.Ayw,
                             g.Azw, g.Aww, g.phi, g.ym, g.zm, g.Byy, g.Bzz, g.Bww};
  static const char* const kNames[17] = {"A",   "Ito", "Itg", "y0", "z0", "Ayy", "Ayz", "Azz", "Ayw",
                                         "Azw", "Aww", "phi", "ym", "zm", "Byy", "Bzz", "Bww"};
  for (int i = 0; i < 17; ++i) VAVIR_SetDouble(element, kNames[i], values[i]);
  VAVIR_SetDouble(element, "Ptyp", static_cast<double>(type));
  const std::pair<const char*, double> plates[] = {{"hs", s.hs}, {"ts", s.ts}, {"bo", s.bo},
                                                   {"to", s.to}, {"bu", s.bu}, {"tu", s.tu}};
  for (const auto& [name, v] : plates) VAVIR_SetDouble(element, name, v);
  for (INT_PTR i = 0; i < radii.GetSize(); ++i) {
    const int b = VAVIR_AddChildElement(element, "blech");
    VAVIR_SetDouble(b, "r0", radii[i].r0);
    VAVIR_SetDouble(b, "r1", radii[i].r1);
    VAVIR_SetDouble(b, "r2", radii[i].r2);
    VAVIR_SetDouble(b, "r3", radii[i].r3);
  }
}

// Returns 1 once the library's entry point has been called and 0 if the library or the entry is
// not found. What the entry itself returns is not passed on; results are read from the document.
int CallRavexLibrary(int document) {
  HMODULE module = LoadLibraryA("Ravex.dll");
  if (!module) return 0;
  using Entry = int (*)(int, int);
  auto entry = reinterpret_cast<Entry>(GetProcAddress(module, "Ravex"));
  if (!entry) return 0;
  entry(document, 0);
  return 1;
}

// Has the section values worked out by the Ravex library: the profile goes into a new document
// under input/profile/ravex, the library is called, and its "result" element is read back.
// Seventeen rows are appended to the four arrays in step, or none if the profile is unknown or no
// result appears. The document is closed in either case.
void CStdProfile::GetSectionValues(int group, int profile, CStringArray& labels, CStringArray& symbols,
                                   CArray<double>& values, CStringArray& units) {
  EnsureCurrent();
  if (!Profile(group, profile)) return;
  const int doc = VAVIR_CreateDoc("ravex.csx");
  int e = VAVIR_GetRootElement(doc);
  // Each new element becomes the parent of the next. Once one cannot be made, e is 0 and stays 0,
  // and the values are skipped.
  for (const char* name : {"input", "profile", "ravex"}) e = e ? VAVIR_AddChildElement(e, name) : 0;
  if (e) {
    WriteProfileElement(group, profile, e);
    CallRavexLibrary(doc);
    const int result = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result");
    if (result) {
      struct Row {
        const char *label, *symbol, *attribute, *unit;
      };
      // Symbols and units carry RTF control words: \super and \sub raise or lower what follows and
      // \nosupersub ends it. The attribute is the name under which the value is read from the
      // result, and need not equal the symbol, as with "Iy".
      static const Row kRows[17] = {
          {"Querschnittsfläche", "A", "A", "cm\\super 2\\nosupersub "},
          {"Trägheitsmoment y", "I\\sub y\\nosupersub ", "Iy", "cm\\super 4\\nosupersub "},
          {"Trägheitsmoment z", "I\\sub z\\nosupersub ", "Iz", "cm\\super 4\\nosupersub "},
          {"Widerstandsmoment y", "W\\sub y\\nosupersub ", "Wy", "cm\\super 3\\nosupersub "},
          {"Widerstandsmoment z", "W\\sub z\\nosupersub ", "Wz", "cm\\super 3\\nosupersub "},
          {"Breite oben", "b\\sub o\\nosupersub ", "bo", "mm"},
          {"Breite unten", "b\\sub u\\nosupersub ", "bu", "mm"},
          {"Höhe", "h", "h", "mm"},
          {"Flanschdicke oben", "t\\sub o\\nosupersub ", "to", "mm"},
          {"Flanschdicke unten", "t\\sub u\\nosupersub ", "tu", "mm"},
          {"Stegdicke", "s", "s", "mm"},
          {"Torsionswiderstand", "I\\sub t\\nosupersub ", "It", "cm\\super 4\\nosupersub "},
          {"Plastisches Moment y", "M\\sub ply\\nosupersub ", "Mply", "kNm"},
          {"Plastisches Moment z", "M\\sub plz\\nosupersub ", "Mplz", "kNm"},
          {"Plastische Normalkraft", "N\\sub pl\\nosupersub ", "Npl", "kN"},
          {"Plastische Querkraft y", "Q\\sub ply\\nosupersub ", "Qply", "kN"},
          {"Plastische Querkraft z", "Q\\sub plz\\nosupersub ", "Qplz", "kN"},
      };
      for (const Row& row : kRows) {
        labels.Add(row.label);
        symbols.Add(row.symbol);
        values.Add(VAVIR_GetDouble(result, row.attribute));
        units.Add(row.unit);
      }
    }
  }
  VAVIR_CloseDoc(doc);
}

namespace {

// The catalogue and group that WriteGroupSorted is sorting; the comparator
// reads them. Sorting is not re-entrant.
CStdProfile* s_sortCatalogue = nullptr;
int s_sortGroup = -1;

}  // namespace

// Compares two profiles of the group being sorted by their area A. Both records start at zero, so
// a profile whose data cannot be read counts as area 0. Equal areas give -1, as does a call
// outside a sort.
int CompareProfilesByArea(const int* left, const int* right) {
  if (!s_sortCatalogue || s_sortGroup < 0 || !left || !right) return -1;
  GqsRecord a{}, b{};
  s_sortCatalogue->GetProfileData(s_sortGroup, *left, &a, nullptr, nullptr);
  s_sortCatalogue->GetProfileData(s_sortGroup, *right, &b, nullptr, nullptr);
  return a.A > b.A ? 1 : -1;
}

// Writes one child element per profile of the group, smallest area first. Areas 30, 10, 20 give
// the order 1, 2, 0. The sort moves indices, so the catalogue itself keeps its order.
void CStdProfile::WriteGroupSorted(int group, int parent, const char* childName) {
  if (group < 0 || static_cast<size_t>(group) >= groups_.size()) return;
  const size_t n = groups_[static_cast<size_t>(group)].size();
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  s_sortCatalogue = this;
  s_sortGroup = group;
  // The comparator answers -1 for equal areas either way round, so it is
  // asked as "right is greater than left": a strict order that a sort can
  // rely on. Equal areas keep their catalogue order.
  std::stable_sort(order.begin(), order.end(), [](int a, int b) { return CompareProfilesByArea(&b, &a) > 0; });
  s_sortCatalogue = nullptr;
  s_sortGroup = -1;
  for (int k : order) WriteProfileElement(group, k, VAVIR_AddChildElement(parent, childName));
}

// ---------------------------------------------------------------------------
// Sections of catalogue profiles

int CStdProfile::CreateSection(const CString& groupName, const CString& profileName, int database, int) {
  EnsureCurrent();
  // Search order: the given database or else the standard one, then the user database, then the
  // added ones. A given database takes the place of the standard one, which is then not searched
  // as well.
  std::vector<int> order{database >= 0 ? database : standardHandle_, userHandle_};
  for (const AddedDatabase& a : added_) order.push_back(a.handle);
  const int section = BEXA_PRO_Create();
  bool found = false;
  if (!groupName.IsEmpty()) {
    // With a group the full key is known, such as "\A\B\name" for group "A\B", and each database
    // is tried until one delivers the profile.
    const CString key = "\\" + groupName + "\\" + profileName;
    for (int db : order)
      if ((found = BEXA_DB_GetProject(db, key, section) == 0)) break;
  } else {
    char key[260];
    for (int db : order) {
      // Without a group the first database that has a member of this name decides. If the profile
      // cannot be fetched from it, the search ends without asking the rest.
      if (BEXA_DB_FindFirstMember(db, profileName, key)) {
        found = BEXA_DB_GetProject(db, key, section) == 0;
        break;
      }
    }
  }
  if (!found) {
    // The section was made for nothing: it goes again.
    BEXA_PRO_Delete(section);
    return -1;
  }
  BEXA_PRO_Calculate(section);
  return section;
}

// The indices are turned into names and the profile is searched by name, so it may come from an
// earlier database in the search order than the one its group was read from.
int CStdProfile::CreateSectionForProfile(int group, int profile, int database, int flag) {
  CString groupName, profileName;
  GetNames(group, profile, groupName, profileName);
  return CreateSection(groupName, profileName, database, flag);
}

BOOL CStdProfile::DeleteSection(int section) { return BEXA_PRO_Delete(section) == section; }

// ---------------------------------------------------------------------------
// Dimensions (mm)

void GetProfileContourXY(int group, int profile, double dx, double dy, XYVector& points, int scalePercent) {
  points.clear();
  if (group == -1 || profile == -1) return;
  CArray<double> x, y;
  // Three points within each arc, so a fillet becomes four short chords.
  g_StdProfile.GetContourWithArcs(group, profile, x, y, 3);
  // Scaling comes before the offset, which is thus in the units of the result: x = 2.5 with
  // scalePercent 1000 and dx = 100 gives 2.5 * 10 + 100 = 125.
  const double f = scalePercent * 0.01;
  for (INT_PTR i = 0; i < std::min(x.GetSize(), y.GetSize()); ++i) points.push_back(XY{x[i] * f + dx, y[i] * f + dy});
}

void GetProfileContourXY(const CString& groupName, const CString& profileName, double dx, double dy,
                         XYVector& points, int scalePercent) {
  int group, profile;
  g_StdProfile.FindProfile(groupName, profileName, group, profile);
  GetProfileContourXY(group, profile, dx, dy, points, scalePercent);
}

// Measures the profile from its outline and returns its type, or -1 if an index is -1. Outputs may
// be null; those given are set to 0 first, so a profile without outline or section leaves zeros.
int GetProfileExtents(int group, int profile, double* width, double* height, double* depth) {
  for (double* d : {width, height, depth})
    if (d) *d = 0;
  if (group == -1 || profile == -1) return -1;
  XYVector points;
  // 1000 percent is a factor of 10, from the catalogue's centimetres to millimetres. Width and
  // height are differences, so the position of the origin does not matter.
  GetProfileContourXY(group, profile, 0, 0, points, 1000);
  if (!points.empty()) {
    auto [minX, maxX] = std::minmax_element(points.begin(), points.end(), [](XY a, XY b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(points.begin(), points.end(), [](XY a, XY b) { return a.y < b.y; });
    if (width) *width = maxX->x - minX->x;
    if (height) *height = maxY->y - minY->y;
  }
  if (depth) {
    // The catalogue does not keep the part record that holds zBottom, so a section is made for it
    // and deleted again. The factor turns centimetres into millimetres and the sign upwards:
    // zBottom = -12.5 gives a depth of 125.
    const int section = g_StdProfile.CreateSectionForProfile(group, profile, -1);
    TqsRecord q{};
    if (section != -1) {
      BEXA_PRO_Calculate(section);
      *depth = BEXA_PRO_GetResultTqs(section, 0, &q) < 0 ? 0 : -10 * q.zBottom;
      g_StdProfile.DeleteSection(section);
    }
  }
  return g_StdProfile.GetProfileType(group, profile);
}

int GetProfileExtents(const CString& groupName, const CString& profileName, double* width, double* height,
                      double* depth) {
  int group, profile;
  g_StdProfile.FindProfile(groupName, profileName, group, profile);
  return GetProfileExtents(group, profile, width, height, depth);
}

int CalcProfileSectionValues(const CString& groupName, const CString& profileName, double* width, double* height,
                             double* depth) {
  return GetProfileExtents(groupName, profileName, width, height, depth);
}

double GetProfileDepth(int group, int profile) {
  double depth = 0;
  GetProfileExtents(group, profile, nullptr, nullptr, &depth);
  return depth;
}

double GetProfileDepth(const CString& groupName, const CString& profileName) {
  double depth = 0;
  GetProfileExtents(groupName, profileName, nullptr, nullptr, &depth);
  return depth;
}

void GetProfileSize(int group, int profile, double out[2]) {
  double w = 0, h = 0;
  GetProfileExtents(group, profile, &w, &h, nullptr);
  out[0] = 10 * w;
  out[1] = 10 * h;
}

void GetProfileSize(const CString& groupName, const CString& profileName, double out[2]) {
  int group, profile;
  g_StdProfile.FindProfile(groupName, profileName, group, profile);
  GetProfileSize(group, profile, out);
}

// All outputs may be null and start at 0. A profile of type 0 gets its plate dimensions and a
// radius; any other type gets its overall width in bu and height in hs, and the rest stay 0.
void GetProfileDimensions(int group, int profile, double* bo, double* bu, double* hs, double* to, double* tu,
                          double* ts, double* radius) {
  for (double* d : {bo, bu, hs, to, tu, ts, radius})
    if (d) *d = 0;
  if (group != -1 && profile != -1 && g_StdProfile.GetProfileType(group, profile) == 0) {
    GqsRecord g{};
    SqsRecord s{};
    CArray<CStdProfile::SBlechRadien> radii;
    g_StdProfile.GetProfileData(group, profile, &g, &s, &radii);
    const std::pair<double*, double> values[] = {{bo, s.bo}, {bu, s.bu}, {hs, s.hs}, {to, s.to}, {tu, s.tu}, {ts, s.ts}};
    for (const auto& [out, v] : values)
      if (out) *out = 10 * v;
    bool any = false;
    double d = 0;
    for (INT_PTR i = 0; i < radii.GetSize(); ++i) {
      for (double v : {radii[i].r0, radii[i].r1, radii[i].r2, radii[i].r3}) {
        if (v == 0) continue;
        // Zero radii are left out, and each further one is averaged with the result so far: equal
        // radii give that radius, while 1, 2, 3 give 1, then 1.5, then 2.25, so later values weigh
        // more. The flag is needed to tell the first value from a result.
        d = any ? (d + v) / 2 : v;
        any = true;
      }
    }
    if (radius) *radius = 10 * d;
    return;
  }
  double w = 0, h = 0;
  GetProfileExtents(group, profile, &w, &h, nullptr);
  // The extents are already in millimetres, so there is no factor of 10 here as there is for the
  // plate values above.
  if (bu) *bu = w;
  if (hs) *hs = h;
}

void GetProfileDimensions(const CString& groupName, const CString& profileName, double* bo, double* bu, double* hs,
                          double* to, double* tu, double* ts, double* radius) {
  int group, profile;
  g_StdProfile.FindProfile(groupName, profileName, group, profile);
  GetProfileDimensions(group, profile, bo, bu, hs, to, tu, ts, radius);
}
