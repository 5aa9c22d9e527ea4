/*
 * Turns tab-separated steel tables into profile databases through the BEXA_ library calls, with an
 * optional companion document written through the VAVIR_ calls. ReadTable loads a file, ShapeOfRow
 * picks a shape kind and dimensions for a row by the table's file name, and BuildDatabase sets
 * that shape on one reused section object and stores it under \series\name. Double angles also
 * need the radii MakeAngleRadii takes from the single-angle table, because their own rows do not
 * supply them. Errors travel as a false result plus a message, and the output is saved after the
 * last row has succeeded.
 */
#include "ProfileTables.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BexaReg.h"
#include "VAVIR.h"

namespace bexa {

namespace {

// Keeps empty cells, so that columns stay aligned with the header: "a", tab, tab, "b" gives three
// cells, and a trailing tab adds an empty last one.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return cells;
}

// The tables of the standard database in folder order, then the double sections.
const char* const kStandardTables[] = {"ipe_hea_heb_hem.tsv", "i_sections.tsv", "channels.tsv", "angles.tsv",
                                       "tees.tsv",            "chs.tsv",        "rhs.tsv",      "shs.tsv",
                                       "pipes.tsv",           "boxes.tsv"};
const char* const kDoubleTables[] = {"double_angles.tsv", "double_channels.tsv"};

// The element name of a folder or profile in the companion document.
std::string ElementName(std::string text) {
  // Slashes are dropped and do not separate; the last backslash alone marks where the name starts.
  // \HEA\X/Y therefore becomes XY before it is made a valid element name.
  std::erase(text, '/');
  const size_t cut = text.rfind('\\');
  if (cut != std::string::npos) text = text.substr(cut + 1);
  return VAVIR_MakeValidElementName(text.c_str());
}

// Adds a profile's records to the companion document, as the library
// calculates them (library coordinates).
bool AddCompanionProfile(int folderElement, const std::string& name, int section) {
  const int e = VAVIR_AddChildElement(folderElement, ElementName(name).c_str());
  VAVIR_SetString(e, "profName", name.c_str());
  int count = 0;
  // The first call passes no buffer and asks for the count; the second fills a buffer of that
  // size.
  BEXA_PRO_GetDrawingPoints(section, nullptr, &count);
  std::vector<BEXAdefDrawPt> points(static_cast<size_t>(count));
  BEXA_PRO_GetDrawingPoints(section, points.data(), &count);
  GqsRecord gqs{};
  SqsRecord sqs{};
  // The element has already been added when this fails. That does no harm, since the caller then
  // closes the document without saving it.
  if (BEXA_PRO_GetResultGqs(section, &gqs) != 0 || BEXA_PRO_GetResultSqs(section, &sqs) != 0) return false;
  std::vector<double> radii;
  // Radii are collected when there is exactly one Tqs; otherwise blechradien is stored with zero
  // bytes. Three Tqe records would give 12 doubles.
  if (BEXA_PRO_GetnTqs(section) == 1) {
    for (int i = 0; i < BEXA_PRO_GetnTqe(section, 0); ++i) {
      TqeRecord tqe{};
      BEXA_PRO_GetResultTqe(section, 0, i, &tqe);
      radii.insert(radii.end(), {tqe.r0, tqe.r1, tqe.r2, tqe.r3});
    }
  }
  // The records go in as raw memory, so a change to their layout or padding changes the bytes of
  // the companion.
  VAVIR_SetBinData(e, "drawingPoints", static_cast<int>(points.size() * sizeof(BEXAdefDrawPt)), points.data(), 0);
  VAVIR_SetBinData(e, "Gqs", sizeof gqs, &gqs, 0);
  VAVIR_SetBinData(e, "Sqs", sizeof sqs, &sqs, 0);
  VAVIR_SetBinData(e, "blechradien", static_cast<int>(radii.size() * sizeof(double)), radii.data(), 0);
  return true;
}

std::string WindowsForm(const std::filesystem::path& p) { return p.string(); }

// Fills one database from the listed tables in order. A null companionPath leaves doc at 0, which
// switches off the companion steps below. Failures clear ok instead of returning, so the close and
// delete calls at the end run on every path.
bool BuildDatabase(const std::string& tablesDir, const char* const* files, size_t fileCount,
                   const std::filesystem::path& dbPath, const std::filesystem::path* companionPath,
                   std::string& error) {
  AngleRadii singleAngles;
  bool haveSingles = false;
  const int db = BEXA_DB_Open(WindowsForm(dbPath).c_str(), 3);
  const int section = BEXA_PRO_Create();
  int doc = 0, root = 0;
  if (companionPath) {
    doc = VAVIR_CreateDoc(WindowsForm(*companionPath).c_str());
    root = VAVIR_GetRootElement(doc);
    const int info = VAVIR_AddChildElement(root, "info");
    VAVIR_SetDouble(info, "dblversion", 2.0);
    VAVIR_SetString(info, "modulename", "BexaReg");
    VAVIR_SetInt(info, "moduletype", 1);
    VAVIR_SetInt(info, "moduleversion", 1);
    VAVIR_SetInt(info, "modulerevision", 0);
  }
  std::map<std::string, int> folderElements;
  bool ok = db > 0;
  if (!ok) error = "cannot create " + dbPath.string();
  for (size_t f = 0; ok && f < fileCount; ++f) {
    const std::string file = files[f];
    Table table;
    if (!ReadTable(tablesDir + "/" + file, table, error)) {
      ok = false;
      break;
    }
    // The single-angle table is read once, when the double angles first need it.
    if (file == "double_angles.tsv" && !haveSingles) {
      Table singles;
      if (!ReadTable(tablesDir + "/angles.tsv", singles, error)) {
        ok = false;
        break;
      }
      singleAngles = MakeAngleRadii(singles);
      haveSingles = true;
    }
    for (size_t r = 0; ok && r < table.rows.size(); ++r) {
      const std::string& series = table.Text(r, "series");
      const std::string& name = table.Text(r, "name");
      // The other I series only: IPE, HEA, HEB and HEM come from the table
      // with more digits.
      if (file == "i_sections.tsv" && (series == "IPE" || series == "HEA" || series == "HEB" || series == "HEM"))
        continue;
      std::vector<double> dims;
      const int kind = ShapeOfRow(file, table, r, haveSingles ? &singleAngles : nullptr, dims);
      if (kind == 0 || BEXA_PRO_SetShape(section, kind, dims.data(), static_cast<int>(dims.size())) != 0) {
        error = file + ": " + name + " does not make a shape";
        ok = false;
        break;
      }
      // For example, series UPN and name X give the key \UPN\X.
      const std::string key = "\\" + series + "\\" + name;
      // Only the companion needs the values.
      if (BEXA_DB_AddProject(db, key.c_str(), section) != 0 || (doc && BEXA_PRO_Calculate(section) != 0)) {
        error = file + ": " + name + " cannot be stored";
        ok = false;
        break;
      }
      if (doc) {
        // operator[] inserts 0 for a new series, which here means that the folder element does not
        // exist yet. Later rows of the series reuse the element.
        int& folderElement = folderElements[series];
        if (!folderElement) folderElement = VAVIR_AddChildElement(root, ElementName(series).c_str());
        if (!AddCompanionProfile(folderElement, name, section)) {
          error = file + ": " + name + " has no values";
          ok = false;
        }
      }
    }
  }
  // The database is saved before the companion, so a failed companion save leaves the database
  // file already written.
  if (ok && BEXA_DB_Save(db, nullptr) != 0) {
    error = "cannot write " + dbPath.string();
    ok = false;
  }
  if (ok && doc && !VAVIR_SaveDocAs(doc, WindowsForm(*companionPath).c_str())) {
    error = "cannot write " + companionPath->string();
    ok = false;
  }
  if (doc) VAVIR_CloseDoc(doc);
  BEXA_PRO_Delete(section);
  BEXA_DB_Close(db);
  return ok;
}

}  // namespace

int Table::Column(const std::string& name) const {
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return static_cast<int>(i);
  return -1;
}

// An unknown column gives a reference to a shared empty string, which Number then reads as 0.
const std::string& Table::Text(size_t row, const std::string& column) const {
  static const std::string empty;
  const int c = Column(column);
  return c < 0 ? empty : rows[row][static_cast<size_t>(c)];
}

double Table::Number(size_t row, const std::string& column) const {
  return std::strtod(Text(row, column).c_str(), nullptr);
}

bool ReadTable(const std::string& path, Table& table, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  // Drops what the caller's table held before, since an empty header is what marks the first line
  // below.
  table = Table{};
  while (std::getline(in, line)) {
    // The stream is binary, so the carriage return of a CRLF line would otherwise stay in the last
    // cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells = SplitTabs(line);
    if (table.header.empty()) {
      table.header = std::move(cells);
    } else if (cells.size() != table.header.size()) {
      error = path + ": a row with " + std::to_string(cells.size()) + " cells";
      return false;
    } else {
      table.rows.push_back(std::move(cells));
    }
  }
  if (table.header.empty()) {
    error = path + " is empty";
    return false;
  }
  return true;
}

AngleRadii MakeAngleRadii(const Table& angles) {
  AngleRadii radii;
  for (size_t s = 0; s < angles.rows.size(); ++s) {
    const double h = angles.Number(s, "h_mm"), b = angles.Number(s, "b_mm"), th = angles.Number(s, "t_mm");
    // The table gives the distance k from the outer face to the end of the root, so the radius is
    // k minus the thickness, in cm: k 18 and t 8 give 1.0.
    const double r1 = (angles.Number(s, "k_mm") - th) / 10.0;
    radii.emplace(std::vector<double>{h, b, th}, r1);
    // Lets a double angle find its radius whichever leg is named first. emplace keeps an existing
    // entry, so equal legs add nothing here and the first of duplicate rows wins.
    radii.emplace(std::vector<double>{b, h, th}, r1);
  }
  return radii;
}

int ShapeOfRow(const std::string& file, const Table& t, size_t r, const AngleRadii* singleAngles,
               std::vector<double>& dims) {
  auto cm = [&](const char* column) { return t.Number(r, column) / 10.0; };
  // Every path that returns 0 leaves dims empty.
  dims.clear();
  if (file == "ipe_hea_heb_hem.tsv") {
    dims = {cm("h_mm"), cm("b_mm"), cm("b_mm"), cm("tw_mm"), cm("tf_mm"), cm("tf_mm"), cm("r_mm")};
    return BEXA_SHAPE_I;
  }
  if (file == "i_sections.tsv") {
    // This table has no r_mm; the root radius is k minus the flange thickness: 25 and 10 give 1.5
    // cm.
    dims = {cm("h_mm"), cm("b_mm"), cm("b_mm"), cm("tw_mm"), cm("tf_mm"), cm("tf_mm"), cm("k_mm") - cm("tf_mm")};
    return BEXA_SHAPE_I;
  }
  if (file == "channels.tsv") {
    dims = {cm("h_mm"), cm("b_mm"), cm("tw_mm"), cm("tf_mm"), cm("k_mm") - cm("tf_mm")};
    return BEXA_SHAPE_CHANNEL;
  }
  if (file == "angles.tsv") {
    dims = {cm("h_mm"), cm("b_mm"), cm("t_mm"), cm("k_mm") - cm("t_mm")};
    return BEXA_SHAPE_ANGLE;
  }
  if (file == "tees.tsv") {
    dims = {cm("h_mm"), cm("b_mm"), cm("tw_mm"), cm("tf_mm"), cm("k_mm") - cm("tf_mm")};
    return BEXA_SHAPE_TEE;
  }
  if (file == "chs.tsv" || file == "pipes.tsv") {
    dims = {cm("D_mm"), cm("t_mm")};
    return BEXA_SHAPE_CHS;
  }
  if (file == "rhs.tsv" || file == "shs.tsv") {
    // The inner corner radius that goes with ro = 1.5·t is t.
    dims = {cm("h_mm"), cm("b_mm"), cm("t_mm"), cm("ro_mm"), cm("t_mm")};
    return BEXA_SHAPE_RHS;
  }
  if (file == "boxes.tsv") {
    dims = {cm("h_mm"), cm("b_mm"), cm("t_mm")};
    return BEXA_SHAPE_BOX;
  }
  if (file == "double_channels.tsv") {
    dims = {cm("h_mm"), 0.5 * (cm("b_mm") - cm("gap_mm")), cm("tw_mm"), cm("tf_mm"), cm("k_mm") - cm("tf_mm"),
            cm("gap_mm")};
    return BEXA_SHAPE_DOUBLE_CHANNEL;
  }
  if (file == "double_angles.tsv" && singleAngles) {
    // Half of the overall width without the gap: b 210 and gap 10 give a leg of 100. It stays in
    // mm because the map keys are in mm, and the lookup compares doubles exactly.
    const double leg = 0.5 * (t.Number(r, "b_mm") - t.Number(r, "gap_mm"));
    auto it = singleAngles->find({t.Number(r, "h_mm"), leg, t.Number(r, "t_mm")});
    // Without a matching single angle there is no radius, and BuildDatabase reports that the row
    // does not make a shape.
    if (it == singleAngles->end()) return 0;
    dims = {cm("h_mm"), 0.5 * (cm("b_mm") - cm("gap_mm")), cm("t_mm"), it->second, cm("gap_mm")};
    return BEXA_SHAPE_DOUBLE_ANGLE;
  }
  return 0;
}

bool BuildStandardDatabase(const std::string& tablesDir, const std::string& outDir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overload does not throw when the folder cannot be made; the build goes on to
  // open its database there.
  fs::create_directories(fs::path(outDir), ec);
  const fs::path companion = fs::path(outDir) / "profil.v2.bxb";
  return BuildDatabase(tablesDir, kStandardTables, std::size(kStandardTables), fs::path(outDir) / "profil.bxw",
                       &companion, error);
}

bool BuildDoubleDatabase(const std::string& tablesDir, const std::string& outDir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(outDir) / "profiles", ec);
  // With no companion path the sections are stored without being calculated.
  return BuildDatabase(tablesDir, kDoubleTables, std::size(kDoubleTables), fs::path(outDir) / "profiles" / "doppel.bxw",
                       nullptr, error);
}

bool BuildProfileDatabases(const std::string& tablesDir, const std::string& outDir, std::string& error) {
  // The double sections are not tried after a failure, so error keeps the first message.
  return BuildStandardDatabase(tablesDir, outDir, error) && BuildDoubleDatabase(tablesDir, outDir, error);
}

}  // namespace bexa
