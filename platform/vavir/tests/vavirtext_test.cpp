// The text rules of the document library: numbers, base64 and names.
#include "vavirtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vavir;

TEST(VavirText, DoublesFormatShortestAndReadBackExactly) {
  const double values[] = {0.0, -0.0, 0.1, 1.0 / 3.0, 12.0, -2.5e-300, 4.9e-324, 1.7976931348623157e308,
                           123456789.125, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    std::string text = FormatDouble(v);
    double back = ParseDouble(text.c_str());
    EXPECT_EQ(0, std::memcmp(&v, &back, sizeof v)) << text;
  }
  EXPECT_EQ("0.1", FormatDouble(0.1));
  EXPECT_EQ("12", FormatDouble(12.0));
  EXPECT_TRUE(std::isnan(ParseDouble(FormatDouble(std::nan("")).c_str())));
}

TEST(VavirText, NumbersAreReadFromTheStartOfTheText) {
  struct Case {
    const char* text;
    int asInt;
    double asDouble;
    bool isNumber;
  };
  const Case cases[] = {
      {"12.00", 12, 12.0, true},  {"  7abc", 7, 7.0, true},   {"-2.7", -2, -2.7, true},
      {"+5", 5, 5.0, true},       {"1e3", 1000, 1000.0, true}, {"", 0, 0.0, false},
      {"abc", 0, 0.0, false},     {".5", 0, 0.5, true},        {"99999999999", 2147483647, 99999999999.0, true},
      {"-99999999999", -2147483647 - 1, -99999999999.0, true},   {"1,5", 1, 1.0, true},
  };
  for (const Case& c : cases) {
    bool okInt, okDouble;
    EXPECT_EQ(c.asInt, ParseInt(c.text, &okInt)) << c.text;
    EXPECT_EQ(c.asDouble, ParseDouble(c.text, &okDouble)) << c.text;
    EXPECT_EQ(c.isNumber, okInt) << c.text;
    EXPECT_EQ(c.isNumber, okDouble) << c.text;
  }
  EXPECT_EQ(0, ParseInt(nullptr));
}

TEST(VavirText, CanonicalNumbersIgnoreSpelling) {
  EXPECT_EQ(CanonicalInt("007"), CanonicalInt("7"));
  EXPECT_EQ(CanonicalDouble("12.00"), CanonicalDouble("12"));
  EXPECT_EQ("abc", CanonicalDouble("abc"));
  EXPECT_EQ("7x", CanonicalInt("7x"));
}

TEST(VavirText, Base64RoundTripsEveryLength) {
  std::vector<unsigned char> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
  for (size_t len = 0; len <= all.size(); ++len) {
    std::string text = Base64Encode(all.data(), len);
    size_t decodedLength = 99;
    ASSERT_TRUE(Base64DecodedLength(text, &decodedLength));
    EXPECT_EQ(len, decodedLength);
    std::vector<unsigned char> back;
    ASSERT_TRUE(Base64Decode(text, &back));
    EXPECT_EQ(std::vector<unsigned char>(all.begin(), all.begin() + static_cast<long>(len)), back);
  }
  EXPECT_EQ("TWFu", Base64Encode("Man", 3));
  EXPECT_EQ("TWE=", Base64Encode("Ma", 2));
}

TEST(VavirText, Base64RejectsDamagedText) {
  std::vector<unsigned char> out;
  size_t length;
  for (const char* bad : {"TWF", "T===", "TW=u", "TWE*", "TWE=TWE=", "A"}) {
    EXPECT_FALSE(Base64Decode(bad, &out)) << bad;
    EXPECT_FALSE(Base64DecodedLength(bad, &length)) << bad;
  }
  ASSERT_TRUE(Base64Decode(" TW\nE= ", &out));  // blanks are skipped
  EXPECT_EQ(2u, out.size());
}

TEST(VavirText, NamesRoundTripThroughTheirStoredForm) {
  const char* names[] = {"steu", "Bewehrung", "Größe", "1abc", "a b", "x:y", "Lager\\A", "_x0041_",
                         "_y41_",  "_t",        "-",     ".",    ("a\xff" "b"), "\xe2\x82\xac", "ok_x12"};
  for (const char* name : names) {
    std::string enc, dec;
    const char* stored = EncodeName(name, true, enc);
    ASSERT_NE(nullptr, stored) << name;
    // The stored form only holds characters of XML names.
    EXPECT_EQ(MakeValidName(stored), stored) << name;
    EXPECT_STREQ(name, DecodeName(stored, dec)) << name;
  }
  std::string buf;
  EXPECT_EQ(nullptr, EncodeName("", false, buf));
  EXPECT_EQ(nullptr, EncodeName(nullptr, false, buf));
  const char* plain = "input";
  EXPECT_EQ(plain, EncodeName(plain, false, buf));  // no copy for plain names
  EXPECT_STRNE("_t", EncodeName("_t", true, buf));
  EXPECT_STREQ("_t", EncodeName("_t", false, buf));  // reserved only among attributes
}

TEST(VavirText, MakeValidNameKeepsBackslashesAndFixesEachPart) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Schnitt 1", "Schnitt_1"}, {"1. Feld", "_1._Feld"}, {"Lager\\A/B", "Lager\\A_B"},
      {"", "_"},                  {"äöü", "äöü"},          {"a:b", "a_b"},
      {"x\\2", "x\\_2"},          {"\xff", "_"},           {"m²", "m_"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, MakeValidName(c.in)) << c.in;
}
