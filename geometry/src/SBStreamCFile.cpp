/*
 * Gives CFile the same transfer functions and 1 or 0 answers as the stdio versions. Each file
 * operation runs as a lambda inside Guarded, which turns exceptions into 0; the null test comes
 * before it.
 */
#include <afxfile.h>

#include "SBStream.h"

#include <cstdint>

namespace {

// A CFile reports its errors as exceptions; the geometry objects answer 0.
template <class Action>
int Guarded(Action action) {
  try {
    return action() ? 1 : 0;
  } catch (CException* e) {
    // MFC exceptions are released with Delete, which knows whether the object has to be freed.
    e->Delete();
    return 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

int SBReadFields(CFile* file, double* fields, int count) {
  if (file == nullptr) return 0;
  return Guarded([&] {
    for (int i = 0; i < count; ++i) {
      // CFile::Read reports the end of the file by a short count and not by an exception, so the
      // count has to be compared.
      if (file->Read(&fields[i], 8) != 8) return false;
    }
    return true;
  });
}

int SBWriteFields(CFile* file, const double* fields, int count) {
  if (file == nullptr) return 0;
  return Guarded([&] {
    // Write returns nothing and reports failure only by throwing, so getting past the loop means
    // success.
    for (int i = 0; i < count; ++i) file->Write(&fields[i], 8);
    return true;
  });
}

int SBReadBlock(CFile* file, double* fields, int count) {
  if (file == nullptr) return 0;
  const UINT bytes = static_cast<UINT>(count) * 8u;
  return Guarded([&] { return file->Read(fields, bytes) == bytes; });
}

int SBWriteBlock(CFile* file, const double* fields, int count) {
  if (file == nullptr) return 0;
  const UINT bytes = static_cast<UINT>(count) * 8u;
  return Guarded([&] {
    file->Write(fields, bytes);
    return true;
  });
}

int SBReadInt32(CFile* file, int& value) {
  if (file == nullptr) return 0;
  std::int32_t v = 0;
  if (!Guarded([&] { return file->Read(&v, 4) == 4; })) return 0;
  value = v;
  return 1;
}

int SBWriteInt32(CFile* file, int value) {
  if (file == nullptr) return 0;
  const std::int32_t v = value;
  return Guarded([&] {
    file->Write(&v, 4);
    return true;
  });
}

long long SBRemainingBytes(CFile* file) {
  if (file == nullptr) return -1;
  // Stays -1 when the position or length query throws, because the lambda then never reaches the
  // assignment.
  long long remaining = -1;
  Guarded([&] {
    const ULONGLONG here = file->GetPosition();
    const ULONGLONG length = file->GetLength();
    remaining = length > here ? static_cast<long long>(length - here) : 0;
    return true;
  });
  return remaining;
}
