// Tables of the editor: built, read and rewritten as RTF table rows.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "OleRichEditCtrl.h"

namespace {

// Opens the RTF group that BuildRtfTable closes with its final brace.
constexpr char kTableHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}"
    "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}"
    "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\f1\\fs20";
constexpr char kRowStart[] = "\\trowd\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3";
constexpr std::string_view kCellInTable = "\\pard\\intbl";

using npos_t = std::string_view::size_type;
constexpr npos_t kNone = std::string_view::npos;

// The next control word `word` at or after `from` that is not the start of
// a longer word ("\cell" is not "\cellx", "\row" not "\rowd").
npos_t FindWord(std::string_view text, std::string_view word, npos_t from, npos_t limit = kNone) {
  // The limit applies to where the word starts. A hit that turns out to be part of a longer word
  // is passed over, and the search resumes one character further on.
  for (npos_t at = text.find(word, from); at != kNone && at < limit; at = text.find(word, at + 1)) {
    const npos_t after = at + word.size();
    if (after >= text.size() || !std::isalpha(static_cast<unsigned char>(text[after]))) return at;
  }
  return kNone;
}

// Reads the number of a "\cellx" word at `at`; false without digits.
bool ReadCellEdge(std::string_view text, npos_t at, int* value, npos_t* after) {
  // Skips the six characters of "\cellx", then takes an optional minus and at most nine digits, so
  // the number fits into an int. For "\cellx1440\pard" the value is 1440 and after points at the
  // backslash of "\pard".
  npos_t p = at + 6;
  const npos_t digits = p + (p < text.size() && text[p] == '-' ? 1 : 0);
  npos_t q = digits;
  while (q < text.size() && q - digits < 9 && std::isdigit(static_cast<unsigned char>(text[q]))) ++q;
  if (q == digits) return false;
  *value = std::atoi(std::string(text.substr(p, q - p)).c_str());
  *after = q;
  return true;
}

// Removes the cell paragraph opening, which CRtfTableRow::Format writes once per row itself. The
// search resumes at the place of the cut, so openings that follow each other directly go too.
std::string WithoutCellStart(std::string_view piece) {
  std::string out(piece);
  for (size_t at = out.find(kCellInTable); at != std::string::npos; at = out.find(kCellInTable, at))
    out.erase(at, kCellInTable.size());
  return out;
}

// UTF-8 as UTF-16 code units with a terminating zero. A byte that does not
// start a valid sequence stands for the character of its own value.
std::vector<WCHAR> Utf16Units(std::string_view text) {
  std::vector<WCHAR> out;
  out.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length; 0 marks a byte that cannot start a sequence. For E2 82 AC
    // the length is 3 and the bits add up from 0x2 over 0x82 to 0x20AC, the euro sign.
    const int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Rejects characters coded longer than necessary and values beyond the Unicode range. Their
    // bytes are then taken one by one.
    if (valid && length > 1 && (c < (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u) || c > 0x10FFFF)) valid = false;
    if (!valid) {
      out.push_back(static_cast<WCHAR>(b));
      ++i;
      continue;
    }
    i += static_cast<size_t>(length);
    if (c >= 0x10000) {
      // Characters above 0xFFFF need two units: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D
      // and 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<WCHAR>(0xD800 + (c >> 10)));
      out.push_back(static_cast<WCHAR>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<WCHAR>(c));
    }
  }
  out.push_back(0);
  return out;
}

}  // namespace

// The arrays are copied by Copy because MFC arrays have no assignment. Copying an array onto
// itself is not allowed, hence the test for self-assignment.
COleRichEditCtrl::CRtfTableRow& COleRichEditCtrl::CRtfTableRow::operator=(const CRtfTableRow& other) {
  if (this == &other) return *this;
  deleted = other.deleted;
  cellCount = other.cellCount;
  cellRight.Copy(other.cellRight);
  cellTexts.Copy(other.cellTexts);
  props = other.props;
  start = other.start;
  end = other.end;
  return *this;
}

// Writes the row in the order ParseRtfTables expects: properties, right edges, then the texts,
// each closed by "\cell". Edges 1000 and 2000 with the texts " a" and " b" give
// "\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row" when props is empty. The loops follow
// the arrays, not cellCount.
int COleRichEditCtrl::CRtfTableRow::Format(CString& out) const {
  out = "\\trowd";
  out += props;
  for (INT_PTR i = 0; i < cellRight.GetSize(); ++i) out.AppendFormat("\\cellx%ld", static_cast<long>(cellRight[i]));
  out += "\\pard\\intbl";
  for (INT_PTR i = 0; i < cellTexts.GetSize(); ++i) {
    out += cellTexts[i];
    out += "\\cell";
  }
  out += "\\row";
  return 1;
}

void COleRichEditCtrl::BuildRtfTable(int rows, int cols, const CArray<int, int>& widths, const CStringArray& texts,
                                     CString& out) {
  out = kTableHeader;
  int index = 0;
  for (int r = 0; r < rows; ++r) {
    out += kRowStart;
    int right = 0;
    for (int c = 0; c < cols; ++c) {
      // RTF wants the right edge of a cell, not its width, so the widths are summed: 1000 and 1500
      // become "\cellx1000" and "\cellx2500". A missing width counts as 0.
      right += c < widths.GetSize() ? widths[c] : 0;
      out.AppendFormat("\\cellx%d", right);
    }
    out += "\\pard\\intbl";
    for (int c = 0; c < cols; ++c, ++index) {
      // The index runs on across rows, so the texts lie row by row: with three columns, row 1,
      // column 2 is text 5. The blank before a text ends the control word in front of it; without
      // it "\intbl" and "abc" would merge into one word.
      if (index < texts.GetSize() && !texts[index].IsEmpty())
        out.AppendFormat(" %s%s", static_cast<LPCSTR>(texts[index]), "\\cell");
      else
        out += "\\cell";
    }
    out += "\\row";
  }
  out += "\\par}";
}

void COleRichEditCtrl::InsertTable(int rows, int cols, const CArray<int, int>& widths, const CStringArray& texts) {
  CString rtf;
  BuildRtfTable(rows, cols, widths, texts, rtf);
  // Handed over as Unicode, so that cell texts beyond ASCII arrive as they
  // are and not through a code page; the control reads a text that starts
  // with "{\rtf" as RTF.
  const std::vector<WCHAR> wide = Utf16Units(std::string_view(rtf, static_cast<size_t>(rtf.GetLength())));
  SETTEXTEX st{ST_KEEPUNDO | ST_SELECTION, CP_UNICODE};
  SendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st), reinterpret_cast<LPARAM>(wide.data()));
}

int COleRichEditCtrl::ParseRtfTables(const CString& text, CRtfTableRowArray& rows) {
  return ParseRtfTables(std::string_view(text, static_cast<size_t>(text.GetLength())), rows);
}

// Returns the number of rows read, or -1 for nested tables, which are not taken apart. At the
// first damaged or incomplete row it stops and keeps the rows before it. In
// "\trowd\cellx1000\pard\intbl a\cell\row" it finds the edge 1000 and the text " a", with start 0
// and end 38.
int COleRichEditCtrl::ParseRtfTables(std::string_view text, CRtfTableRowArray& rows) {
  rows.RemoveAll();
  if (text.find("\\nestcell") != kNone) return -1;
  for (npos_t at = FindWord(text, "\\trowd", 0); at != kNone; at = FindWord(text, "\\trowd", at)) {
    CRtfTableRow row;
    row.start = static_cast<int>(at);
    const npos_t after = at + 6;
    const npos_t intbl = FindWord(text, "\\intbl", after);
    // Edges count only up to the cell paragraph; a "\cellx" behind it belongs to a later row.
    const npos_t limit = intbl == kNone ? text.size() : intbl;
    npos_t firstEdge = FindWord(text, "\\cellx", after, limit);
    npos_t cursor = after;
    if (firstEdge == kNone) {
      // A row without cells: its properties run to the cell paragraph.
      npos_t propsEnd = limit;
      // "\pard" is left out of the properties because Format writes it again in front of "\intbl".
      if (intbl != kNone && intbl >= after + 5 && text.substr(intbl - 5, 5) == std::string_view("\\pard")) propsEnd = intbl - 5;
      row.props = CString(std::string(text.substr(after, propsEnd - after)).c_str());
      cursor = propsEnd;
    } else {
      row.props = CString(std::string(text.substr(after, firstEdge - after)).c_str());
      bool damaged = false;
      for (npos_t edge = firstEdge; edge != kNone; edge = FindWord(text, "\\cellx", cursor, limit)) {
        int value = 0;
        if (!ReadCellEdge(text, edge, &value, &cursor)) {
          damaged = true;
          break;
        }
        row.cellRight.Add(value);
      }
      if (damaged) break;
    }
    row.cellCount = static_cast<int>(row.cellRight.GetSize());
    // Each "\cell" closes the text since the previous boundary.
    bool complete = true;
    for (int c = 0; c < row.cellCount; ++c) {
      const npos_t cell = FindWord(text, "\\cell", cursor);
      const npos_t rowEnd = FindWord(text, "\\row", cursor);
      // A "\row" before the next "\cell" means the row has fewer texts than edges, so it is not
      // taken over.
      if (cell == kNone || (rowEnd != kNone && rowEnd < cell)) {
        complete = false;
        break;
      }
      row.cellTexts.Add(CString(WithoutCellStart(text.substr(cursor, cell - cursor)).c_str()));
      cursor = cell + 5;
    }
    const npos_t rowEnd = complete ? FindWord(text, "\\row", cursor) : kNone;
    if (rowEnd == kNone) break;
    // The end lies just behind "\row", so start and end enclose exactly the piece that Format's
    // output can replace.
    row.end = static_cast<int>(rowEnd + 4);
    rows.Add(row);
    at = rowEnd + 4;
  }
  return static_cast<int>(rows.GetSize());
}

// Replaces an edge wherever its value occurs in the text, in whichever row. Values are compared
// with the original text only, so nothing is replaced twice: with old edges 1000 and 2000 and new
// ones 2000 and 3000, 1000 becomes 2000 and stays so. Edges without a match are copied unchanged.
CString COleRichEditCtrl::ReplaceCellEdges(const CString& rtf, const CArray<int, int>& oldRight,
                                           const CArray<int, int>& newRight) {
  const std::string_view text(rtf, static_cast<size_t>(rtf.GetLength()));
  const INT_PTR pairs = std::min(oldRight.GetSize(), newRight.GetSize());
  std::string out;
  npos_t copied = 0;
  for (npos_t at = FindWord(text, "\\cellx", 0); at != kNone; at = FindWord(text, "\\cellx", at + 1)) {
    int value = 0;
    npos_t after = 0;
    if (!ReadCellEdge(text, at, &value, &after)) continue;
    for (INT_PTR i = 0; i < pairs; ++i) {
      if (oldRight[i] != value) continue;
      out.append(text.substr(copied, at - copied));
      out += "\\cellx" + std::to_string(newRight[i]);
      // Marks how far the source has been used up; the text from here to the next replaced edge is
      // copied in one piece.
      copied = after;
      break;
    }
  }
  out.append(text.substr(copied));
  return CString(out.c_str());
}

// Streams the selection out as RTF, lets change rewrite it and streams the result back over the
// same selection. The selection must therefore not move in between.
void COleRichEditCtrl::RewriteSelection(const std::function<CString(const CString&)>& change, bool keepSelection) {
  long start = 0;
  long end = 0;
  CRichEditCtrl::GetSel(start, end);
  CRtfBlockBuffer buffer;
  StreamOut(buffer, TRUE);
  // The stream ends with a zero byte counted in its size.
  const CString rtf(buffer.GetCount() ? buffer.GetBlock(0) : "");
  const CString changed = change(rtf);
  // StreamIn accepts exactly one block and otherwise loads the template over the whole text, so
  // the old block has to go before the new one is added.
  buffer.Clear();
  buffer.AppendCopy(changed, changed.GetLength());
  StreamIn(buffer, TRUE);
  if (keepSelection) SetSel(start, end);
  SetFocus();
}

void COleRichEditCtrl::SetTableColumnWidths(const CArray<int, int>& oldRight, const CArray<int, int>& newRight) {
  // The selection can be restored by position because changed edges leave the number of characters
  // alone.
  RewriteSelection([&](const CString& rtf) { return ReplaceCellEdges(rtf, oldRight, newRight); }, true);
}

void COleRichEditCtrl::NormaliseSelectedTables() {
  RewriteSelection(
      [](const CString& rtf) {
        CRtfTableRowArray rows;
        CString out = rtf;
        // Covers both -1 for nested tables and 0 for no rows; the RTF then goes back unchanged.
        if (ParseRtfTables(rtf, rows) <= 0) return out;
        // From the last row to the first: the earlier offsets stay true.
        for (INT_PTR i = rows.GetSize() - 1; i >= 0; --i) {
          CString row;
          rows[i].Format(row);
          out = out.Left(rows[i].start) + row + out.Mid(rows[i].end);
        }
        return out;
      },
      false);
}
