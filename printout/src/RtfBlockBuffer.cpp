#include "RtfBlockBuffer.h"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

CRtfBlockBuffer::~CRtfBlockBuffer() { Clear(); }

CRtfBlockBuffer::CRtfBlockBuffer(const CRtfBlockBuffer& other) { CopyFrom(other); }

CRtfBlockBuffer& CRtfBlockBuffer::operator=(const CRtfBlockBuffer& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void CRtfBlockBuffer::Clear() {
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) std::free(blocks[i]);
  blocks.RemoveAll();
  sizes.RemoveAll();
  readPositions.RemoveAll();
}

char* CRtfBlockBuffer::AppendNew(int size) {
  if (size < 0) size = 0;
  // A block of size 0 still gets one byte, so that its pointer is a valid
  // (empty) string.
  char* block = static_cast<char*>(std::calloc(static_cast<size_t>(size) + 1, 1));
  blocks.Add(block);
  sizes.Add(size);
  readPositions.Add(0);
  return block;
}

void CRtfBlockBuffer::AppendCopy(const char* data, int size) {
  char* block = AppendNew(size);
  if (size > 0 && data != nullptr) std::memcpy(block, data, static_cast<size_t>(size));
}

void CRtfBlockBuffer::CopyFrom(const CRtfBlockBuffer& other) {
  if (this == &other) return;
  Clear();
  for (int i = 0; i < other.GetCount(); ++i) AppendCopy(other.GetBlock(i), other.GetBlockSize(i));
}

void CRtfBlockBuffer::Join() {
  if (GetCount() == 1) return;
  size_t total = 0;
  for (int i = 0; i < GetCount(); ++i) total += static_cast<size_t>(std::max(0, sizes[i]));
  std::string joined;
  joined.reserve(total);
  for (int i = 0; i < GetCount(); ++i) joined.append(blocks[i], static_cast<size_t>(std::max(0, sizes[i])));
  Clear();
  AppendCopy(joined.data(), static_cast<int>(joined.size()));
}

char* CRtfBlockBuffer::Advance(int i, int n) {
  if (i < 0 || i >= GetCount()) return nullptr;
  char* at = blocks[i] + readPositions[i];
  readPositions[i] += std::clamp(n, 0, Remaining(i));
  return at;
}

void CRtfBlockBuffer::ResetReadPos(int i) {
  if (i >= 0 && i < GetCount()) readPositions[i] = 0;
}

int CRtfBlockBuffer::Remaining(int i) const {
  if (i < 0 || i >= GetCount()) return 0;
  return std::max(0, sizes[i] - readPositions[i]);
}
