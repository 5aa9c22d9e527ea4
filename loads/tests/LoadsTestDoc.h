// A document of the document library for one test, and the fingerprint of
// an element.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "VAVIR.h"

namespace loadstest {

class Doc {
 public:
  Doc() : doc_(VAVIR_CreateDoc("")) {}
  ~Doc() { VAVIR_CloseDoc(doc_); }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  int Root() const { return VAVIR_GetRootElement(doc_); }
  // The root's "lastUeberlagerung".
  int Element() const { return VAVIR_FindFirstChild(Root(), "lastUeberlagerung"); }

 private:
  int doc_;
};

using Print = std::array<unsigned char, 16>;

inline Print FingerPrint(int element) {
  Print print{};
  EXPECT_TRUE(VAVIR_GetFingerPrint(element, print.data()));
  return print;
}

}  // namespace loadstest
