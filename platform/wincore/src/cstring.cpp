/*
 * Implements a string class over the std::string m_str, with int lengths and byte positions.
 * SafeView turns a null C string into an empty one where a method accepts null; other bad
 * arguments are clamped or end in AfxThrowInvalidArgException, depending on the method. Case
 * folding and MakeReverse recognise UTF-8 sequences, while searching, slicing and trimming work
 * byte by byte. GetBuffer lends out the bytes of m_str for direct writing, and ReleaseBuffer then
 * settles the length.
 */
#include "afxstr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "afxobj.h"
#include "resstrings.h"

namespace {

// UTF-8 umlauts: lead byte 0xC3, second byte 0xA4/0xB6/0xBC for ä ö ü and
// 0x84/0x96/0x9C for Ä Ö Ü; the case differs by 0x20 in the second byte.
constexpr unsigned char kUmlautLead = 0xC3;

bool IsLowerUmlautTail(unsigned char c) { return c == 0xA4 || c == 0xB6 || c == 0xBC; }
bool IsUpperUmlautTail(unsigned char c) { return c == 0x84 || c == 0x96 || c == 0x9C; }

// Covers ASCII only and ignores the locale; bytes of 0x80 and above pass through, so UTF-8
// sequences stay intact.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds a text to lower case (ASCII and umlauts).
std::string FoldLower(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    // Handles both bytes of a pair in one step: C3 84 (Ä) becomes C3 A4 (ä). The i + 1 test stops
    // a lead byte at the very end from reading past the text. Other pairs stay as they are, and
    // the length never changes.
    if (c == kUmlautLead && i + 1 < out.size() && IsUpperUmlautTail(static_cast<unsigned char>(out[i + 1]))) {
      out[i + 1] = static_cast<char>(static_cast<unsigned char>(out[i + 1]) + 0x20);
      ++i;
    } else {
      out[i] = AsciiLower(out[i]);
    }
  }
  return out;
}

std::string FoldUpper(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    // ß is C3 9F, which is no lower-case tail here, so it stays as it is in upper case too.
    if (c == kUmlautLead && i + 1 < out.size() && IsLowerUmlautTail(static_cast<unsigned char>(out[i + 1]))) {
      out[i + 1] = static_cast<char>(static_cast<unsigned char>(out[i + 1]) - 0x20);
      ++i;
    } else {
      out[i] = AsciiUpper(out[i]);
    }
  }
  return out;
}

// Reduces a compare result of whatever size to -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

// Building a string_view from a null pointer is undefined, hence the detour.
std::string_view SafeView(const char* psz) { return psz ? std::string_view(psz) : std::string_view(); }

// strchr also finds the terminating zero, so '\0' has to be ruled out first or it would belong to
// every set. A null set contains nothing. A multi-byte character in the set counts as its separate
// bytes.
bool InSet(const char* set, char c) { return c != '\0' && set != nullptr && std::strchr(set, c) != nullptr; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF7) return 4;
  // Bytes from 0xF8 up start no sequence and count as stray, like continuation bytes below 0xC0.
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

CString::CString(const char* psz) : m_str(SafeView(psz)) {}

// A negative nRepeat gives an empty string.
CString::CString(char ch, int nRepeat) : m_str(static_cast<size_t>(std::max(nRepeat, 0)), ch) {}

// Takes exactly nLength bytes, zero bytes included. Null is accepted only together with length 0.
CString::CString(const char* pch, int nLength) {
  if (nLength < 0) AfxThrowInvalidArgException();
  if (pch == nullptr) {
    if (nLength != 0) AfxThrowInvalidArgException();
    return;
  }
  m_str.assign(pch, static_cast<size_t>(nLength));
}

CString& CString::operator=(const char* psz) {
  m_str.assign(SafeView(psz));
  return *this;
}

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator=(std::string_view sv) {
  m_str.assign(sv);
  return *this;
}

CString& CString::operator=(const std::string& s) {
  m_str = s;
  return *this;
}

CString& CString::operator+=(const CString& s) {
  m_str.append(s.m_str);
  return *this;
}

CString& CString::operator+=(const char* psz) {
  m_str.append(SafeView(psz));
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str.push_back(ch);
  return *this;
}

CString& CString::operator+=(std::string_view sv) {
  m_str.append(sv);
  return *this;
}

char CString::GetAt(int iChar) const {
  if (iChar < 0 || iChar >= GetLength()) AfxThrowInvalidArgException();
  return m_str[static_cast<size_t>(iChar)];
}

void CString::SetAt(int iChar, char ch) {
  if (iChar < 0 || iChar >= GetLength()) AfxThrowInvalidArgException();
  m_str[static_cast<size_t>(iChar)] = ch;
}

void CString::SetString(const char* psz) { m_str.assign(SafeView(psz)); }

// The new value is built first, so pch may point into this string, and a rejected argument leaves
// the old text in place.
void CString::SetString(const char* pch, int nLength) { *this = CString(pch, nLength); }

void CString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

// Arguments must not point into this string, because its text is cleared before they are read.
void CString::FormatV(const char* pszFormat, va_list args) {
  m_str.clear();
  AppendFormatV(pszFormat, args);
}

void CString::AppendFormat(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  AppendFormatV(pszFormat, args);
  va_end(args);
}

void CString::AppendFormatV(const char* pszFormat, va_list args) {
  if (pszFormat == nullptr) AfxThrowInvalidArgException();
  va_list probe;
  // vsnprintf uses up the va_list it is given, so each pass works on its own copy of args.
  va_copy(probe, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, pszFormat, probe);
  va_end(probe);
  if (n < 0) AfxThrowInvalidArgException();
  // n leaves out the terminating zero, so 255 characters still fit into small, while 256 need the
  // second pass straight into m_str.
  if (static_cast<size_t>(n) < sizeof small) {
    m_str.append(small, static_cast<size_t>(n));
    return;
  }
  size_t old = m_str.size();
  m_str.resize(old + static_cast<size_t>(n));
  va_list again;
  va_copy(again, args);
  // The string keeps a terminating zero behind size(), so n + 1 bytes fit.
  std::vsnprintf(m_str.data() + old, static_cast<size_t>(n) + 1, pszFormat, again);
  va_end(again);
}

void CString::Append(const char* psz) { m_str.append(SafeView(psz)); }

void CString::Append(const char* pch, int nLength) {
  if (nLength < 0) AfxThrowInvalidArgException();
  if (pch == nullptr) {
    if (nLength != 0) AfxThrowInvalidArgException();
    return;
  }
  m_str.append(pch, static_cast<size_t>(nLength));
}

int CString::Find(char ch, int iStart) const {
  // A start at the very end is refused here, as no character is left to match.
  if (iStart < 0 || iStart >= GetLength()) return -1;
  size_t pos = m_str.find(ch, static_cast<size_t>(iStart));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* pszSub, int iStart) const {
  if (pszSub == nullptr) AfxThrowInvalidArgException();
  // A start equal to the length is allowed, so an empty pszSub is found at the end: "abc" searched
  // from 3 gives 3.
  if (iStart < 0 || iStart > GetLength()) return -1;
  size_t pos = m_str.find(pszSub, static_cast<size_t>(iStart));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  size_t pos = m_str.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* pszCharSet) const {
  for (size_t i = 0; i < m_str.size(); ++i) {
    if (InSet(pszCharSet, m_str[i])) return static_cast<int>(i);
  }
  return -1;
}

CString CString::Left(int nCount) const {
  nCount = std::clamp(nCount, 0, GetLength());
  return CString(m_str.substr(0, static_cast<size_t>(nCount)));
}

// A start past the end makes the count negative, which the two-argument form clamps to 0.
CString CString::Mid(int iFirst) const { return Mid(iFirst, GetLength() - std::max(iFirst, 0)); }

CString CString::Mid(int iFirst, int nCount) const {
  int len = GetLength();
  iFirst = std::clamp(iFirst, 0, len);
  // Limits the count by what is left and never adds it to iFirst, so even INT_MAX can't overflow.
  // "hello" with 3 and 10 gives "lo".
  nCount = std::clamp(nCount, 0, len - iFirst);
  return CString(m_str.substr(static_cast<size_t>(iFirst), static_cast<size_t>(nCount)));
}

CString CString::Right(int nCount) const {
  int len = GetLength();
  nCount = std::clamp(nCount, 0, len);
  return CString(m_str.substr(static_cast<size_t>(len - nCount)));
}

CString CString::SpanIncluding(const char* pszCharSet) const {
  size_t n = 0;
  while (n < m_str.size() && InSet(pszCharSet, m_str[n])) ++n;
  return CString(m_str.substr(0, n));
}

// With a null set nothing stops the scan and the whole string comes back, whereas SpanIncluding
// then returns an empty one.
CString CString::SpanExcluding(const char* pszCharSet) const {
  size_t n = 0;
  while (n < m_str.size() && !InSet(pszCharSet, m_str[n])) ++n;
  return CString(m_str.substr(0, n));
}

// iStart is the caller's cursor: start at 0, pass it back unchanged and stop once it is -1, since
// another call with -1 throws. Runs of delimiters give no empty tokens: "a,,b" split at ","
// returns "a" with iStart 2, then "b" with iStart 5, then an empty string with -1.
CString CString::Tokenize(const char* pszTokens, int& iStart) const {
  if (iStart < 0) AfxThrowInvalidArgException();
  const int len = GetLength();
  if (pszTokens == nullptr || *pszTokens == '\0') {
    // Without delimiters the rest is one token; moving iStart to the end lets
    // the caller's loop finish on the next call.
    if (iStart < len) {
      CString rest = Mid(iStart);
      iStart = len;
      return rest;
    }
  } else if (iStart < len) {
    int from = iStart;
    while (from < len && InSet(pszTokens, m_str[static_cast<size_t>(from)])) ++from;
    if (from < len) {
      int until = from;
      while (until < len && !InSet(pszTokens, m_str[static_cast<size_t>(until)])) ++until;
      // Steps over the delimiter that ended the token. After the last token this can be len + 1,
      // which the next call treats as the end.
      iStart = until + 1;
      return Mid(from, until - from);
    }
  }
  iStart = -1;
  return CString();
}

int CString::Replace(char chOld, char chNew) {
  if (chOld == chNew) return 0;
  int count = 0;
  for (char& c : m_str) {
    if (c == chOld) {
      c = chNew;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
  std::string_view from = SafeView(pszOld);
  std::string_view to = SafeView(pszNew);
  // An empty search text would match at each position without moving pos, so the loop would never
  // end.
  if (from.empty()) return 0;
  int count = 0;
  std::string out;
  size_t pos = 0;
  for (;;) {
    // Searches only the original text, so inserted text is never matched again: "aaa" with "aa" to
    // "b" becomes "ba" and counts 1. m_str stays untouched until the swap, which lets both
    // arguments point into it.
    size_t hit = m_str.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_str, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
    ++count;
  }
  if (count == 0) return 0;
  out.append(m_str, pos, std::string::npos);
  m_str.swap(out);
  return count;
}

int CString::Insert(int iIndex, char ch) {
  // An index outside the text inserts at the nearer end. The return value is the new length.
  iIndex = std::clamp(iIndex, 0, GetLength());
  m_str.insert(static_cast<size_t>(iIndex), 1, ch);
  return GetLength();
}

int CString::Insert(int iIndex, const char* psz) {
  iIndex = std::clamp(iIndex, 0, GetLength());
  m_str.insert(static_cast<size_t>(iIndex), SafeView(psz));
  return GetLength();
}

int CString::Delete(int iIndex, int nCount) {
  int len = GetLength();
  // A negative index moves to 0 without shortening nCount. Deleting 2 at index 1 turns "hello"
  // into "hlo" and returns 3.
  iIndex = std::max(iIndex, 0);
  if (nCount > 0 && iIndex < len) {
    nCount = std::min(nCount, len - iIndex);
    m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
  }
  return GetLength();
}

int CString::Remove(char chRemove) {
  size_t before = m_str.size();
  m_str.erase(std::remove(m_str.begin(), m_str.end(), chRemove), m_str.end());
  return static_cast<int>(before - m_str.size());
}

// Trimming the right end first leaves fewer bytes for TrimLeft to move to the front.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(const char* pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_str.size() && IsSpace(m_str[n])) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(char chTarget) {
  size_t n = 0;
  while (n < m_str.size() && m_str[n] == chTarget) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(const char* pszTargets) {
  size_t n = 0;
  while (n < m_str.size() && InSet(pszTargets, m_str[n])) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && IsSpace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimRight(char chTarget) {
  size_t n = m_str.size();
  while (n > 0 && m_str[n - 1] == chTarget) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::TrimRight(const char* pszTargets) {
  size_t n = m_str.size();
  while (n > 0 && InSet(pszTargets, m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::MakeUpper() {
  m_str = FoldUpper(m_str);
  return *this;
}

CString& CString::MakeLower() {
  m_str = FoldLower(m_str);
  return *this;
}

CString& CString::MakeReverse() {
  // Filled from the back while m_str is read from the front, one whole sequence at a time, so
  // characters change places but their bytes keep their order: 61 C3 A4 ("aä") becomes C3 A4 61.
  std::string out(m_str.size(), '\0');
  size_t i = 0;
  size_t end = m_str.size();
  while (i < m_str.size()) {
    size_t n = Utf8SequenceLength(static_cast<unsigned char>(m_str[i]));
    // A truncated or malformed sequence is reversed byte by byte.
    if (n > 1) {
      // Has to come before the loop, which reads up to m_str[i + n - 1]; with n set to 1 the loop
      // doesn't run.
      if (i + n > m_str.size()) n = 1;
      for (size_t k = 1; k < n; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(m_str[i + k]))) {
          n = 1;
          break;
        }
      }
    }
    // end and i always add up to the size, so end reaches 0 exactly when the last sequence is
    // placed.
    end -= n;
    out.replace(end, n, m_str, i, n);
    i += n;
  }
  m_str.swap(out);
  return *this;
}

// Orders by byte value, not by language rules; null compares like an empty string.
int CString::Compare(const char* psz) const { return Sign(View().compare(SafeView(psz))); }

int CString::CompareNoCase(const char* psz) const {
  // Both folded copies live until the end of the full expression, so the view on the first stays
  // valid during the compare.
  return Sign(std::string_view(FoldLower(m_str)).compare(FoldLower(SafeView(psz))));
}

// The pointer holds only until the string is next changed in a way that moves its storage.
char* CString::GetBuffer() { return m_str.data(); }

char* CString::GetBuffer(int nMinBufferLength) {
  if (nMinBufferLength < 0) AfxThrowInvalidArgException();
  // The size itself grows, so the padding counts as text until ReleaseBuffer cuts it off. A
  // smaller request never shortens the string.
  if (static_cast<size_t>(nMinBufferLength) > m_str.size()) {
    // Keep the text; the bytes behind it read as zero, so ReleaseBuffer(-1)
    // without a write keeps the old length.
    m_str.resize(static_cast<size_t>(nMinBufferLength), '\0');
  }
  return m_str.data();
}

char* CString::GetBufferSetLength(int nLength) {
  if (nLength < 0) AfxThrowInvalidArgException();
  // Sets the length exactly, cutting the text or padding it with zeros, so no later release is
  // needed to fix it.
  m_str.resize(static_cast<size_t>(nLength), '\0');
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    // The search stops at the current size, so a buffer filled to the last byte without a zero
    // keeps its full length.
    nNewLength = static_cast<int>(strnlen(m_str.data(), m_str.size()));
  }
  ReleaseBufferSetLength(nNewLength);
}

void CString::ReleaseBufferSetLength(int nNewLength) {
  if (nNewLength < 0) AfxThrowInvalidArgException();
  // Can only shorten: a length above the current size leaves the string as it is.
  m_str.resize(std::min(static_cast<size_t>(nNewLength), m_str.size()));
}

BOOL CString::LoadString(UINT nID) {
  const char* text = KesuFindStringResource(nID);
  // An unknown id returns before the assignment, so the old text survives.
  if (text == nullptr) return FALSE;
  m_str.assign(text);
  return TRUE;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}

// The left side becomes a CString first, so a null a counts as empty.
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
