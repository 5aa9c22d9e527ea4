// The standard profile databases made from the steel-profile tables.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bexa {

// One table: its header and rows of cells.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  // The column of a header name, or -1.
  int Column(const std::string& name) const;
  // A cell as a number; `row` and the column must exist.
  double Number(size_t row, const std::string& column) const;
  const std::string& Text(size_t row, const std::string& column) const;
};

// Reads a tab-separated table; false with a message when it cannot be read
// or a row has another number of cells than the header.
bool ReadTable(const std::string& path, Table& table, std::string& error);

// Writes, from the tables in `tablesDir` (native paths), `outDir`/profil.bxw
// with its companion `outDir`/profil.v2.bxb and `outDir`/profiles/doppel.bxw.
// False with a message when a table is missing or a row does not make its
// shape.
bool BuildProfileDatabases(const std::string& tablesDir, const std::string& outDir, std::string& error);
// Each of the two alone: profil.bxw with its companion; profiles/doppel.bxw.
bool BuildStandardDatabase(const std::string& tablesDir, const std::string& outDir, std::string& error);
bool BuildDoubleDatabase(const std::string& tablesDir, const std::string& outDir, std::string& error);

// The root radius (cm) of each single angle by its legs and thickness (mm),
// both ways round: what the double angles take.
using AngleRadii = std::map<std::vector<double>, double>;
AngleRadii MakeAngleRadii(const Table& angles);

// The shape kind and dimensions (cm) of a table row, as the standard
// database stores it; kind 0 when the row does not make a shape. `file` is
// the table's file name; double angles need the single angles' radii.
int ShapeOfRow(const std::string& file, const Table& table, size_t row, const AngleRadii* singleAngles,
               std::vector<double>& dims);

}  // namespace bexa
