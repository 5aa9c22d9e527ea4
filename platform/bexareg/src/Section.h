// A section's content (what a database stores) and its calculated values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "Outline.h"

namespace bexa {

// What a section is: a shape with its dimensions and offset, or wall lines.
// Groups and parameters belong to the wall lines (for a shape to its model
// lines) and are kept parallel to them.
struct SectionData {
  int shape = 0;  // 0: wall lines; else BEXA_SHAPE_*
  std::vector<double> dims;
  double dy = 0, dz = 0;
  std::vector<WLineRecord> walls;  // wall-line sections only
  std::vector<std::string> groups;
  std::vector<int> params;
};

// The number of dimensions a shape takes; 0 for an unknown kind.
int ShapeDimCount(int kind);
// Whether the values make the shape (finite, positive, plates that fit).
bool ShapeValid(int kind, const std::vector<double>& dims);
// Whether a wall line is usable: finite, of non-zero length, positive
// thicknesses.
bool WallValid(const WLineRecord& line);

// One connected part: its contours (already shifted), its model walls and
// its torsion values.
struct Part {
  std::vector<Contour> contours;
  std::vector<WLineRecord> walls;
  double Ito = 0, Itg = 0;
};

// The geometry of a section with the values its kind fixes.
struct Geometry {
  int ptyp = 7;
  std::vector<Part> parts;
  double hs = 0, ts = 0, bo = 0, to = 0, bu = 0, tu = 0;
  double Avz = 0, Avy = 0;
  bool shearCentreSet = false;
  double ym = 0, zm = 0;
};

// The geometry of the content (dims validated by the caller for shapes).
Geometry BuildGeometry(const SectionData& data);
// The model lines of a shape (shifted), or the wall lines.
std::vector<WLineRecord> WallLinesOf(const SectionData& data);

struct Results {
  GqsRecord gqs{};
  SqsRecord sqs{};
  std::vector<TqsRecord> tqs;
  std::vector<std::vector<TqeRecord>> tqe;
  double values[24] = {};
};

// Calculates; nullopt for an empty section (no area).
std::optional<Results> Calculate(const SectionData& data);
// The outline points.
std::vector<BEXAdefDrawPt> DrawingPoints(const SectionData& data);

}  // namespace bexa
