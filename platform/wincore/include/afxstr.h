// CString: a text of 8-bit chars holding UTF-8. Lengths, indices and
// comparisons count bytes, as the module's code expects. Case conversion and
// the case-insensitive comparisons know ASCII and the German umlauts
// (ä ö ü <-> Ä Ö Ü, encoded in UTF-8); every other byte is left as it is.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "afxcoll_base.h"
#include "wintypes.h"

class CString {
 public:
  typedef char XCHAR;
  typedef const char* PCXSTR;
  typedef char* PXSTR;

  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const char* psz);  // NULL gives the empty text
  explicit CString(char ch, int nRepeat = 1);
  CString(const char* pch, int nLength);
  CString(std::string_view sv) : m_str(sv) {}
  CString(const std::string& s) : m_str(s) {}
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* psz);
  CString& operator=(char ch);
  CString& operator=(std::string_view sv);
  CString& operator=(const std::string& s);

  CString& operator+=(const CString& s);
  CString& operator+=(const char* psz);
  CString& operator+=(char ch);
  CString& operator+=(std::string_view sv);

  // Size and access.
  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  // An index outside [0, GetLength()) throws CInvalidArgException.
  char GetAt(int iChar) const;
  void SetAt(int iChar, char ch);
  char operator[](int iChar) const { return GetAt(iChar); }
  operator const char*() const { return m_str.c_str(); }
  const char* GetString() const { return m_str.c_str(); }
  void SetString(const char* psz);
  void SetString(const char* pch, int nLength);

  // Formatting with printf semantics; the result may have any length.
  void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* pszFormat, va_list args) __attribute__((format(printf, 2, 0)));
  void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormatV(const char* pszFormat, va_list args) __attribute__((format(printf, 2, 0)));

  void Append(const CString& s) { m_str.append(s.m_str); }
  void Append(const char* psz);
  void Append(const char* pch, int nLength);
  void AppendChar(char ch) { m_str.push_back(ch); }

  // Searching. Each returns the byte index of the hit or -1.
  int Find(char ch, int iStart = 0) const;
  int Find(const char* pszSub, int iStart = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* pszCharSet) const;

  // Pieces; counts and indices are clamped to the text.
  CString Left(int nCount) const;
  CString Mid(int iFirst) const;
  CString Mid(int iFirst, int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(const char* pszCharSet) const;
  CString SpanExcluding(const char* pszCharSet) const;
  // Skips the delimiters at iStart, returns the token that follows and moves
  // iStart past the delimiter behind it. When no token is left, iStart becomes
  // -1 and the result is empty. With an empty delimiter set the rest of the
  // text is the one token.
  CString Tokenize(const char* pszTokens, int& iStart) const;

  // Editing. Each returns the number of replaced/removed characters or the
  // new length, as MFC does.
  int Replace(char chOld, char chNew);
  int Replace(const char* pszOld, const char* pszNew);
  int Insert(int iIndex, char ch);
  int Insert(int iIndex, const char* psz);
  int Delete(int iIndex, int nCount = 1);
  int Remove(char chRemove);

  // Whitespace is ASCII space, tab, newline, vertical tab, form feed and CR.
  CString& Trim();
  CString& Trim(char chTarget);
  CString& Trim(const char* pszTargets);
  CString& TrimLeft();
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(const char* pszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(const char* pszTargets);

  CString& MakeUpper();
  CString& MakeLower();
  // Reverses the characters; a UTF-8 sequence stays in one piece.
  CString& MakeReverse();

  // Byte-wise comparisons; < 0, 0 or > 0 like strcmp. The NoCase forms fold
  // ASCII letters and the umlauts before comparing.
  int Compare(const char* psz) const;
  int CompareNoCase(const char* psz) const;
  int Collate(const char* psz) const { return Compare(psz); }
  int CollateNoCase(const char* psz) const { return CompareNoCase(psz); }

  // Direct access to the storage. GetBuffer(n) gives at least n + 1 writable
  // bytes holding the current text; ReleaseBuffer(-1) takes the length up to
  // the first zero byte, ReleaseBuffer(n) sets it to n.
  char* GetBuffer();
  char* GetBuffer(int nMinBufferLength);
  char* GetBufferSetLength(int nLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength);

  // Loads the text of the module's string table entry `nID`; returns FALSE
  // (and keeps the text) when there is no such entry.
  BOOL LoadString(UINT nID);

  // The text as a standard string view, for code outside the MFC idiom.
  std::string_view View() const { return m_str; }

 private:
  std::string m_str;
};

// Concatenation.
CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

// Comparisons (byte-wise).
inline bool operator==(const CString& a, const CString& b) { return a.View() == b.View(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.View() < b.View(); }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return b < a; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return !(b < a); }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return !(a < b); }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

// Hashing for CMap keys; equal to HashKey(const char*) of the same text.
inline UINT HashKey(const CString& key) {
  return KesuHashBytes(key.GetString(), static_cast<size_t>(key.GetLength()));
}

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string_view>{}(s.View()); }
};
