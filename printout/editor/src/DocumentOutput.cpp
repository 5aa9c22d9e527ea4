#include <cstring>
#include <exception>
#include <initializer_list>
#include <string>

#include "DIZORADI.h"
#include "afxfile.h"
#include "Double.h"
#include "ProgramDirs.h"
#include "RegSettings.h"
#include "RtfText.h"
#include "TreloManager.h"
#include "ZODEDUR.h"
#include "ZUXParser.h"
#include "kesupath.h"
#include "oRIXOutput.h"
#include "oRIXRichEditCtrl.h"
#include "oRIXSubData.h"

namespace {

std::string BlockString(const CRtfBlockBuffer& text) {
  return text.GetCount() >= 1 ? std::string(orix::BlockText(text.GetBlock(0), text.GetBlockSize(0))) : std::string();
}

void SetBlock(CRtfBlockBuffer& text, const std::string& s) {
  text.Clear();
  text.AppendCopy(s.c_str(), static_cast<int>(s.size()) + 1);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The template is read whole. A template that cannot be opened throws the
// file exception out to the caller, so that no printout is written with
// tables the user did not choose.
std::string ReadTemplate(LPCSTR path) {
  CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
  std::string out(static_cast<size_t>(file.GetLength()), '\0');
  UINT got = 0;
  while (got < out.size()) {
    const UINT n = file.Read(out.data() + got, static_cast<UINT>(out.size() - got));
    if (n == 0) break;
    got += n;
  }
  out.resize(got);
  return out;
}

// Merges one table of the text into the template's and renumbers the
// text's references. Tables are parsed right before their words are
// renumbered, so that the offsets are those of the current text.
void MergeTable(CoRIXRichEditCtrl::CRtfTableMap& document, CoRIXRichEditCtrl::CRtfTableMap& model,
                const std::string& templateText, const char* keyword, std::initializer_list<const char*> words,
                CRtfBlockBuffer& text) {
  int start = -1;
  int end = -1;
  document.Parse(text, keyword, start, end);
  int modelStart = -1;
  int modelEnd = -1;
  model.Parse(std::string_view(templateText), keyword, modelStart, modelEnd);
  if (start < 0) return;  // no table: the references stay as they are
  CArray<int, int> oldNumbers;
  CArray<int, int> newNumbers;
  for (int i = 0; i < document.GetCount(); ++i) {
    CString key = document.GetKeyAt(i);
    key.Remove('_');
    int index = model.Lookup(key);
    if (index < 0) index = model.Add(model.NextFreeNumber(), document.GetEntry(i), key);
    oldNumbers.Add(document.GetNumberAt(i));
    newNumbers.Add(model.GetNumberAt(index));
  }
  for (const char* word : words) RenumberControlWords(oldNumbers, newNumbers, word, text, start, end);
}

// Removes every real occurrence of a control word with its blank. A blank
// stays where the word ended another control word's parameter and text
// follows, so that the word before keeps its end ("\\cf1\\ulwave a" becomes
// "\\cf1 a", not "\\cf1a").
void RemoveControlWord(std::string& s, const char* word) {
  const size_t length = std::strlen(word);
  std::string out;
  out.reserve(s.size());
  size_t at = 0;
  size_t p = 0;
  while ((p = orix::FindWord(s, word, p, s.size())) != std::string_view::npos) {
    size_t q = p + length;
    if (q < s.size() && (orix::IsLetter(s[q]) || orix::IsDigit(s[q]))) {
      p = q;  // a longer word ("\\ulwavex"), not this one
      continue;
    }
    const bool blank = q < s.size() && s[q] == ' ';
    if (blank) ++q;
    // Does a control word end right before it?
    size_t k = p;
    while (k > 0 && (orix::IsLetter(s[k - 1]) || orix::IsDigit(s[k - 1]) || s[k - 1] == '-')) --k;
    const bool afterWord = k < p && k > 0 && s[k - 1] == '\\' && orix::IsRealBackslash(s, k - 1);
    const bool textFollows = q < s.size() && s[q] != '\\' && s[q] != '{' && s[q] != '}' && s[q] != '\r' && s[q] != '\n';
    out.append(s, at, p - at);
    if (afterWord && textFollows) out += ' ';
    at = q;
    p = q;
  }
  out.append(s, at, std::string::npos);
  s.swap(out);
}

}  // namespace

int RenumberControlWords(const CArray<int, int>& oldNumbers, const CArray<int, int>& newNumbers, const char* word,
                         CRtfBlockBuffer& text, int from, int to) {
  const std::string source = BlockString(text);
  const std::string_view v(source);
  const size_t length = std::strlen(word);
  std::string out;
  out.reserve(source.size() + source.size() / 8);
  size_t at = 0;
  size_t p = 0;
  while ((p = orix::FindWord(v, word, p, v.size())) != std::string_view::npos) {
    size_t q = p + length;
    const bool inside = from >= 0 && to >= 0 && static_cast<int>(p) >= from && static_cast<int>(p) <= to;
    if (inside || q >= v.size() || !orix::IsDigit(v[q])) {
      p = q;
      continue;
    }
    int n = 0;
    size_t digits = 0;
    while (digits < 3 && q < v.size() && orix::IsDigit(v[q])) {
      n = n * 10 + (v[q] - '0');
      ++q;
      ++digits;
    }
    int match = -1;
    for (int i = 0; i < oldNumbers.GetSize() && i < newNumbers.GetSize(); ++i) {
      if (oldNumbers[i] == n) match = i;
    }
    if (match >= 0) {
      out.append(v.substr(at, p + length - at));
      out += std::to_string(newNumbers[match]);
      at = q;
    }
    p = q;
  }
  out.append(v.substr(at));
  SetBlock(text, out);
  return 1;
}

BOOL PrepareOutputRtf(const char* templatePath, CRtfBlockBuffer& text, CRtfHeaderTables* tables) {
  const std::string model = ReadTemplate(templatePath != nullptr ? templatePath : "");
  text.Join();
  CoRIXRichEditCtrl::CRtfColorTable colours;
  CoRIXRichEditCtrl::CRtfColorTable modelColours;
  MergeTable(colours, modelColours, model, "\\colortbl", {"\\cf", "\\cb", "\\highlight"}, text);
  CoRIXRichEditCtrl::CRtfFontTable fonts;
  CoRIXRichEditCtrl::CRtfFontTable modelFonts;
  MergeTable(fonts, modelFonts, model, "\\fonttbl", {"\\f"}, text);
  CoRIXRichEditCtrl::CRtfStyleTable styles;
  CoRIXRichEditCtrl::CRtfStyleTable modelStyles;
  MergeTable(styles, modelStyles, model, "\\stylesheet", {"\\s"}, text);
  if (tables != nullptr) {
    tables->colours = modelColours.GetCount() > 0 ? modelColours.Format() : CString();
    tables->fonts = modelFonts.GetCount() > 0 ? modelFonts.Format() : CString();
    tables->styles = modelStyles.GetCount() > 0 ? modelStyles.Format() : CString();
  }

  std::string s = BlockString(text);
  // The body only: the document's own header goes (the file's header holds
  // the merged tables). Without a generator group, after the last table.
  const size_t generator = s.find("{\\*\\generator");
  if (generator != std::string::npos) {
    s.erase(0, generator);
  } else {
    size_t cut = std::string::npos;
    for (const char* keyword : {"{\\colortbl", "{\\fonttbl", "{\\stylesheet"}) {
      const size_t at = s.find(keyword);
      if (at == std::string::npos) continue;
      int depth = 0;
      size_t end = at;
      for (; end < s.size(); ++end) {
        if (s[end] == '\\') {
          ++end;
          continue;
        }
        if (s[end] == '{') ++depth;
        if (s[end] == '}' && --depth == 0) break;
      }
      if (end < s.size() && (cut == std::string::npos || end + 1 > cut)) cut = end + 1;
    }
    if (cut != std::string::npos) {
      s.erase(0, cut);
    } else if (s.compare(0, 6, "{\\rtf1") == 0) {
      // A whole document is never embedded: its opening goes.
      s.erase(0, 6);
    }
  }
  ReplaceAll(s, "\\viewkind4", "\\viewkind1");
  ReplaceAll(s, TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "RichEditCtrl", "[Seitenumbruch]"), "\\page ");
  RemoveControlWord(s, "\\ulwave");
  ReplaceAll(s, "/*", "\\v ");
  ReplaceAll(s, "*/", "\\v0 ");
  ReplaceAll(s, "\\trowd", "\\trowd\\trkeep");
  const size_t last = s.rfind('}');
  if (last != std::string::npos) s.erase(last, 1);
  SetBlock(text, s);
  return TRUE;
}

BOOL WriteRtfDocument(const char* path, int iPage, const char* version, const CRtfBlockBuffer& text) {
  if (path == nullptr) return FALSE;
  CRtfBlockBuffer copy;
  copy.CopyFrom(text);
  CRtfHeaderTables tables;
  if (!PrepareOutputRtf(theRegSettings.Vorlage, copy, &tables)) return FALSE;
  std::string output(path);
  output = output.substr(0, output.size() >= 4 ? output.size() - 4 : 0) + ".rtf";
  std::string header = "nologo";
  header += '\0';
  header += "Name=VQ-\\i o\\i0 RIX";
  header += '\0';
  header += "Titel=oRIX";
  header += '\0';
  header += "Version=V ";
  if (version != nullptr) header += version;
  header += '\0';
  header += '\0';
  ZODEDUR_Reset();
  ZODEDUR_SetFileName(nullptr, output.c_str());
  ZODEDUR_Open("", 0, 1, iPage, header.c_str());
  ZODEDUR_SetHeaderTables(tables.colours, tables.fonts, tables.styles);
  ZODEDUR_AddRtf(copy.GetCount() == 1 ? copy.GetBlock(0) : "");
  return ZODEDUR_Close(0);
}

int CalculateDocument(CRtfBlockBuffer& text, const COLORREF* formulaColour, CoRIXSubData* document, int mode) {
  (void)mode;
  try {
    CZUXParser* parser = document != nullptr ? document->ownerParser : nullptr;
    if (parser != nullptr) parser->RemoveAllVariables();
    if (document != nullptr) document->Recalculate(TRUE);
    const bool owner = document != nullptr && document->HasOwner();
    if (owner) document->RunScriptEvent(3);
    CoRIXRichEditCtrl::CFormulaArray formulas;
    CoRIXRichEditCtrl::RunFormulas(text, formulaColour != nullptr ? *formulaColour : kFormulaColour, formulas,
                                   document != nullptr ? document->session : 0, nullptr, parser, nullptr);
    if (owner) document->RunScriptEvent(4);
    if (document != nullptr && parser != nullptr) {
      CDouble value(0.0, parser);
      for (int i = 0; i < document->exportValues.GetSize(); ++i) {
        CoRIXSubData::CVariableDef& v = document->exportValues[i];
        // Each value on its own: a warning left by earlier formulas is not its.
        parser->m_Warnings.RemoveAll();
        value.SetText(v.varName);
        const double result = value.GetValue();
        // A value that cannot be evaluated is left out of this export only;
        // its definition stays with the document.
        v.bSkipExport = parser->m_Warnings.GetSize() > 0;
        if (!v.bSkipExport) v.val = result;
      }
    }
  } catch (const std::exception&) {
    return 10;
  } catch (...) {
    return 10;
  }
  return 0;
}
