// A buffer of byte blocks that carries RTF text between the editor control,
// the editor document and the RTF code. In its normal state it holds one
// block with the whole text followed by a terminating zero byte, which
// readers of the first block take as a zero-terminated string. Every block
// is allocated one byte longer than its size and that byte is zero, so a
// block read as a string never runs past its end, whatever its bytes.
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
  // Replaces all blocks by one block holding their bytes in order.
  void Join();
  // Block i from its read position on; the read position moves by n, at
  // most to the block's end (null for a block that does not exist).
  char* Advance(int i, int n);
  void ResetReadPos(int i);
  // The bytes from block i's read position to its end.
  int Remaining(int i) const;

 private:
  CArray<char*, char*> blocks;   // allocated with malloc, owned
  CArray<int, int> sizes;        // byte size of each block
  CArray<int, int> readPositions;
};
