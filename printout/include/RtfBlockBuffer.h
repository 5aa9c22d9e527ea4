// A buffer of byte blocks that carries RTF text between the editor control,
// the editor document and the RTF code. In its normal state it holds one
// block with the whole text followed by a terminating zero byte, which
// readers of the first block take as a zero-terminated string.
#pragma once

#include "afxtempl.h"

class CRtfBlockBuffer {
 public:
  CRtfBlockBuffer() = default;
  ~CRtfBlockBuffer();
  CRtfBlockBuffer(const CRtfBlockBuffer& other);
  CRtfBlockBuffer& operator=(const CRtfBlockBuffer& other);

  // The number of blocks.
  int GetCount() const { return static_cast<int>(blocks.GetSize()); }
  // Block i and its size in bytes.
  const char* GetBlock(int i) const { return blocks[i]; }
  int GetBlockSize(int i) const { return sizes[i]; }
  // Frees every block.
  void Clear();
  // Appends an uninitialised block of `size` bytes and returns it.
  char* AppendNew(int size);
  // Appends a copy of `size` bytes.
  void AppendCopy(const char* data, int size);
  // Clears, then copies every block of `other`.
  void CopyFrom(const CRtfBlockBuffer& other);

 private:
  CArray<char*, char*> blocks;   // allocated with malloc, owned
  CArray<int, int> sizes;        // byte size of each block
  CArray<int, int> readPositions;
};
