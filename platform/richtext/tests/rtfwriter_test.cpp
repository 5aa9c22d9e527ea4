/*
 * Checks WriteRtf against the golden strings, and the two escape functions on the same UTF-8
 * input.
 */
#include <gtest/gtest.h>

#include "Goldens.h"
#include "RtfWriter.h"

using namespace richtext;

using namespace goldens;

TEST(RtfWriter, WritesTheGoldenShapes) {
  for (const Golden& c : Goldens()) EXPECT_EQ(WriteRtf(c.story), c.rtf) << c.name;
}

TEST(RtfWriter, EscapesTextForRtf) {
  struct Case {
    const char* in;
    const char* full;
    const char* nonAscii;
  };
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"a\\b{c}", "a\\\\b\\{c\\}", "a\\b{c}"},
      {"\xC3\xA4\xC3\x9F \xC2\xB2", "\\'e4\\'df \\'b2", "\\'e4\\'df \\'b2"},
      {"\xE2\x82\xAC\xE2\x80\x93", "\\'80\\'96", "\\'80\\'96"},        // euro sign, en dash
      {"\xCE\xB1\xF0\x9F\x98\x80", "\\u945?\\u-10179?\\u-8704?", "\\u945?\\u-10179?\\u-8704?"},
      {"bad \xFF end", "bad \\u-3? end", "bad \\u-3? end"},             // invalid byte: U+FFFD
      {"\\f1 \xC3\x98", "\\\\f1 \\'d8", "\\f1 \\'d8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RtfEscape(c.in), c.full) << c.in;
    EXPECT_EQ(RtfEscapeNonAscii(c.in), c.nonAscii) << c.in;
  }
}
