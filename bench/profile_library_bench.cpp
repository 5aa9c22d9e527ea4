// The section library: calculating sections against the least work their
// outlines need, and walking the standard database against a database of one
// group. One run; prints the ratios.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "BEXAEXT.h"
#include "BexaReg.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string g_root = KESU_DATA_DIR;

// The shape and dimensions of every standard profile.
struct Shape {
  int kind;
  std::vector<double> dims;
};

std::vector<Shape> StandardShapes(int db, std::vector<std::string>& keys) {
  std::vector<Shape> shapes;
  std::vector<std::string> folders;
  char name[36];
  for (int r = BEXA_DB_GetFirstFolderMember(db, "", name); r != -1; r = BEXA_DB_GetNextFolderMember(db, name))
    folders.push_back(name);
  const int s = BEXA_PRO_Create();
  for (const std::string& f : folders) {
    for (int r = BEXA_DB_GetFirstFolderMember(db, ("\\" + f).c_str(), name); r != -1;
         r = BEXA_DB_GetNextFolderMember(db, name)) {
      keys.push_back("\\" + f + "\\" + name);
    }
  }
  for (const std::string& k : keys) {
    BEXA_DB_GetProject(db, k.c_str(), s);
    Shape shape{0, std::vector<double>(8)};
    shape.kind = BEXA_PRO_GetShape(s, shape.dims.data());
    shape.dims.resize(static_cast<size_t>(k.empty() ? 0 : 8));
    shapes.push_back(shape);
  }
  BEXA_PRO_Delete(s);
  return shapes;
}

int DimCount(int kind) {
  const int counts[] = {0, 7, 5, 4, 5, 5, 2, 3, 5, 6};
  return kind > 0 && kind < 10 ? counts[kind] : 0;
}

// The outline's points with every arc expanded into 8 points.
std::vector<double> Expanded(int s) {
  int n = 0;
  BEXA_PRO_GetDrawingPoints(s, nullptr, &n);
  std::vector<BEXAdefDrawPt> p(static_cast<size_t>(n));
  BEXA_PRO_GetDrawingPoints(s, p.data(), &n);
  std::vector<double> xy;
  for (size_t i = 0; i < p.size(); ++i) {
    if ((p[i].code == 2 || p[i].code == -2) && i > 0 && i + 1 < p.size()) {
      const double r = std::hypot(p[i - 1].x - p[i].x, p[i - 1].y - p[i].y);
      const double a0 = std::atan2(p[i - 1].y - p[i].y, p[i - 1].x - p[i].x);
      const double a1 = std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x);
      for (int k = 1; k <= 8; ++k) {
        const double t = a0 + (a1 - a0) * k / 9;
        xy.push_back(p[i].x + r * std::cos(t));
        xy.push_back(p[i].y + r * std::sin(t));
      }
    } else {
      xy.push_back(p[i].x);
      xy.push_back(p[i].y);
    }
  }
  return xy;
}

void CalculationRatio(const std::vector<Shape>& shapes) {
  const int count = 10000;
  std::vector<int> sections;
  std::vector<std::vector<double>> points;
  for (int i = 0; i < count; ++i) {
    const Shape& shape = shapes[static_cast<size_t>(i) % shapes.size()];
    std::vector<double> dims(shape.dims.begin(), shape.dims.begin() + DimCount(shape.kind));
    const double scale = 1 + 0.25 * (i / static_cast<int>(shapes.size()));
    for (double& d : dims) d *= scale;
    const int s = BEXA_PRO_Create();
    BEXA_PRO_SetShape(s, shape.kind, dims.data(), static_cast<int>(dims.size()));
    sections.push_back(s);
    points.push_back(Expanded(s));
  }
  // Each side is the best of a few rounds: the first round of the
  // calculation also pays once for the memory the sections keep (it takes
  // twice as long as the others, also when the shapes are set again), and a
  // shared machine slows single rounds down at random; the least time is
  // the work itself.
  const int rounds = kesubench::Runs(5);
  double sum = 0, bound = 0, calc = 0;
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    for (const auto& xy : points) {
      double a = 0;
      for (size_t k = 0; k + 3 < xy.size(); k += 2) a += xy[k] * xy[k + 3] - xy[k + 2] * xy[k + 1];
      sum += a;
    }
    const double pass = Seconds(start);
    start = Clock::now();
    double v[24];
    for (int s : sections) {
      BEXA_PRO_Calculate(s);
      BEXAEXT_GetValues(s, v);
      sum += v[0];
    }
    const double calculated = Seconds(start);
    bound = round == 0 ? pass : std::min(bound, pass);
    calc = round == 0 ? calculated : std::min(calc, calculated);
  }
  std::printf("profile library: calculate + values of %d sections %.4f s; one area pass over their expanded points "
              "%.6f s; ratio %.1f (expected well under 50)  [%g]\n",
              count, calc, bound, calc / bound, sum);
  for (int s : sections) BEXA_PRO_Delete(s);
}

// Opens the database and walks every folder; the time per member.
double WalkPerMember(const std::string& path, int rounds) {
  int members = 0;
  char name[36];
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    const int db = BEXA_DB_Open(path.c_str(), 0);
    std::vector<std::string> queue{""};
    for (size_t q = 0; q < queue.size(); ++q) {
      for (int r = BEXA_DB_GetFirstFolderMember(db, queue[q].c_str(), name); r != -1;
           r = BEXA_DB_GetNextFolderMember(db, name)) {
        ++members;
        if (r == 1) queue.push_back(queue[q] + "\\" + name);
      }
    }
    BEXA_DB_Close(db);
  }
  return Seconds(start) / members;
}

void WalkRatio(const std::vector<std::string>& keys) {
  char folder[] = "/tmp/profilebenchXXXXXX";
  if (!::mkdtemp(folder)) return;
  const std::string one = std::string(folder) + "/one.bxw";
  const int standard = BEXA_DB_Open((g_root + "/profil.bxw").c_str(), 0);
  const int small = BEXA_DB_Open(one.c_str(), 3);
  const int s = BEXA_PRO_Create();
  for (const std::string& k : keys) {
    if (k.rfind("\\HEB\\", 0) != 0) continue;
    BEXA_DB_GetProject(standard, k.c_str(), s);
    BEXA_DB_AddProject(small, k.c_str(), s);
  }
  BEXA_DB_Save(small, nullptr);
  BEXA_DB_Close(small);
  BEXA_DB_Close(standard);
  BEXA_PRO_Delete(s);
  const double big = WalkPerMember(g_root + "/profil.bxw", kesubench::Runs(5));
  const double little = WalkPerMember(one, kesubench::Runs(100));
  std::printf("profile library: open and walk per member, standard database %.3g s, one group %.3g s; ratio %.2f "
              "(expected close to 1)\n",
              big, little, big / little);
  std::filesystem::remove_all(folder);
}

}  // namespace

int main() {
  if (const char* root = std::getenv("KESU_ROOT")) g_root = root;
  const int db = BEXA_DB_Open((g_root + "/profil.bxw").c_str(), 0);
  if (db < 0) {
    std::fprintf(stderr, "profile library: no standard database in %s\n", g_root.c_str());
    return 1;
  }
  std::vector<std::string> keys;
  const std::vector<Shape> shapes = StandardShapes(db, keys);
  BEXA_DB_Close(db);
  CalculationRatio(shapes);
  WalkRatio(keys);
  return 0;
}
