// What strings and collections share: the POSITION cursor of lists and maps,
// and the byte hash that makes a CString key and the same text given as
// const char* land in the same hash bucket.
#pragma once

#include <cstddef>

#include "wintypes.h"

// A cursor into a CList or a CMap. It is opaque to callers; NULL means "before
// the first" or "past the last" element.
struct __POSITION {};
typedef __POSITION* POSITION;

// FNV-1a over the bytes of a text.
inline UINT KesuHashBytes(const char* p, size_t n) {
  UINT h = 2166136261u;
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 16777619u;
  }
  return h;
}
