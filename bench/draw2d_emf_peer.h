// The primitives the metafile peer writes, in logical units (1/16 pixel),
// as plain data shared by two translation units with different Windows
// types.
#pragma once

#include <cstddef>
#include <cstdint>

struct PeerPrimitive {
  enum Kind { Line, Polygon, Rectangle, Ellipse, Text } kind = Line;
  uint32_t colour = 0;
  int lineKind = 0;
  int fillKind = 3;
  int count = 0;  // points used of x, y
  int x[8] = {}, y[8] = {};
  int height = 0;  // text
  const char* text = "";
};

bool PeerWriteEmf(const char* path, const PeerPrimitive* primitives, size_t count, int width, int height);
