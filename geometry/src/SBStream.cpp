/*
 * Moves doubles and counts through a stdio stream and reports success as 1 or 0. A failed
 * field-by-field read may already have filled the earlier fields, so callers that must keep their
 * old state read into temporaries.
 */
#include "SBStream.h"

#include <cstdint>

int SBReadFields(FILE* file, double* fields, int count) {
  if (file == nullptr) return 0;
  for (int i = 0; i < count; ++i) {
    if (std::fread(&fields[i], 8, 1, file) != 1) return 0;
  }
  return 1;
}

int SBWriteFields(FILE* file, const double* fields, int count) {
  if (file == nullptr) return 0;
  for (int i = 0; i < count; ++i) {
    if (std::fwrite(&fields[i], 8, 1, file) != 1) return 0;
  }
  return 1;
}

int SBReadBlock(FILE* file, double* fields, int count) {
  if (file == nullptr) return 0;
  return std::fread(fields, 8, static_cast<size_t>(count), file) == static_cast<size_t>(count) ? 1 : 0;
}

int SBWriteBlock(FILE* file, const double* fields, int count) {
  if (file == nullptr) return 0;
  return std::fwrite(fields, 8, static_cast<size_t>(count), file) == static_cast<size_t>(count) ? 1 : 0;
}

// value is assigned only after all four bytes have arrived.
int SBReadInt32(FILE* file, int& value) {
  if (file == nullptr) return 0;
  std::int32_t v = 0;
  if (std::fread(&v, 4, 1, file) != 1) return 0;
  value = v;
  return 1;
}

int SBWriteInt32(FILE* file, int value) {
  if (file == nullptr) return 0;
  const std::int32_t v = value;
  return std::fwrite(&v, 4, 1, file) == 1 ? 1 : 0;
}

long long SBRemainingBytes(FILE* file) {
  if (file == nullptr) return -1;
  const long here = std::ftell(file);
  if (here < 0) return -1;
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  // The position is put back before end is judged, so a failed ftell does not leave the stream at
  // its end.
  if (std::fseek(file, here, SEEK_SET) != 0 || end < 0) return -1;
  // A position past the end counts as nothing remaining.
  return end > here ? static_cast<long long>(end - here) : 0;
}
