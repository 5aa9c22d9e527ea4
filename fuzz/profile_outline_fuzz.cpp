// Outline points with arbitrary codes: the arc expansion, the chord outline
// and the segment walk stay within the points they are given.
#include <cstdint>
#include <cstring>
#include <vector>

#include "StdProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int arcPoints = data[0] % 8;
  std::vector<double> x, y;
  std::vector<int> codes;
  for (size_t at = 1; at + 17 <= size && x.size() < 256; at += 17) {
    double px, py;
    std::memcpy(&px, data + at, 8);
    std::memcpy(&py, data + at + 8, 8);
    x.push_back(px);
    y.push_back(py);
    codes.push_back(static_cast<int8_t>(data[at + 16]) % 4);
  }
  CArray<double> ox, oy;
  ExpandArcs(x.data(), y.data(), codes.data(), static_cast<int>(codes.size()), arcPoints, ox, oy);
  if (ox.GetSize() != oy.GetSize()) __builtin_trap();
  CStdProfile::CProfileData profile("p", "\\f", -1);
  for (size_t i = 0; i < x.size(); ++i) {
    profile.x.Add(x[i]);
    profile.y.Add(y[i]);
    profile.codes.Add(codes[i]);
  }
  double a, b, c, d, e, f;
  profile.Rewind();
  int steps = 0;
  while (profile.NextSegment(a, b, c, d, e, f))
    if (++steps > 1000) __builtin_trap();
  return 0;
}
