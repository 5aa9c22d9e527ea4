#include "RichText.h"

#include <algorithm>
#include <cstring>

namespace richtext {

// ---------------------------------------------------------------------------
// Text encodings

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::u32string FromUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b < 0x80) {
      out += b;
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07, min = 0x10000;
    } else {
      out += 0xFFFD;
      ++i;
      continue;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {
      out += 0xFFFD;
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((t & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (t & 0x3F);
    }
    if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += 0xFFFD;
      ++i;
      continue;
    }
    out += c;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

namespace {
// Code points of the bytes 0x80..0x9F; the five bytes the code page leaves
// free stand for the control characters of the same number.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

char32_t FromCp1252(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80];
  return b;
}

int ToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return 0x80 + i;
  return -1;
}

// ---------------------------------------------------------------------------
// Formats

CharFormat MergeCharFormat(const CharFormat& format, uint32_t mask, const CharFormat& value) {
  CharFormat f = format;
  const uint32_t effectBits = mask & (kMaskBold | kMaskItalic | kMaskStrikeout | kMaskProtected |
                                      kMaskSmallCaps | kMaskAllCaps | kMaskHidden | kMaskSubscript);
  f.effects = (f.effects & ~effectBits) | (value.effects & effectBits);
  if (mask & kMaskColor) {
    f.effects = (f.effects & ~kAutoColor) | (value.effects & kAutoColor);
    f.color = value.color;
  }
  if (mask & kMaskBackColor) {
    f.effects = (f.effects & ~kAutoBackColor) | (value.effects & kAutoBackColor);
    f.backColor = value.backColor;
  }
  if (mask & (kMaskUnderline | kMaskUnderlineType)) f.underline = value.underline;
  if (mask & kMaskSize) f.height = value.height;
  if (mask & kMaskOffset) f.offset = value.offset;
  if (mask & kMaskFace) {
    f.face = value.face;
    f.pitchFamily = value.pitchFamily;
    if (!(mask & kMaskCharset)) f.charset = value.charset;
  }
  if (mask & kMaskCharset) f.charset = value.charset;
  if (f.effects & kAutoColor) f.color = 0;
  if (f.effects & kAutoBackColor) f.backColor = 0;
  return f;
}

void CanonicalizeCharFormat(CharFormat& f) {
  f.effects &= kModelEffects;
  if ((f.effects & kSuperscript) && (f.effects & kSubscript)) f.effects &= ~kSubscript;
  if (f.effects & kAutoColor) f.color = 0;
  if (f.effects & kAutoBackColor) f.backColor = 0;
  f.color &= 0xFFFFFF;
  f.backColor &= 0xFFFFFF;
  if (f.underline > 9) f.underline = kUnderlineSingle;
  f.height = std::clamp(f.height, 10, 32760);
  f.height = (f.height + 5) / 10 * 10;
  f.offset = f.offset >= 0 ? (f.offset + 5) / 10 * 10 : -((-f.offset + 5) / 10 * 10);
  if ((f.pitchFamily >> 4) > 6) f.pitchFamily &= 0x0F;
  if ((f.pitchFamily & 0x0F) > 2) f.pitchFamily &= 0xF0;
}

void CanonicalizeParaFormat(ParaFormat& p) {
  if (p.alignment < kAlignLeft || p.alignment > kAlignJustify) p.alignment = kAlignLeft;
  if (p.style < -10 || p.style > kStyleNormal) p.style = kStyleNormal;
  if (p.lineSpacingRule > 5) p.lineSpacingRule = 0;
  if (p.lineSpacingRule <= 2) p.lineSpacing = 0;
  if (p.lineSpacingRule >= 3 && p.lineSpacing < 0) p.lineSpacing = -p.lineSpacing;
  if (p.lineSpacingRule == 3 && p.lineSpacing == 0) p.lineSpacingRule = 0;
  std::sort(p.tabs.begin(), p.tabs.end());
  p.tabs.erase(std::unique(p.tabs.begin(), p.tabs.end()), p.tabs.end());
  if (p.tabs.size() > 32) p.tabs.resize(32);
  if (p.numbering > kNumberUpperRoman) p.numbering = kNumberArabic;
  if (p.numbering == kNumberNone || p.numbering == kNumberBullet) {
    p.numberingStart = 1;
    p.numberingStyle = 0;
    if (p.numbering == kNumberNone) p.numberingTab = 0;
  }
  p.numberingStyle &= 0x0300;
}

ParaFormat Story::MergeParaFormat(const ParaFormat& format, uint64_t fields, const ParaFormat& v) {
  ParaFormat f = format;
  if (fields & kParaStartIndent) f.startIndent = v.startIndent;
  if (fields & kParaRightIndent) f.rightIndent = v.rightIndent;
  if (fields & kParaOffset) f.offset = v.offset;
  if (fields & kParaAlignment) f.alignment = v.alignment;
  if (fields & kParaTabs) f.tabs = v.tabs;
  if (fields & kParaNumbering) f.numbering = v.numbering;
  if (fields & kParaSpaceBefore) f.spaceBefore = v.spaceBefore;
  if (fields & kParaSpaceAfter) f.spaceAfter = v.spaceAfter;
  if (fields & kParaLineSpacing) {
    f.lineSpacingRule = v.lineSpacingRule;
    f.lineSpacing = v.lineSpacing;
  }
  if (fields & kParaStyle) f.style = v.style;
  if (fields & kParaNumberingStyle) f.numberingStyle = v.numberingStyle;
  if (fields & kParaNumberingTab) f.numberingTab = v.numberingTab;
  if (fields & kParaNumberingStart) f.numberingStart = v.numberingStart;
  CanonicalizeParaFormat(f);
  return f;
}

// ---------------------------------------------------------------------------
// Position index (a Fenwick tree over the paragraph lengths)

void LengthIndex::Reset(const std::vector<Paragraph>& paras) {
  std::vector<int> lengths;
  lengths.reserve(paras.size());
  for (const Paragraph& p : paras) lengths.push_back(p.Length());
  Reset(lengths);
}

void LengthIndex::Reset(const std::vector<int>& lengths) {
  const size_t n = lengths.size();
  tree_.assign(n + 1, 0);
  total_ = 0;
  for (size_t i = 0; i < n; ++i) {
    const int len = lengths[i];
    total_ += len;
    tree_[i + 1] += len;
    const size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
    if (parent <= n) tree_[parent] += tree_[i + 1];
  }
}

void LengthIndex::Update(int para, int delta) {
  total_ += delta;
  for (size_t i = static_cast<size_t>(para) + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

int LengthIndex::Prefix(int para) const {
  int sum = 0;
  for (size_t i = static_cast<size_t>(para); i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

int LengthIndex::Find(int pos, int* offset) const {
  // The largest index whose prefix sum is <= pos.
  size_t idx = 0;
  int rest = pos;
  size_t step = 1;
  while (step * 2 < tree_.size()) step *= 2;
  for (; step > 0; step /= 2) {
    const size_t next = idx + step;
    if (next < tree_.size() && tree_[next] <= rest) {
      idx = next;
      rest -= tree_[next];
    }
  }
  if (idx >= tree_.size() - 1) {  // at or past the end: the final mark
    idx = tree_.size() - 2;
    rest = Prefix(static_cast<int>(idx + 1)) - Prefix(static_cast<int>(idx)) - 1;
  }
  *offset = rest;
  return static_cast<int>(idx);
}

// ---------------------------------------------------------------------------
// Story

namespace {
std::string FormatKey(const CharFormat& f) {
  std::string key(reinterpret_cast<const char*>(&f.effects), sizeof f.effects);
  const int ints[] = {f.underline, f.height, f.offset, static_cast<int>(f.color), static_cast<int>(f.backColor),
                      f.charset, f.pitchFamily};
  key.append(reinterpret_cast<const char*>(ints), sizeof ints);
  key += f.face;
  return key;
}

int RunAtOffset(const Paragraph& p, int offset, int* runStart) {
  int start = 0;
  for (size_t i = 0; i < p.runs.size(); ++i) {
    if (offset < start + p.runs[i].length) {
      *runStart = start;
      return static_cast<int>(i);
    }
    start += p.runs[i].length;
  }
  *runStart = start;
  return static_cast<int>(p.runs.size());
}
}  // namespace

Story::Story() : Story(CharFormat{}) {}

Story::Story(const CharFormat& base) {
  const int f = Intern(base);
  paras_.emplace_back();
  paras_.back().markFormat = f;
  index_.Reset(paras_);
}

int Story::Intern(const CharFormat& format) {
  CharFormat f = format;
  CanonicalizeCharFormat(f);
  const std::string key = FormatKey(f);
  const auto it = formatLookup_.find(key);
  if (it != formatLookup_.end()) return it->second;
  formats_.push_back(f);
  const int index = static_cast<int>(formats_.size()) - 1;
  formatLookup_.emplace(key, index);
  return index;
}

int Story::Locate(int pos, int* offset) const {
  if (pos < 0) pos = 0;
  return index_.Find(pos, offset);
}

void Story::AppendText(std::u32string_view text, int format) {
  if (text.empty()) return;
  Paragraph& p = paras_.back();
  p.text.append(text);
  if (!p.runs.empty() && p.runs.back().format == format && !p.runs.back().picture)
    p.runs.back().length += static_cast<int>(text.size());
  else
    p.runs.push_back(Run{static_cast<int>(text.size()), format, nullptr});
}

void Story::AppendPicture(std::shared_ptr<const Picture> picture, int format) {
  Paragraph& p = paras_.back();
  p.text += kObjectChar;
  p.runs.push_back(Run{1, format, std::move(picture)});
}

void Story::EndParagraph(MarkKind mark, int markFormat) {
  Paragraph& p = paras_.back();
  p.mark = mark;
  p.markFormat = markFormat;
  Paragraph next;
  next.para = p.para;
  next.markFormat = markFormat;
  paras_.push_back(std::move(next));
}

void Story::MergeRuns(Paragraph& p) {
  std::vector<Run> merged;
  for (Run& r : p.runs) {
    if (r.length <= 0) continue;
    if (!merged.empty() && !r.picture && !merged.back().picture && merged.back().format == r.format)
      merged.back().length += r.length;
    else
      merged.push_back(std::move(r));
  }
  p.runs = std::move(merged);
}

void Story::Normalize() {
  if (paras_.empty()) {
    paras_.emplace_back();
    paras_.back().markFormat = 0;
  }
  for (auto& p : paras_) {
    MergeRuns(p);
    CanonicalizeParaFormat(p.para);
    for (CellDef& c : p.row.cells)
      if (!c.borders) c.borderWidth = 0;
  }
  // A row mark holds no text: text before it becomes a cell of its own.
  for (size_t i = 0; i < paras_.size(); ++i) {
    if (paras_[i].mark == MarkKind::Row && !paras_[i].text.empty()) {
      Paragraph row;
      row.para = paras_[i].para;
      row.mark = MarkKind::Row;
      row.markFormat = paras_[i].markFormat;
      row.row = std::move(paras_[i].row);
      paras_[i].mark = MarkKind::Cell;
      paras_[i].row = RowDef{};
      paras_.insert(paras_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(row));
    }
    if (paras_[i].mark != MarkKind::Paragraph) paras_[i].para.inTable = true;
    if (paras_[i].mark != MarkKind::Row) paras_[i].row = RowDef{};
  }
  // Rows are closed: table paragraphs after the last cell of a row that has
  // no row mark leave the table, and a row with cells gets its mark.
  size_t rowStart = 0;
  for (size_t i = 0; i <= paras_.size(); ++i) {
    const bool inTable = i < paras_.size() && paras_[i].para.inTable;
    if (inTable && paras_[i].mark == MarkKind::Row) {
      rowStart = i + 1;
      continue;
    }
    if (inTable) continue;
    // A table stretch [rowStart, i) without its row mark.
    if (rowStart < i) {
      size_t lastCell = i;
      for (size_t k = rowStart; k < i; ++k)
        if (paras_[k].mark == MarkKind::Cell) lastCell = k;
      if (lastCell == i) {
        for (size_t k = rowStart; k < i; ++k) paras_[k].para.inTable = false;
      } else {
        for (size_t k = lastCell + 1; k < i; ++k) paras_[k].para.inTable = false;
        Paragraph row;
        row.para = paras_[lastCell].para;
        row.mark = MarkKind::Row;
        row.markFormat = paras_[lastCell].markFormat;
        paras_.insert(paras_.begin() + static_cast<std::ptrdiff_t>(lastCell) + 1, std::move(row));
        ++i;
      }
    }
    rowStart = i + 1;
  }
  if (paras_.back().mark != MarkKind::Paragraph || paras_.back().para.inTable) {
    Paragraph last;
    last.para = paras_.back().para;
    last.para.inTable = false;
    last.markFormat = paras_.back().markFormat;
    paras_.push_back(std::move(last));
  }
  index_.Reset(paras_);
}

// Splits the paragraph at `offset` (a run boundary, run index `run`): the
// tail keeps the paragraph's format and mark; the head keeps the rest.
Paragraph Story::CutTail(Paragraph& p, int offset, int run) {
  Paragraph tail;
  tail.text = p.text.substr(static_cast<size_t>(offset));
  tail.runs.assign(p.runs.begin() + run, p.runs.end());
  tail.para = p.para;
  tail.mark = p.mark;
  tail.markFormat = p.markFormat;
  tail.row = p.row;
  p.text.resize(static_cast<size_t>(offset));
  p.runs.resize(static_cast<size_t>(run));
  return tail;
}

void Story::SplitRunAt(Paragraph& p, int offset) {
  int runStart = 0;
  const int r = RunAtOffset(p, offset, &runStart);
  if (r >= static_cast<int>(p.runs.size()) || runStart == offset) return;
  Run tail = p.runs[static_cast<size_t>(r)];
  tail.length = runStart + tail.length - offset;
  p.runs[static_cast<size_t>(r)].length = offset - runStart;
  p.runs.insert(p.runs.begin() + r + 1, tail);
}

int Story::InsertText(int pos, std::u32string_view text, int format) {
  int offset = 0;
  int pi = Locate(pos, &offset);
  pos = ParaStart(pi) + offset;
  if (paras_[static_cast<size_t>(pi)].mark == MarkKind::Row) return pos;  // no text in a row mark
  bool structural = false;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != U'\r' && text[j] != U'\n') ++j;
    Paragraph& p = paras_[static_cast<size_t>(pi)];
    if (j > i) {
      const int len = static_cast<int>(j - i);
      SplitRunAt(p, offset);
      int runStart = 0;
      const int r = RunAtOffset(p, offset, &runStart);
      p.runs.insert(p.runs.begin() + r, Run{len, format, nullptr});
      p.text.insert(static_cast<size_t>(offset), text.substr(i, j - i));
      MergeRuns(p);
      offset += len;
      if (!structural) index_.Update(pi, len);
    }
    if (j < text.size()) {
      // A line end: CR LF, CR or LF splits the paragraph.
      if (text[j] == U'\r' && j + 1 < text.size() && text[j + 1] == U'\n') ++j;
      SplitRunAt(p, offset);
      int runStart = 0;
      Paragraph tail = CutTail(p, offset, RunAtOffset(p, offset, &runStart));
      p.mark = MarkKind::Paragraph;
      p.markFormat = format;
      p.row = RowDef{};
      paras_.insert(paras_.begin() + pi + 1, std::move(tail));
      ++pi;
      offset = 0;
      structural = true;
    }
    i = j + 1;
  }
  if (structural) index_.Reset(paras_);
  return ParaStart(pi) + offset;
}

void Story::Delete(int start, int end) {
  const int last = Length() - 1;  // the final mark stays
  start = std::clamp(start, 0, last);
  end = std::clamp(end, start, last);
  if (start == end) return;
  // Whole table rows inside the range go first.
  for (;;) {
    bool erased = false;
    int rowFirst = -1;
    for (int i = 0; i < ParagraphCount(); ++i) {
      const Paragraph& p = paras_[static_cast<size_t>(i)];
      if (!p.para.inTable) {
        rowFirst = -1;
        continue;
      }
      if (rowFirst < 0) rowFirst = i;
      if (p.mark != MarkKind::Row) continue;
      const int rs = ParaStart(rowFirst);
      const int re = ParaStart(i) + p.Length();
      if (rs >= start && re <= end) {
        paras_.erase(paras_.begin() + rowFirst, paras_.begin() + i + 1);
        index_.Reset(paras_);
        end -= re - rs;
        erased = true;
        break;
      }
      rowFirst = -1;
    }
    if (!erased) break;
  }
  if (start >= end) return;
  int oa = 0;
  int ob = 0;
  const int pa = Locate(start, &oa);
  const int pb = Locate(end, &ob);
  for (int pi = pb; pi >= pa; --pi) {
    Paragraph& p = paras_[static_cast<size_t>(pi)];
    const int s = pi == pa ? oa : 0;
    const int e = pi == pb ? ob : static_cast<int>(p.text.size());
    if (e > s) {
      SplitRunAt(p, s);
      SplitRunAt(p, e);
      int pos = 0;
      for (Run& r : p.runs) {
        if (pos >= s && pos < e) {
          pos += r.length;
          r.length = 0;
        } else {
          pos += r.length;
        }
      }
      p.text.erase(static_cast<size_t>(s), static_cast<size_t>(e - s));
      MergeRuns(p);
    }
    // The mark goes when it lies inside the range and joins like with like.
    if (pi < pb && p.mark == MarkKind::Paragraph &&
        p.para.inTable == paras_[static_cast<size_t>(pi) + 1].para.inTable) {
      Paragraph& n = paras_[static_cast<size_t>(pi) + 1];
      p.text += n.text;
      p.runs.insert(p.runs.end(), n.runs.begin(), n.runs.end());
      p.mark = n.mark;
      p.markFormat = n.markFormat;
      p.row = n.row;
      MergeRuns(p);
      paras_.erase(paras_.begin() + pi + 1);
    }
  }
  index_.Reset(paras_);
}

int Story::InsertStory(int pos, const Story& other) {
  std::vector<int> map(static_cast<size_t>(other.FormatCount()));
  for (int i = 0; i < other.FormatCount(); ++i) map[static_cast<size_t>(i)] = Intern(other.Format(i));
  int offset = 0;
  int pi = Locate(pos, &offset);
  if (paras_[static_cast<size_t>(pi)].mark == MarkKind::Row) {
    // Nothing goes into a row mark: insert before the paragraph after it.
    ++pi;
    offset = 0;
  }
  // Table rows start a paragraph of their own.
  if (offset > 0 && other.ParagraphCount() > 1 && other.Para(0).para.inTable) {
    pos = InsertText(ParaStart(pi) + offset, U"\r", paras_[static_cast<size_t>(pi)].markFormat);
    pi = Locate(pos, &offset);
  }
  for (int k = 0; k < other.ParagraphCount(); ++k) {
    const Paragraph& src = other.Para(k);
    Paragraph& p = paras_[static_cast<size_t>(pi)];
    SplitRunAt(p, offset);
    int runStart = 0;
    int r = RunAtOffset(p, offset, &runStart);
    for (const Run& run : src.runs) {
      Run copy = run;
      copy.format = map[static_cast<size_t>(run.format)];
      p.runs.insert(p.runs.begin() + r, copy);
      ++r;
    }
    p.text.insert(static_cast<size_t>(offset), src.text);
    offset += static_cast<int>(src.text.size());
    if (k + 1 == other.ParagraphCount()) {
      MergeRuns(p);
      break;
    }
    Paragraph tail = CutTail(p, offset, r);
    p.para = src.para;
    p.mark = src.mark;
    p.markFormat = map[static_cast<size_t>(src.markFormat)];
    p.row = src.row;
    MergeRuns(p);
    paras_.insert(paras_.begin() + pi + 1, std::move(tail));
    ++pi;
    offset = 0;
  }
  Normalize();
  return ParaStart(pi) + offset;
}

void Story::RowSpan(int start, int end, int* paOut, int* oaOut, int* pbOut, int* obOut) const {
  const int total = Length();
  start = std::clamp(start, 0, total);
  end = std::clamp(end, start, total);
  int oa = 0;
  int ob = 0;
  int pa = Locate(start, &oa);
  int pb = Locate(end, &ob);
  const bool toEnd = end >= total;
  // Rows are taken whole.
  auto rowBounds = [this](int pi, int* first, int* lastRow) {
    *first = pi;
    while (*first > 0 && paras_[static_cast<size_t>(*first) - 1].para.inTable &&
           paras_[static_cast<size_t>(*first) - 1].mark != MarkKind::Row)
      --*first;
    *lastRow = pi;
    while (*lastRow + 1 < ParagraphCount() && paras_[static_cast<size_t>(*lastRow)].mark != MarkKind::Row)
      ++*lastRow;
  };
  int first = 0;
  int lastRow = 0;
  if (paras_[static_cast<size_t>(pa)].para.inTable) {
    rowBounds(pa, &first, &lastRow);
    pa = first;
    oa = 0;
  }
  if (!toEnd && paras_[static_cast<size_t>(pb)].para.inTable) {
    rowBounds(pb, &first, &lastRow);
    // A range that ends right where a row starts does not touch it.
    if (!(ob == 0 && first == pb && pb > pa && start != end)) {
      pb = lastRow + 1;
      ob = 0;
    }
  }
  *paOut = pa;
  *oaOut = oa;
  *pbOut = pb;
  *obOut = ob;
}

void Story::WholeRows(int start, int end, int* first, int* last) const {
  int oa = 0;
  int ob = 0;
  int pa = 0;
  int pb = 0;
  RowSpan(start, end, &pa, &oa, &pb, &ob);
  *first = ParaStart(pa) + oa;
  *last = ParaStart(pb) + ob;
}

Story Story::Extract(int start, int end) const {
  int oa = 0;
  int ob = 0;
  int pa = 0;
  int pb = 0;
  RowSpan(start, end, &pa, &oa, &pb, &ob);
  const int total = Length();
  const bool toEnd = std::clamp(end, std::clamp(start, 0, total), total) >= total;
  Story out(Format(paras_[static_cast<size_t>(pb)].markFormat));
  out.paras_.clear();
  for (int pi = pa; pi <= pb; ++pi) {
    const Paragraph& p = paras_[static_cast<size_t>(pi)];
    const int s = pi == pa ? oa : 0;
    const int e = pi == pb ? ob : static_cast<int>(p.text.size());
    Paragraph q;
    q.para = p.para;
    q.mark = p.mark;
    q.row = p.row;
    q.markFormat = out.Intern(Format(p.markFormat));
    int pos = 0;
    for (const Run& r : p.runs) {
      const int rs = std::max(pos, s);
      const int re = std::min(pos + r.length, e);
      if (re > rs) q.runs.push_back(Run{re - rs, out.Intern(Format(r.format)), r.picture});
      pos += r.length;
    }
    if (e > s) q.text = p.text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
    if (pi == pb) {
      q.mark = MarkKind::Paragraph;
      q.row = RowDef{};
      if (!toEnd) q.para.inTable = false;
    }
    out.paras_.push_back(std::move(q));
  }
  out.Normalize();
  return out;
}

std::vector<Paragraph> Story::CopyParagraphs(int first, int count) const {
  first = std::clamp(first, 0, ParagraphCount());
  count = std::clamp(count, 0, ParagraphCount() - first);
  return std::vector<Paragraph>(paras_.begin() + first, paras_.begin() + first + count);
}

void Story::ReplaceParagraphs(int first, int count, std::vector<Paragraph> paras) {
  first = std::clamp(first, 0, ParagraphCount());
  count = std::clamp(count, 0, ParagraphCount() - first);
  paras_.erase(paras_.begin() + first, paras_.begin() + first + count);
  paras_.insert(paras_.begin() + first, std::make_move_iterator(paras.begin()), std::make_move_iterator(paras.end()));
  if (paras_.empty()) {
    paras_.emplace_back();
    paras_.back().markFormat = 0;
  }
  index_.Reset(paras_);
}

int Story::FormatAt(int pos) const {
  int offset = 0;
  const Paragraph& p = paras_[static_cast<size_t>(Locate(pos, &offset))];
  int runStart = 0;
  const int r = RunAtOffset(p, offset, &runStart);
  if (r < static_cast<int>(p.runs.size())) return p.runs[static_cast<size_t>(r)].format;
  return p.markFormat;
}

void Story::ApplyCharFormat(int start, int end, uint32_t mask, const CharFormat& value) {
  const int total = Length();
  start = std::clamp(start, 0, total);
  end = std::clamp(end, start, total);
  if (start == end) return;
  int oa = 0;
  int ob = 0;
  const int pa = Locate(start, &oa);
  const int pb = Locate(end - 1, &ob);
  ++ob;  // [oa, ob) in the last paragraph; ob may reach the mark
  for (int pi = pa; pi <= pb; ++pi) {
    Paragraph& p = paras_[static_cast<size_t>(pi)];
    const int len = static_cast<int>(p.text.size());
    const int s = pi == pa ? oa : 0;
    const int e = pi == pb ? ob : len + 1;
    SplitRunAt(p, s);
    SplitRunAt(p, std::min(e, len));
    int pos = 0;
    for (Run& r : p.runs) {
      if (pos >= s && pos < e) r.format = Intern(MergeCharFormat(Format(r.format), mask, value));
      pos += r.length;
    }
    if (e > len) p.markFormat = Intern(MergeCharFormat(Format(p.markFormat), mask, value));
    MergeRuns(p);
  }
}

void Story::SetParaFormat(int firstPara, int lastPara, const ParaFormat& format, uint64_t fields) {
  for (int i = std::max(0, firstPara); i <= lastPara && i < ParagraphCount(); ++i) {
    Paragraph& p = paras_[static_cast<size_t>(i)];
    const bool inTable = p.para.inTable;
    p.para = MergeParaFormat(p.para, fields, format);
    p.para.inTable = inTable;
  }
}

std::string Story::PlainText() const {
  std::string out;
  for (size_t i = 0; i < paras_.size(); ++i) {
    const Paragraph& p = paras_[i];
    for (char32_t c : p.text) AppendUtf8(out, c);
    if (i + 1 == paras_.size()) break;
    switch (p.mark) {
      case MarkKind::Paragraph:
      case MarkKind::Row:
        out += "\r\n";
        break;
      case MarkKind::Cell:
        if (paras_[i + 1].mark != MarkKind::Row) out += '\t';
        break;
    }
  }
  return out;
}

std::u32string Story::TextRange(int start, int end) const {
  std::u32string out;
  const int total = Length();
  start = std::clamp(start, 0, total);
  end = std::clamp(end, start, total);
  int offset = 0;
  int pi = Locate(start, &offset);
  int pos = start;
  while (pos < end && pi < ParagraphCount()) {
    const Paragraph& p = paras_[static_cast<size_t>(pi)];
    const int take = std::min(static_cast<int>(p.text.size()) - offset, end - pos);
    if (take > 0) out.append(p.text, static_cast<size_t>(offset), static_cast<size_t>(take));
    pos += std::max(take, 0);
    if (pos < end) {
      out += p.mark == MarkKind::Cell ? U'\t' : U'\r';
      ++pos;
    }
    ++pi;
    offset = 0;
  }
  return out;
}

bool Story::operator==(const Story& other) const {
  if (ParagraphCount() != other.ParagraphCount()) return false;
  for (int i = 0; i < ParagraphCount(); ++i) {
    const Paragraph& a = Para(i);
    const Paragraph& b = other.Para(i);
    if (a.text != b.text || !(a.para == b.para) || a.mark != b.mark || !(a.row == b.row) ||
        !(Format(a.markFormat) == other.Format(b.markFormat)) || a.runs.size() != b.runs.size())
      return false;
    for (size_t k = 0; k < a.runs.size(); ++k) {
      const Run& ra = a.runs[k];
      const Run& rb = b.runs[k];
      if (ra.length != rb.length || !(Format(ra.format) == other.Format(rb.format)) ||
          static_cast<bool>(ra.picture) != static_cast<bool>(rb.picture) ||
          (ra.picture && !(*ra.picture == *rb.picture)))
        return false;
    }
  }
  return true;
}

}  // namespace richtext
