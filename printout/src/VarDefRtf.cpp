// The printout variables as RTF: the printout ahead of the calculation
// output, and the coloured form that becomes the editor document's first
// text.
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#include "RtfWriter.h"
#include "VarDef.h"
#include "ZODEDUR.h"
#include "kesufile.h"
#include "kesupath.h"
#include "oRIXSubData.h"
#include "winfiles.h"

namespace {

// User text for RTF.
std::string Esc(const CString& text) { return richtext::RtfEscape(text.GetString()); }

// A number with `digits` decimals and "." as decimal point, whatever the
// locale, as "%.*lf" writes it: a negative count means six decimals. A
// damaged document's count is bounded, so that it cannot ask for a huge
// text.
std::string Number(double value, int digits) {
  constexpr int kMaxDigits = 1000;
  if (digits < 0) digits = 6;
  if (digits > kMaxDigits) digits = kMaxDigits;
  std::string buffer(static_cast<size_t>(digits) + 400, '\0');
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, digits);
  return result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : std::string("0");
}

// A new empty file of its own in the temporary folder; "" when none can be
// made. The project folder is never written into.
CString NewTempFile() {
  char folder[MAX_PATH + 1] = {};
  char name[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH || GetTempFileNameA(folder, "kvd", 0, name) == 0) return CString();
  return CString(name);
}

bool WriteBytes(const CString& path, const unsigned char* bytes, int length) {
  return length >= 0 &&
         KesuWriteFile(KesuToNativePath(path), std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length))) == 0;
}

// Which of the two tables of the normal printout is open.
enum class Table { None, Variables, Imported };

class RtfPrinter {
 public:
  explicit RtfPrinter(bool coloured) : coloured_(coloured) {}

  void Open(const CString& path) {
    static const char kHeader[8] = {'n', 'o', 'l', 'o', 'g', 'o', '\0', '\0'};
    ZODEDUR_Open(path, 0, 1, 0, kHeader);
  }

  // The variables and sums sit in a table of their own, the imported values
  // in another with the wide column first.
  void Row(Table kind, const std::string& first, const std::string& second) {
    if (coloured_ || table_ != kind) {
      EndTable();
      const double variables[2] = {6.0, 10.0};
      const double imported[2] = {10.0, 6.0};
      ZODEDUR_BeginTable(2, kind == Table::Imported ? imported : variables);
      ZODEDUR_SetHeaderRow(nullptr);
      table_ = kind;
    }
    ZODEDUR_AddText(("\\ql " + first).c_str());
    ZODEDUR_AddText(second.c_str());
    if (coloured_) EndTable();
  }

  void Paragraph(int style, const std::string& text) {
    EndTable();
    ZODEDUR_AddStyledText(style, text.c_str());
  }

  // FALSE when the bytes are no picture the writer knows or cannot be
  // passed on.
  bool Picture(const CVarDef::CVarDefFileEntry& entry) {
    EndTable();
    const CString file = NewTempFile();
    bool added = false;
    if (!file.IsEmpty() && WriteBytes(file, entry.fileBytes, entry.fileLength)) {
      added = ZODEDUR_AddPicture(file, 0, entry.dWidth, entry.dHeight) != FALSE;
    }
    if (!file.IsEmpty()) DeleteFileA(file);
    return added;
  }

  void EndTable() {
    if (table_ != Table::None) ZODEDUR_EndTable();
    table_ = Table::None;
  }

  // The extra end of a table after the last entry, whether one is open or not.
  void Finish() {
    ZODEDUR_EndTable();
    table_ = Table::None;
  }

 private:
  bool coloured_;
  Table table_ = Table::None;
};

std::string Formatted(const CVarDef::CVarDefEntry& entry, const CString& text) {
  CString rtf(Esc(text).c_str());
  CVarDef::FormatRtfText(rtf, entry.format, entry.textHeight);
  return rtf.GetString();
}

}  // namespace

void CVarDef::FormatRtfText(CString& text, int format, int textHeight) {
  static const struct {
    int bit;
    const char* word;
  } kWords[] = {{kBold, "\\b "},      {kItalic, "\\i "}, {kUnderline, "\\ul "},
                {kCentered, "\\qc "}, {kRight, "\\qr "}, {kJustified, "\\qj "}};
  for (const auto& w : kWords) {
    if (format & w.bit) text = CString(w.word) + text;
  }
  if (textHeight != 0) {
    CString sized;
    sized.Format("\\fs%ld %s", 2L * textHeight, text.GetString());
    text = sized;
  }
}

BOOL CVarDef::WriteRtf(const CString& path, int mode) {
  const bool coloured = mode == 1;
  if (!coloured && !bPrint) return TRUE;
  Recalculate();
  // The computed part is coloured in the editor's form, so that the editor
  // recognises it as formula text.
  const std::string on = coloured ? "\\ql\\cf2 " : "\\ql ";
  const std::string off = coloured ? "\\cf1  " : " ";

  BOOL result = TRUE;
  RtfPrinter printer(coloured);
  printer.Open(path);
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    const CVarDefEntry* entry = entries[i];
    if (entry == nullptr) continue;
    switch (entry->type) {
      case kVariable: {
        const auto* v = static_cast<const CVarDefVariable*>(entry);
        std::string second = on + Esc(v->varName) + " = ";
        if (v->val.IsFormula()) second += Esc(v->val.GetText()) + " = ";
        second += Number(v->val.GetValue(), v->digits) + off + Esc(v->unit);
        printer.Row(Table::Variables, Formatted(*v, v->desc), second);
        break;
      }
      case kFormula: {
        const auto* f = static_cast<const CVarDefFormula*>(entry);
        printer.Row(Table::Variables, Formatted(*f, f->desc),
                    on + Esc(f->val.GetText()) + " = " + Number(f->val.GetValue(), f->digits) + off + Esc(f->unit));
        break;
      }
      case kImpVal: {
        const auto* v = static_cast<const CVarDefImpVal*>(entry);
        CString source = v->value.varPath;
        source.Replace("\\", " - ");
        printer.Row(Table::Imported, Formatted(*v, source),
                    on + Esc(v->value.varName) + (coloured ? " == " : " = ") + Number(v->value.value, v->digits) +
                        off + Esc(v->value.unit));
        break;
      }
      case kTableSum: {
        const auto* s = static_cast<const CVarDefTableSum*>(entry);
        printer.Row(Table::Variables, Formatted(*s, s->desc),
                    on + Esc(s->varName) + " = " + Number(s->val, s->digits) + off + Esc(s->unit));
        break;
      }
      case kHeader:
        printer.Paragraph(-2, Formatted(*entry, static_cast<const CVarDefHeader*>(entry)->title));
        break;
      case kText:
        printer.Paragraph(0, Formatted(*entry, static_cast<const CVarDefText*>(entry)->text));
        break;
      case kPicture:
      case kSkizze: {
        // A picture without bytes prints nothing and leaves the tables open.
        const auto* file = static_cast<const CVarDefFileEntry*>(entry);
        if (coloured || file->fileLength <= 0) break;
        if (!printer.Picture(*file)) result = FALSE;
        break;
      }
      default:
        break;
    }
  }
  if (!coloured) {
    printer.Finish();
    if (bPageBreak) ZODEDUR_AddRtf("{\\page}");
  }
  if (!ZODEDUR_Close(0)) result = FALSE;
  return result;
}

void CVarDef::ConvertToDocument(CoRIXSubData* pDocument) {
  if (pDocument == nullptr) return;
  const CString path = NewTempFile();
  if (path.IsEmpty()) return;
  if (WriteRtf(path, 1)) {
    std::ifstream in(KesuToNativePath(path), std::ios::binary);
    std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The writer's pure blue becomes the editor's formula colour.
    const std::string blue = "\\red0\\green0\\blue255";
    const std::string formula = "\\red7\\green13\\blue255";
    for (size_t at = rtf.find(blue); at != std::string::npos; at = rtf.find(blue, at + formula.size())) {
      rtf.replace(at, blue.size(), formula);
    }
    pDocument->text.Clear();
    pDocument->text.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);  // with its terminating zero
    pDocument->isEmpty = 0;
    pDocument->bRepaste = 1;
  }
  DeleteFileA(path);
}
