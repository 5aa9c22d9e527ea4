// Small readers of RTF text shared by the formula and header-table code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orix {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A backslash at pos starts a control word when it is not itself escaped:
// the run of backslashes that ends at pos has odd length.
inline bool IsRealBackslash(std::string_view text, size_t pos) {
  if (pos >= text.size()) return false;
  size_t count = 0;
  for (size_t i = pos + 1; i > 0 && text[i - 1] == '\\'; --i) ++count;
  return count % 2 == 1;
}

// The next real occurrence of the control word `word` (with its backslash)
// at or after from and starting before limit; npos when none.
inline size_t FindWord(std::string_view text, std::string_view word, size_t from, size_t limit) {
  if (limit > text.size()) limit = text.size();
  while (from < limit) {
    const size_t p = text.find(word, from);
    if (p == std::string_view::npos || p >= limit) return std::string_view::npos;
    if (IsRealBackslash(text, p)) return p;
    from = p + 1;
  }
  return std::string_view::npos;
}

// The next real `word` directly followed by a digit; its number in *number.
inline size_t FindNumberedWord(std::string_view text, std::string_view word, size_t from, size_t limit,
                               long* number) {
  while (true) {
    const size_t p = FindWord(text, word, from, limit);
    if (p == std::string_view::npos) return p;
    size_t q = p + word.size();
    if (q < text.size() && IsDigit(text[q])) {
      long n = 0;
      while (q < text.size() && IsDigit(text[q])) {
        if (n < 100000000) n = n * 10 + (text[q] - '0');
        ++q;
      }
      if (number != nullptr) *number = n;
      return p;
    }
    from = p + 1;
  }
}

// One token of RTF text.
struct Token {
  enum Kind { kChar, kControl, kGroup, kIgnorable } kind;
  size_t length;
  char ch;               // the character of kChar
  std::string_view word;  // the letters of a control word
};

// Reads the token at pos (pos < text.size()); never past the text.
inline Token ReadToken(std::string_view text, size_t pos) {
  const size_t n = text.size();
  const char c = text[pos];
  if (c == '{' || c == '}') return {Token::kGroup, 1, c, {}};
  if (c == '\r' || c == '\n') return {Token::kIgnorable, 1, c, {}};
  if (c != '\\') return {Token::kChar, 1, c, {}};
  if (pos + 1 >= n) return {Token::kControl, 1, 0, {}};
  const char d = text[pos + 1];
  if (d == '\\' || d == '{' || d == '}') return {Token::kChar, 2, d, {}};
  if (d == '\'') {
    size_t len = 2;
    while (len < 4 && pos + len < n) ++len;
    return {Token::kControl, len, 0, {}};
  }
  if (!IsLetter(d)) return {Token::kControl, 2, 0, {}};
  size_t q = pos + 1;
  while (q < n && IsLetter(text[q])) ++q;
  const std::string_view word = text.substr(pos + 1, q - pos - 1);
  if (q < n && text[q] == '-' && q + 1 < n && IsDigit(text[q + 1])) ++q;
  bool hadNumber = false;
  while (q < n && IsDigit(text[q])) {
    ++q;
    hadNumber = true;
  }
  if (q < n && text[q] == ' ') ++q;
  // "\uN" is followed by one fallback character for older readers.
  if (word == "u" && hadNumber && q < n) {
    if (text[q] == '\\' && q + 1 < n && text[q + 1] == '\'') {
      q = q + 4 < n ? q + 4 : n;
    } else if (text[q] != '\\' && text[q] != '{' && text[q] != '}') {
      ++q;
    }
  }
  return {Token::kControl, q - pos, 0, word};
}

}  // namespace orix
