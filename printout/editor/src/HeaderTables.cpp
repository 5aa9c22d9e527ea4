#include <cctype>
#include <cstring>

#include "RtfText.h"
#include "oRIXRichEditCtrl.h"

using orix::FindNumberedWord;
using orix::FindWord;

namespace {

std::string_view FirstBlock(const CRtfBlockBuffer& text) {
  return text.GetCount() >= 1 ? orix::BlockText(text.GetBlock(0), text.GetBlockSize(0)) : std::string_view();
}

// The number after the first real `word` of the entry, -1 when none.
int NumberAfter(const CString& entry, const char* word) {
  long n = -1;
  const size_t p = FindNumberedWord(entry.View(), word, 0, entry.View().size(), &n);
  return p == std::string_view::npos ? -1 : static_cast<int>(n);
}

// Whether text ends in a control word that nothing has ended yet: a letter
// run, maybe with a number, right after an unescaped backslash.
bool EndsInControlWord(std::string_view text) {
  size_t p = text.size();
  while (p > 0 && (orix::IsDigit(text[p - 1]) || text[p - 1] == '-')) --p;
  const size_t letters = p;
  while (p > 0 && std::isalpha(static_cast<unsigned char>(text[p - 1])) != 0) --p;
  if (p == letters || p == 0 || text[p - 1] != '\\') return false;
  size_t backslashes = 0;
  while (p > 0 && text[p - 1] == '\\') {
    --p;
    ++backslashes;
  }
  return backslashes % 2 == 1;
}

// The key text of a font or style entry: plain text after its first "{",
// without its first inner group, cut at the next "}", without ";".
CString GroupKey(const CString& entry) {
  std::string s(entry.View());
  const size_t open = s.find('{');
  s = open == std::string::npos ? std::string() : s.substr(open + 1);
  const size_t inner = s.find('{');
  if (inner != std::string::npos) {
    const size_t innerEnd = s.find('}', inner);
    s.erase(inner, innerEnd == std::string::npos ? std::string::npos : innerEnd - inner + 1);
    // The group ended the control word before it ("\fswiss{...}Arial"):
    // without it the name would run into that word and be read as part of it.
    if (EndsInControlWord(std::string_view(s).substr(0, inner))) s.insert(inner, 1, ' ');
  }
  const size_t close = s.find('}');
  if (close != std::string::npos) s.erase(close);
  std::erase(s, ';');
  CString key;
  CoRIXRichEditCtrl::RtfToFormulaText(key, s, 0, nullptr);
  return key;
}

}  // namespace

CString CoRIXRichEditCtrl::CRtfTableMap::UniqueKey(CString key) const {
  int index = 0;
  while (keyIndex.Lookup(key, index)) key += '_';
  return key;
}

void CoRIXRichEditCtrl::CRtfTableMap::RemoveAll() {
  entries.RemoveAll();
  keys.RemoveAll();
  numbers.RemoveAll();
  keyIndex.RemoveAll();
}

void CoRIXRichEditCtrl::CRtfTableMap::Parse(const CRtfBlockBuffer& text, const char* keyword, int& start, int& end) {
  Parse(FirstBlock(text), keyword, start, end);
}

void CoRIXRichEditCtrl::CRtfTableMap::Parse(std::string_view text, const char* keyword, int& start, int& end) {
  RemoveAll();
  start = end = -1;
  const size_t at = FindWord(text, keyword, 0, text.size());
  if (at == std::string_view::npos) return;
  int pos = static_cast<int>(at + std::strlen(keyword));
  bool more = true;
  while (more) {
    const int before = pos;
    more = NextEntry(text, pos);
    if (pos < before || pos > static_cast<int>(text.size())) {
      // No closing brace: the table is damaged; keep the references.
      RemoveAll();
      return;
    }
    const CString entry(text.substr(static_cast<size_t>(before), static_cast<size_t>(pos - before)));
    if (!IsEntryText(entry)) {
      // The table ended before this piece: it is the table's end.
      start = static_cast<int>(at);
      end = pos;
      return;
    }
    const int number = GetNumber(GetCount(), entry);
    if (number < 0) {
      RemoveAll();
      return;
    }
    Add(number, entry, GetKey(entry));
  }
  const int last = pos;
  NextEntry(text, pos);
  if (pos < last || pos > static_cast<int>(text.size())) {
    RemoveAll();
    return;
  }
  start = static_cast<int>(at);
  end = pos;
}

int CoRIXRichEditCtrl::CRtfTableMap::Add(int number, const CString& entry, const CString& key) {
  const CString unique = UniqueKey(key);
  const int index = static_cast<int>(entries.Add(entry));
  keys.Add(unique);
  numbers.Add(number);
  SetNumber(index, number);
  keyIndex.SetAt(unique, index);
  return index;
}

int CoRIXRichEditCtrl::CRtfTableMap::Lookup(const CString& key) const {
  int index = -1;
  return keyIndex.Lookup(key, index) ? index : -1;
}

CString CoRIXRichEditCtrl::CRtfTableMap::Join(const char* prefix) const {
  CString out(prefix);
  for (int i = 0; i < GetCount(); ++i) out += entries[i];
  out += '}';
  return out;
}

void CoRIXRichEditCtrl::CRtfTableMap::ReplaceNumberWord(int index, const char* word, int number) {
  CString& entry = entries[index];
  const std::string_view v = entry.View();
  const size_t p = FindNumberedWord(v, word, 0, v.size(), nullptr);
  if (p != std::string_view::npos) {
    size_t q = p + std::strlen(word);
    while (q < v.size() && orix::IsDigit(v[q])) ++q;
    CString replaced(v.substr(0, p));
    replaced += word;
    replaced += CString(std::to_string(number));
    replaced += CString(v.substr(q));
    entry = replaced;
  }
  numbers[index] = number;
}

// ---- Colours ---------------------------------------------------------------

BOOL CoRIXRichEditCtrl::CRtfColorTable::NextEntry(std::string_view text, int& pos) {
  const size_t from = static_cast<size_t>(pos);
  const size_t a = text.find(';', from);
  const size_t b = text.find('}', from);
  if (b == std::string_view::npos) {
    pos = -1;
    return FALSE;
  }
  if (a == std::string_view::npos || b < a) {
    pos = static_cast<int>(b + 1);
    return FALSE;
  }
  pos = static_cast<int>(a + 1);
  const size_t another = text.find(';', a + 1);
  return another != std::string_view::npos && another < b;
}

bool CoRIXRichEditCtrl::CRtfColorTable::IsEntryText(const CString& entry) const { return entry.Find(';') >= 0; }

int CoRIXRichEditCtrl::CRtfColorTable::GetNumber(int index, const CString& entry) {
  (void)entry;
  return index;
}

CString CoRIXRichEditCtrl::CRtfColorTable::GetKey(const CString& entry) {
  CString key = entry;
  key.Remove(';');
  key.Trim();
  return key.IsEmpty() ? CString("default") : key;
}

void CoRIXRichEditCtrl::CRtfColorTable::SetNumber(int index, int number) { numbers[index] = number; }

// ---- Fonts -----------------------------------------------------------------

int CoRIXRichEditCtrl::CRtfTableMap::SmallestFreeNumber(int from) const {
  for (int n = from;; ++n) {
    bool used = false;
    for (int i = 0; i < GetCount() && !used; ++i) used = numbers[i] == n;
    if (!used) return n;
  }
}

int CoRIXRichEditCtrl::CRtfFontTable::NextFreeNumber() { return SmallestFreeNumber(0); }

BOOL CoRIXRichEditCtrl::CRtfFontTable::NextEntry(std::string_view text, int& pos) {
  const size_t from = static_cast<size_t>(pos);
  const size_t a = text.find('{', from);
  const size_t b = text.find('}', from);
  if (b == std::string_view::npos) {
    pos = -1;
    return FALSE;
  }
  if (a == std::string_view::npos || b < a) {
    pos = static_cast<int>(b);
    return FALSE;
  }
  // Skip the group opened at a, nested groups counted.
  int depth = 0;
  size_t q = a;
  for (; q < text.size(); ++q) {
    if (text[q] == '\\') {
      ++q;  // an escaped brace is text
      continue;
    }
    if (text[q] == '{') ++depth;
    if (text[q] == '}' && --depth == 0) break;
  }
  if (q >= text.size()) {
    pos = -1;
    return FALSE;
  }
  pos = static_cast<int>(q + 1);
  const size_t nextOpen = text.find('{', q + 1);
  const size_t nextClose = text.find('}', q + 1);
  if (nextClose == std::string_view::npos) {
    pos = -1;
    return FALSE;
  }
  if (nextOpen != std::string_view::npos && nextOpen < nextClose) return TRUE;
  pos = static_cast<int>(nextClose);
  return FALSE;
}

bool CoRIXRichEditCtrl::CRtfFontTable::IsEntryText(const CString& entry) const { return entry.Find('{') >= 0; }

int CoRIXRichEditCtrl::CRtfFontTable::GetNumber(int index, const CString& entry) {
  (void)index;
  return NumberAfter(entry, "\\f");
}

CString CoRIXRichEditCtrl::CRtfFontTable::GetKey(const CString& entry) { return GroupKey(entry); }

void CoRIXRichEditCtrl::CRtfFontTable::SetNumber(int index, int number) { ReplaceNumberWord(index, "\\f", number); }

BOOL CoRIXRichEditCtrl::CRtfFontTable::SetUniformFont(CRtfBlockBuffer& text) {
  if (text.GetCount() < 1) return FALSE;
  text.Join();
  int start = -1;
  int end = -1;
  Parse(text, "\\fonttbl", start, end);
  if (start < 0) return FALSE;
  for (int i = 0; i < GetCount(); ++i) {
    CString key = keys[i];
    key.Remove('_');
    if (key.CompareNoCase("symbol") == 0 || key.IsEmpty()) continue;
    CString& entry = entries[i];
    // The name as the entry writes it: the key may have had a "_" added to
    // tell it from another font of that name, and a name may hold one itself.
    const CString name = GroupKey(entry);
    if (name.IsEmpty()) continue;
    const std::string_view v = entry.View();
    const size_t semi = v.rfind(';');
    const size_t at = v.rfind(name.View(), semi == std::string_view::npos ? v.size() : semi);
    if (at == std::string_view::npos) continue;
    CString renamed(v.substr(0, at));
    renamed += "gill sans MT";
    renamed += CString(v.substr(at + static_cast<size_t>(name.GetLength())));
    entry = renamed;
  }
  const std::string_view doc = FirstBlock(text);
  // `end` is the table's closing brace.
  const size_t after = static_cast<size_t>(end) < doc.size() ? static_cast<size_t>(end) + 1 : doc.size();
  std::string rebuilt(doc.substr(0, static_cast<size_t>(start)));
  rebuilt += Format().View();
  rebuilt += doc.substr(after);
  text.Clear();
  text.AppendCopy(rebuilt.c_str(), static_cast<int>(rebuilt.size()) + 1);
  return TRUE;
}

// ---- Styles ----------------------------------------------------------------

int CoRIXRichEditCtrl::CRtfStyleTable::NextFreeNumber() { return SmallestFreeNumber(1); }

int CoRIXRichEditCtrl::CRtfStyleTable::GetNumber(int index, const CString& entry) {
  (void)index;
  const int n = NumberAfter(entry, "\\s");
  return n < 0 ? 0 : n;
}

CString CoRIXRichEditCtrl::CRtfStyleTable::GetKey(const CString& entry) {
  CString key = GroupKey(entry);
  key.Trim();
  return key;
}

void CoRIXRichEditCtrl::CRtfStyleTable::SetNumber(int index, int number) { ReplaceNumberWord(index, "\\s", number); }
