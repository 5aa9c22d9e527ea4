// Text forms used inside the document library: numbers, base64 and the
// escaping of element and attribute names. Kept apart from the tree code so
// that the rules can be tested on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vavir {

// Numbers are stored as their shortest text that reads back to the same
// value, so a double survives a save and an open bit for bit.
std::string FormatInt(long long value);
std::string FormatDouble(double value);

// Reading follows the C library's leading-number rule: leading blanks are
// skipped and the longest number at the start counts ("12.00" is 12.0,
// "7abc" is 7). `ok` tells whether the text began with a number at all.
double ParseDouble(const char* text, bool* ok = nullptr);
// An integer; a text in decimal-fraction or exponent form ("12.75", "1e3")
// is read as a double and cut toward zero. Out-of-range values are clamped.
int ParseInt(const char* text, bool* ok = nullptr);

// Whether the whole text (blanks around it aside) is a number as the
// library writes it: an int in decimal digits within the int's range, a
// double in C-locale form ("2.5", "1e-3", "inf", "nan"). "3,5" is neither:
// read, it would be 3.
bool IsWholeInt(const char* text);
bool IsWholeDouble(const char* text);

// Canonical text of a stored number, used by the fingerprint: the parsed
// value's own format when the whole text is a number, else the text itself.
std::string CanonicalInt(const char* text);
std::string CanonicalDouble(const char* text);

// Standard base64 with padding. Decoding skips ASCII blanks and fails on any
// other character outside the alphabet or on a bad length.
std::string Base64Encode(const void* data, size_t length);
bool Base64DecodedLength(std::string_view text, size_t* length);
bool Base64Decode(std::string_view text, std::vector<unsigned char>* out);

// Names. Callers may name elements and attributes with any non-empty UTF-8
// text; in the file a name must be an XML name, so characters that an XML
// name cannot hold at their place are written as "_xHHHH_" (their Unicode
// code point in hex, 4 to 6 digits) and bytes that are not UTF-8 as "_yHH_".
// A "_" that would start such a sequence is itself written as "_x005F_",
// which makes the mapping reversible. The colon is always escaped (it has a
// meaning of its own in XML). The attribute name "_t" is reserved for the
// library (the types of an element's attributes); a caller's "_t" is stored
// as "_x005F_t".
//
// Returns the stored form: `name` itself when it needs no escaping, else
// `buffer`'s text; nullptr for a null or empty name.
const char* EncodeName(const char* name, bool attribute, std::string& buffer);
// The caller's form of a stored name: `stored` itself when it holds no
// escape, else `buffer`'s text.
const char* DecodeName(const char* stored, std::string& buffer);

// A name made from any text that is a valid element name as it stands:
// characters that cannot stand in a name become "_", a segment that starts
// with a character that cannot start a name gets a leading "_". Backslashes
// are kept, so a backslash path stays a path of valid names.
std::string MakeValidName(const char* text);

// The name of the reserved attribute that holds the types of the others.
inline constexpr const char* kTypesAttr = "_t";

}  // namespace vavir
