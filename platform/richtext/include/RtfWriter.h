// Writes a story as RTF in the one shape the RTF code of the printout
// documents parses at byte offsets:
// - a paragraph mark is always "\par" followed at once by CR LF;
// - character formats are flat deltas, never groups in the body, the mark's
//   own format before its "\par", "\cell" or "\row";
// - fonts in order of first use, "\deff0", colours unique in order of first
//   use ("\cf0" is the automatic colour);
// - bytes of code page 1252 as lower-case "\'xx", other characters "\uN?";
// - one blank after a control word before literal text;
// - every table row whole: "\trowd", its properties and "\cellx" edges,
//   "\pard\intbl", the cells, "\row" and CR LF;
// - the stream ends "}" CR LF.
// Reading what was written and writing it again gives the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "RichText.h"

namespace richtext {

// The RTF of the story. Without `finalMark` the last paragraph is written
// without its mark (a selection that ends inside a paragraph).
std::string WriteRtf(const Story& story, bool finalMark = true);

// Text for RTF: "\", "{" and "}" escaped, characters of code page 1252 above
// 0x7F as "\'xx", all others above 0x7F as "\uN?" (the streams say "\uc1").
// Invalid UTF-8 bytes become U+FFFD.
std::string RtfEscape(std::string_view utf8);
// Only the characters above 0x7F, for texts that carry their own control
// words.
std::string RtfEscapeNonAscii(std::string_view utf8);

}  // namespace richtext
