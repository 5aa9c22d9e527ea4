/*
 * Turns numbers, binary data and names into the text a document holds, and back. Number readers
 * skip blanks, then try std::from_chars, which ignores the locale; the whole-text checks and
 * canonical forms also require that nothing but blanks follows. Both base64 readers go through one
 * scan, so they accept the same texts. Name encoding and decoding share one escape matcher, which
 * keeps them inverse to one another. They return either the argument itself or the text of the
 * caller's buffer, so a result is good while both stay alive and unchanged.
 */
#include "vavirtext.h"
#include "kesuutf8.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace vavir {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// The number at the start of `p` (after an optional '+'), the end of it in
// `end`; false when no number starts there.
bool LeadingDouble(const char* p, double* value, const char** end) {
  const char* first = p;
  // from_chars takes no leading plus, so it is stepped over here. In "+-5" it stays, so that the
  // text is refused instead of read as -5.
  if (*first == '+' && first[1] != '-') ++first;
  const char* last = first + std::strlen(first);
  auto [ptr, ec] = std::from_chars(first, last, *value, std::chars_format::general);
  if (ptr == first) return false;
  // The text is a number too large or too small for a double: "1e999" becomes infinity, "1e-999"
  // becomes 0. Only the matched characters go to strtod, so both parsers agree on where the number
  // ends.
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: give the C library's answer.
    *value = std::strtod(std::string(first, ptr).c_str(), nullptr);
  }
  *end = ptr;
  return true;
}

bool RestIsBlank(const char* p) { return *SkipBlanks(p) == '\0'; }

// The range is tested before the cast because casting a NaN or a double outside the int range is
// undefined. NaN gives 0.
int ClampToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return INT_MAX;
  if (d <= -2147483648.0) return INT_MIN;
  return static_cast<int>(d);  // cuts toward zero
}

// ---- UTF-8 and XML names ----

// Decodes one code point at `s`; returns its byte length, or 0 when the byte
// at `s` does not start a well-formed sequence (then `*cp` is that byte).
int DecodeUtf8(const unsigned char* s, char32_t* cp) {
  unsigned char c = s[0];
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  int len;
  char32_t v;
  // The smallest code point that needs this length; a smaller decoded value means an overlong
  // form.
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2, v = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, v = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, v = c & 0x07, min = 0x10000;
  } else {
    *cp = c;
    return 0;
  }
  for (int i = 1; i < len; ++i) {
    // A terminating zero is no continuation byte either, so a sequence cut off by the end of the
    // string stops here and nothing behind the end is read.
    if ((s[i] & 0xC0) != 0x80) {
      *cp = c;
      return 0;
    }
    // Each continuation byte adds six bits: C2 B2 gives (2 << 6) | 0x32 = 0xB2, the "²".
    v = (v << 6) | (s[i] & 0x3F);
  }
  // Overlong forms, values above the Unicode range and surrogates count as malformed, so one code
  // point has one accepted spelling.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    *cp = c;
    return 0;
  }
  *cp = v;
  return len;
}


// XML 1.0 name characters; the colon is left out on purpose.
bool IsNameStart(char32_t c) {
  return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Gives -1 for the terminating zero as well, which ends digit scans at the end of the string.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An escape sequence at `s` (which points at '_'): its length, the decoded
// code point or byte in `value`, and whether it is a raw byte. 0 when the
// text there is no escape.
size_t MatchEscape(const char* s, char32_t* value, bool* rawByte) {
  if (s[0] != '_') return 0;
  if (s[1] == 'x') {
    char32_t v = 0;
    int n = 0;
    while (n < 6 && HexValue(s[2 + n]) >= 0) {
      v = v * 16 + static_cast<char32_t>(HexValue(s[2 + n]));
      ++n;
    }
    // Four to six digits and the closing "_" are required; "_x41_" is ordinary text. "_x00B2_" has
    // n = 4 and so length 7, the 3 being "_x" and the last "_".
    if (n < 4 || s[2 + n] != '_') return 0;
    *value = v;
    *rawByte = false;
    return static_cast<size_t>(n) + 3;
  }
  // The tests run left to right and stop at the first mismatch, so a short string is not read past
  // its end.
  if (s[1] == 'y' && HexValue(s[2]) >= 0 && HexValue(s[3]) >= 0 && s[4] == '_') {
    *value = static_cast<char32_t>(HexValue(s[2]) * 16 + HexValue(s[3]));
    *rawByte = true;
    return 5;
  }
  return 0;
}

// Four digits up to U+FFFF, six above it: U+1F600 becomes "_x01F600_". Both widths are ones
// MatchEscape reads back.
void AppendEscape(std::string& out, char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, cp > 0xFFFF ? "_x%06X_" : "_x%04X_", static_cast<unsigned>(cp));
  out += buf;
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, indexed by the unsigned byte; -1 marks a character outside the
// alphabet.
struct DecodeTable {
  signed char v[256];
  DecodeTable() {
    std::memset(v, -1, sizeof v);
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
};
const DecodeTable kDecode;

// Walks the significant characters of base64 text: fills `sextets` (may be
// null) and returns false on a bad character, bad padding or bad length.
bool Base64Scan(std::string_view text, size_t* dataChars, size_t* padding, std::vector<unsigned char>* sextets) {
  size_t n = 0, pad = 0;
  for (char ch : text) {
    // Blanks count for nothing wherever they stand, so wrapped lines decode, also with a break
    // inside the padding.
    if (IsBlank(ch)) continue;
    if (ch == '=') {
      ++pad;
      continue;
    }
    if (pad) return false;  // data after padding
    signed char v = kDecode.v[static_cast<unsigned char>(ch)];
    if (v < 0) return false;
    if (sextets) sextets->push_back(static_cast<unsigned char>(v));
    ++n;
  }
  // Padding is compulsory: "QQ==" passes with n = 2 and pad = 2, "QQ" does not. Empty text passes
  // with both counts 0. The counts are handed out on success only, while `sextets` may already be
  // partly filled on failure.
  if ((n + pad) % 4 != 0 || pad > 2 || (n % 4 == 1)) return false;
  if (pad && (n + pad) % 4 != 0) return false;
  *dataChars = n;
  *padding = pad;
  return true;
}

}  // namespace

std::string FormatInt(long long value) {
  char buf[32];
  // to_chars writes no terminating zero; the string's end comes from res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string FormatDouble(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

double ParseDouble(const char* text, bool* ok) {
  double v = 0.0;
  const char* end = nullptr;
  // Null text counts as no number. As 0.0 is also a valid value, `ok` is what tells the two apart.
  bool found = text && LeadingDouble(SkipBlanks(text), &v, &end);
  if (ok) *ok = found;
  return found ? v : 0.0;
}

int ParseInt(const char* text, bool* ok) {
  if (ok) *ok = false;
  if (!text) return 0;
  const char* p = SkipBlanks(text);
  const char* first = (*p == '+' && p[1] != '-') ? p + 1 : p;
  const char* last = first + std::strlen(first);
  long long v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  // Integers are tried first. A following point or exponent sends the text to the double path, as
  // does a number too long for long long: "12.75" stops at the point and ends as 12, while
  // "99999999999" is clamped here to INT_MAX.
  if (ptr != first && ec == std::errc() && *ptr != '.' && *ptr != 'e' && *ptr != 'E') {
    if (ok) *ok = true;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
  }
  double d;
  const char* end;
  if (!LeadingDouble(p, &d, &end)) return 0;
  if (ok) *ok = true;
  return ClampToInt(d);
}

// Stricter than ParseInt: a value outside the int range fails instead of being clamped, and
// "12.75" fails at the point. The text must not be null.
bool IsWholeInt(const char* text) {
  const char* p = SkipBlanks(text);
  const char* first = (*p == '+' && p[1] != '-') ? p + 1 : p;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(first, first + std::strlen(first), v);
  return ptr != first && ec == std::errc() && v >= INT_MIN && v <= INT_MAX && RestIsBlank(ptr);
}

// A number beyond the double range passes, since LeadingDouble turns it into infinity or zero;
// "3,5" fails at the comma.
bool IsWholeDouble(const char* text) {
  double v;
  const char* end;
  return LeadingDouble(SkipBlanks(text), &v, &end) && RestIsBlank(end);
}

// Works in the range of long long, wider than IsWholeInt: " +007 " becomes "7" and "99999999999"
// stays a number. Other text comes back unchanged, blanks included.
std::string CanonicalInt(const char* text) {
  const char* p = SkipBlanks(text);
  const char* first = (*p == '+' && p[1] != '-') ? p + 1 : p;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(first, first + std::strlen(first), v);
  if (ptr != first && ec == std::errc() && RestIsBlank(ptr)) return FormatInt(v);
  return text;
}

// "2.50" and "2.5" both become "2.5", so spelling makes no difference to a comparison.
std::string CanonicalDouble(const char* text) {
  double v;
  const char* end;
  if (LeadingDouble(SkipBlanks(text), &v, &end) && RestIsBlank(end)) return FormatDouble(v);
  return text;
}

std::string Base64Encode(const void* data, size_t length) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give 8. The writes through `o`
  // below rely on this size.
  out.resize((length + 2) / 3 * 4);
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  // One byte fills two characters, its missing low bits being zero: "A" (0x41) gives sextets 16
  // and 16, so "QQ==".
  if (length - i == 1) {
    unsigned v = p[i] << 16;
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = '=';
    *o++ = '=';
  } else if (length - i == 2) {
    unsigned v = (p[i] << 16) | (p[i + 1] << 8);
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = '=';
  }
  return out;
}

// A full group of four characters gives 3 bytes, a rest of two gives 1 and a rest of three gives
// 2: n = 6 means 4 bytes. `length` is untouched on failure.
bool Base64DecodedLength(std::string_view text, size_t* length) {
  size_t n, pad;
  if (!Base64Scan(text, &n, &pad, nullptr)) return false;
  *length = n / 4 * 3 + (n % 4 == 0 ? 0 : n % 4 - 1);
  return true;
}

bool Base64Decode(std::string_view text, std::vector<unsigned char>* out) {
  // Sextets are collected apart so that `out` keeps its old content when the text turns out bad.
  std::vector<unsigned char> s;
  s.reserve(text.size());
  size_t n, pad;
  if (!Base64Scan(text, &n, &pad, &s)) return false;
  out->clear();
  out->reserve(n / 4 * 3 + 2);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    unsigned v = (s[i] << 18) | (s[i + 1] << 12) | (s[i + 2] << 6) | s[i + 3];
    out->push_back(static_cast<unsigned char>(v >> 16));
    out->push_back(static_cast<unsigned char>(v >> 8));
    out->push_back(static_cast<unsigned char>(v));
  }
  // Two characters carry 12 bits for one byte; the lower four are dropped unchecked, so "QQ==" and
  // "QR==" both give 0x41.
  if (n - i == 2) {
    unsigned v = (s[i] << 18) | (s[i + 1] << 12);
    out->push_back(static_cast<unsigned char>(v >> 16));
  } else if (n - i == 3) {
    unsigned v = (s[i] << 18) | (s[i + 1] << 12) | (s[i + 2] << 6);
    out->push_back(static_cast<unsigned char>(v >> 16));
    out->push_back(static_cast<unsigned char>(v >> 8));
  }
  return true;
}

const char* EncodeName(const char* name, bool attribute, std::string& buffer) {
  if (!name || !*name) return nullptr;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(name);
  // Fast path: plain ASCII names need no work.
  bool plain = IsNameStart(s[0]) && !(attribute && std::strcmp(name, kTypesAttr) == 0);
  for (const unsigned char* p = s; plain && *p; ++p) {
    // The test for 0x80 matters for the first byte too: a UTF-8 lead byte such as 0xC3, taken as a
    // code point, passes IsNameStart above.
    if (*p >= 0x80 || !IsNameChar(*p)) plain = false;
    char32_t v;
    bool raw;
    if (*p == '_' && MatchEscape(reinterpret_cast<const char*>(p), &v, &raw)) plain = false;
  }
  if (plain) return name;

  // `name` must not point into `buffer`, whose text is lost here.
  buffer.clear();
  size_t i = 0;
  const size_t len = std::strlen(name);
  if (attribute && std::strcmp(name, kTypesAttr) == 0) {
    buffer = "_x005F_t";
    return buffer.c_str();
  }
  while (i < len) {
    char32_t cp;
    int n = DecodeUtf8(s + i, &cp);
    // A byte that is not UTF-8 is escaped alone and decoding resumes at the next one: 0xFC becomes
    // "_yFC_".
    if (n == 0) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "_y%02X_", static_cast<unsigned>(s[i]));
      buffer += buf;
      i += 1;
      continue;
    }
    char32_t v;
    bool raw;
    // Nothing written yet means the stricter rule for a first character: "1a" becomes "_x0031_a",
    // while "a1" stays.
    bool first = buffer.empty();
    // Only the underscore is escaped, the rest follows as ordinary characters: "_x0041_" is stored
    // as "_x005F_x0041_".
    if (cp == '_' && MatchEscape(name + i, &v, &raw)) {
      AppendEscape(buffer, cp);
    } else if (first ? IsNameStart(cp) : IsNameChar(cp)) {
      buffer.append(name + i, static_cast<size_t>(n));
    } else {
      AppendEscape(buffer, cp);
    }
    i += static_cast<size_t>(n);
  }
  return buffer.c_str();
}

const char* DecodeName(const char* stored, std::string& buffer) {
  if (!stored) return "";
  const char* underscore = std::strchr(stored, '_');
  if (!underscore) return stored;
  bool any = false;
  // Looks for a usable escape before touching `buffer`, so a name with plain underscores is
  // returned without a copy.
  for (const char* p = underscore; *p; ++p) {
    char32_t v;
    bool raw;
    if (*p == '_' && MatchEscape(p, &v, &raw) && (raw || (v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)))) {
      any = true;
      break;
    }
  }
  if (!any) return stored;
  buffer.clear();
  for (const char* p = stored; *p;) {
    char32_t v;
    bool raw;
    // Decoded text is not scanned again, as `p` moves past the whole escape: "_x005F_x0041_" gives
    // "_x0041_" and not "A".
    size_t n = *p == '_' ? MatchEscape(p, &v, &raw) : 0;
    if (n && raw) {
      buffer += static_cast<char>(v);
      // Zero, surrogates and values above the Unicode range are not decoded; such an escape is
      // copied as the text it is. A zero would end the C string early.
      p += n;
    } else if (n && v != 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
      KesuAppendUtf8(buffer, v);
      p += n;
    } else {
      buffer += *p++;
    }
  }
  return buffer.c_str();
}

// Unlike EncodeName this loses information: "a b" and "a/b" both become "a_b".
std::string MakeValidName(const char* text) {
  if (!text || !*text) return "_";
  std::string out;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const size_t len = std::strlen(text);
  bool segmentStart = true;
  size_t i = 0;
  while (i < len) {
    // A backslash makes the next character the first of a new name: "Wand 1\2" becomes
    // "Wand_1\_2".
    if (s[i] == '\\') {
      out += '\\';
      segmentStart = true;
      ++i;
      continue;
    }
    char32_t cp;
    int n = DecodeUtf8(s + i, &cp);
    if (n == 0) {
      out += '_';
      i += 1;
    } else if (segmentStart ? IsNameStart(cp) : IsNameChar(cp)) {
      out.append(text + i, static_cast<size_t>(n));
      i += static_cast<size_t>(n);
    } else if (segmentStart && IsNameChar(cp)) {
      out += '_';
      out.append(text + i, static_cast<size_t>(n));
      i += static_cast<size_t>(n);
    } else {
      out += '_';
      // A character of several bytes becomes a single "_", whereas malformed input above gives one
      // for each byte.
      i += static_cast<size_t>(n);
    }
    segmentStart = false;
  }
  return out;
}

}  // namespace vavir
