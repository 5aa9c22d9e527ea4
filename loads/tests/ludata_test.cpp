#include "LUData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "VAVIR.h"

namespace {

class Doc {
 public:
  Doc() : doc_(VAVIR_CreateDoc("")) {}
  ~Doc() { Close(); }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  int Root() const { return VAVIR_GetRootElement(doc_); }
  void Close() {
    if (doc_ != 0) VAVIR_CloseDoc(doc_);
    doc_ = 0;
  }

 private:
  int doc_;
};

using Print = std::array<unsigned char, 16>;

Print FingerPrint(int element) {
  Print print{};
  EXPECT_TRUE(VAVIR_GetFingerPrint(element, print.data()));
  return print;
}

int Count(int parent, const char* name) {
  int count = 0;
  for (int child = VAVIR_FindFirstChild(parent, name); child != 0; child = VAVIR_FindNextChild(child, name)) ++count;
  return count;
}

// Two transfers as a position stores them: attributes of every type, an
// action map with binary data and a transferred load.
int AddTransfers(int input) {
  const int element = VAVIR_AddChildElement(input, "lastUebernahme");
  const int lu = VAVIR_AddChildElement(element, "lu");
  VAVIR_SetInt(lu, "version", 1);
  VAVIR_SetString(lu, "position", "Decke über EG");
  VAVIR_SetString(lu, "auflager", "Auflager A");
  VAVIR_SetString(lu, "progModul", "dlt1");
  VAVIR_SetString(lu, "xa", "l/2");
  VAVIR_SetDouble(lu, "e", 1.25);
  VAVIR_SetDouble(lu, "Faktor", -2.0);
  VAVIR_SetInt(lu, "aktiv", 1);
  const int map = VAVIR_AddChildElement(lu, "EinwSrc2DestMax");
  const std::int32_t entries[3] = {-1, 2, 1};
  VAVIR_SetInt(map, "dataLength", 3);
  VAVIR_SetBinData(map, "data", sizeof entries, entries, 1);
  const int load = VAVIR_AddChildElement(lu, "load");
  VAVIR_SetInt(load, "ltype", 10);
  VAVIR_SetDouble(load, "val2", 35.5);
  const int inactive = VAVIR_AddChildElement(element, "lu");
  VAVIR_SetString(inactive, "position", "Pos 7");
  VAVIR_SetInt(inactive, "aktiv", 0);
  return element;
}

TEST(LUDataTest, TransfersReadGoBackUnchangedWhereverTheyAreWritten) {
  Doc source;
  const Print stored = FingerPrint(AddTransfers(source.Root()));
  CLUData transfers;
  transfers.ReadXml(source.Root());
  source.Close();  // what was read does not depend on the document

  Doc fresh;
  transfers.WriteXml(fresh.Root());
  ASSERT_EQ(1, Count(fresh.Root(), "lastUebernahme"));
  EXPECT_EQ(stored, FingerPrint(VAVIR_FindFirstChild(fresh.Root(), "lastUebernahme")));

  // Written again over the document's own elements, it replaces them all.
  Doc crowded;
  VAVIR_AddChildElement(crowded.Root(), "lastUebernahme");
  VAVIR_AddChildElement(VAVIR_AddChildElement(crowded.Root(), "lastUebernahme"), "lu");
  transfers.WriteXml(crowded.Root());
  transfers.WriteXml(crowded.Root());
  ASSERT_EQ(1, Count(crowded.Root(), "lastUebernahme"));
  EXPECT_EQ(stored, FingerPrint(VAVIR_FindFirstChild(crowded.Root(), "lastUebernahme")));
}

TEST(LUDataTest, APositionReadWithoutTransfersWritesAnEmptyElement) {
  Doc withTransfers;
  AddTransfers(withTransfers.Root());
  Doc without;
  struct Case {
    const char* name;
    void (*read)(CLUData& transfers, int withTransfers, int without);
  } cases[] = {
      {"never read", [](CLUData&, int, int) {}},
      // A read of a position without transfers forgets those read before.
      {"read without after with",
       [](CLUData& transfers, int with, int none) {
         transfers.ReadXml(with);
         transfers.ReadXml(none);
       }},
      // Nothing to read from changes nothing.
      {"no element to read", [](CLUData& transfers, int, int) { transfers.ReadXml(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLUData transfers;
    c.read(transfers, withTransfers.Root(), without.Root());
    Doc target;
    AddTransfers(target.Root());
    transfers.WriteXml(target.Root());
    ASSERT_EQ(1, Count(target.Root(), "lastUebernahme"));
    EXPECT_EQ(0, VAVIR_GetFirstChild(VAVIR_FindFirstChild(target.Root(), "lastUebernahme")));
  }
}

TEST(LUDataTest, TheElementIsKeptWholeWithWhatLiesBesideTheTransfers) {
  Doc source;
  const int element = VAVIR_AddChildElement(source.Root(), "lastUebernahme");
  VAVIR_SetInt(element, "version", 3);
  VAVIR_SetString(VAVIR_AddChildElement(element, "notiz"), "text", "aus Pos 4");
  CLUData transfers;
  transfers.ReadXml(source.Root());
  Doc fresh;
  transfers.WriteXml(fresh.Root());
  const int written = VAVIR_FindFirstChild(fresh.Root(), "lastUebernahme");
  ASSERT_NE(0, written);
  EXPECT_EQ(FingerPrint(element), FingerPrint(written));
}

}  // namespace
