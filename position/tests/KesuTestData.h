// Wall positions for the tests and for the example files: a document that
// closes itself, fingerprints of elements, and complete, realistic walls of
// the three variants.
#pragma once

#include <string>

#include "CalcDLL.h"
#include "KesuData.h"
#include "VAVIR.h"

namespace kesutest {

// A document that closes itself.
class Doc {
 public:
  explicit Doc(const char* fileName = "") : doc_(VAVIR_CreateDoc(fileName)) {}
  explicit Doc(int handle) : doc_(handle) {}
  ~Doc() {
    if (doc_ != 0) VAVIR_CloseDoc(doc_);
  }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  int Handle() const { return doc_; }
  int Root() const { return VAVIR_GetRootElement(doc_); }
  // The element at a backslash path below the root ("input\steu"), or 0.
  int At(const std::string& path) const {
    int element = Root();
    size_t start = 0;
    while (element != 0 && start <= path.size() && !path.empty()) {
      const size_t end = path.find('\\', start);
      const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      element = VAVIR_FindFirstChild(element, name.c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return element;
  }
  // Adds (or finds) the element at a path below the root.
  int Make(const std::string& path) const {
    int element = Root();
    size_t start = 0;
    while (start <= path.size()) {
      const size_t end = path.find('\\', start);
      const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      int child = VAVIR_FindFirstChild(element, name.c_str());
      if (child == 0) child = VAVIR_AddChildElement(element, name.c_str());
      element = child;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return element;
  }

 private:
  int doc_;
};

inline CFingerPrint FingerPrint(int element) {
  CFingerPrint print;
  VAVIR_GetFingerPrint(element, print.m_Data);
  return print;
}

// A 3 m cantilever wall ("G1") or gravity wall ("G2") on its foundation,
// with two soil layers behind it, groundwater and a surcharge.
void MakeCantileverWall(CKesuData& data, const char* variant);
// A 3 m gabion wall ("G3") of three courses on two soil layers, with
// groundwater and a surcharge.
void MakeGabionWall(CKesuData& data);
// The example of a variant ("G1", "G2", "G3").
void MakeExample(CKesuData& data, const std::string& variant);

// The checked-in example of a variant: "<source>/data/examples/KESU_<variant>.csx".
std::string ExamplePath(const std::string& variant);

}  // namespace kesutest
