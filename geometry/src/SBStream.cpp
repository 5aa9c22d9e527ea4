#include "SBStream.h"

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
