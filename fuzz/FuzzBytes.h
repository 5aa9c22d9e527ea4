// Reading a fuzz input as a stream of choices: bytes, and ints that favour
// the values where code breaks (small, around limits, the extremes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace kesufuzz {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Int() {
    switch (Byte() % 6) {
      case 0: return Byte() % 20 - 3;
      case 1: return Byte() % 300;
      case 2: return std::numeric_limits<int>::max();
      case 3: return std::numeric_limits<int>::min();
      case 4: return 100000 + Byte() % 3 - 1;
      default: {
        int v = 0;
        for (int i = 0; i < 4; ++i) v = static_cast<int>(static_cast<unsigned>(v) << 8 | Byte());
        return v;
      }
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace kesufuzz
