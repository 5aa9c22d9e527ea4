// The rich-text model shared by the rich-edit control, the RTF writing
// library and the output library: a story of paragraphs, each with its text,
// runs of interned character formats, a paragraph format and an end mark that
// carries a format of its own. No windows here.
//
// Positions count code points plus one per end mark; the final mark always
// exists, so an empty story has length 1.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace richtext {

// Character effect bits; the values are those of the rich-edit structures so
// that the control passes them through unchanged.
enum : uint32_t {
  kBold = 0x1,
  kItalic = 0x2,
  kUnderline = 0x4,  // only at the control boundary; the model keeps underline
  kStrikeout = 0x8,
  kProtected = 0x10,
  kSmallCaps = 0x40,
  kAllCaps = 0x80,
  kHidden = 0x100,
  kSubscript = 0x10000,
  kSuperscript = 0x20000,
  kAutoBackColor = 0x04000000,
  kAutoColor = 0x40000000,
};
// The effect bits the model keeps (underline travels as its type).
constexpr uint32_t kModelEffects = kBold | kItalic | kStrikeout | kProtected | kSmallCaps | kAllCaps |
                                   kHidden | kSubscript | kSuperscript | kAutoBackColor | kAutoColor;

// Underline kinds (the rich-edit values).
enum : uint8_t {
  kUnderlineNone = 0,
  kUnderlineSingle = 1,
  kUnderlineWord = 2,
  kUnderlineDouble = 3,
  kUnderlineDotted = 4,
  kUnderlineWave = 8,
};

constexpr uint8_t kSymbolCharset = 2;
// A Symbol-font code c >= 0x80 travels in Unicode text as this base + c.
constexpr char32_t kSymbolBase = 0xF000;
// Stands for an embedded picture in a paragraph's text.
constexpr char32_t kObjectChar = 0xFFFC;

struct CharFormat {
  uint32_t effects = kAutoColor | kAutoBackColor;
  uint8_t underline = kUnderlineNone;
  int height = 200;       // twips
  int offset = 0;         // baseline offset, twips (positive = up)
  uint32_t color = 0;     // 0x00BBGGRR, used without kAutoColor
  uint32_t backColor = 0; // used without kAutoBackColor
  std::string face = "Arial";
  uint8_t charset = 0;
  uint8_t pitchFamily = 0x20;  // family in the high nibble, pitch in the low
  bool IsSymbol() const { return charset == kSymbolCharset; }
  bool operator==(const CharFormat&) const = default;
};

// Paragraph alignment (the rich-edit values).
enum : uint8_t { kAlignLeft = 1, kAlignRight = 2, kAlignCenter = 3, kAlignJustify = 4 };
// Numbering kinds (the rich-edit values).
enum : uint8_t { kNumberNone = 0, kNumberBullet = 1, kNumberArabic = 2, kNumberLowerLetter = 3,
                 kNumberUpperLetter = 4, kNumberLowerRoman = 5, kNumberUpperRoman = 6 };
// Paragraph styles: -1 the normal style, -2 ... -10 heading 1 ... 9.
constexpr int kStyleNormal = -1;

struct ParaFormat {
  uint8_t alignment = kAlignLeft;
  int startIndent = 0;  // first line, twips
  int rightIndent = 0;
  int offset = 0;       // further lines relative to the first
  int spaceBefore = 0;
  int spaceAfter = 0;
  uint8_t lineSpacingRule = 0;  // 0 single, 1 1.5, 2 double, 3 at least, 4 exactly, 5 multiple/20
  int lineSpacing = 0;
  std::vector<int> tabs;  // positions in twips, ascending
  uint8_t numbering = kNumberNone;
  int numberingStart = 1;
  int numberingTab = 0;
  uint16_t numberingStyle = 0;
  int style = kStyleNormal;
  bool inTable = false;
  bool operator==(const ParaFormat&) const = default;
};

struct CellDef {
  int right = 0;           // right edge, twips from the row's left
  uint8_t vertAlign = 0;   // 0 top, 1 centre, 2 bottom
  uint8_t borders = 0;     // bit 0 left, 1 top, 2 right, 3 bottom
  int borderWidth = 0;     // twips, for every border given
  bool operator==(const CellDef&) const = default;
};

struct RowDef {
  int gap = 0;             // \trgaph
  int left = 0;            // \trleft
  uint8_t alignment = 0;   // 0 left, 1 centre, 2 right
  int height = 0;          // \trrh
  int padding[4] = {0, 0, 0, 0};       // left, top, right, bottom
  int paddingUnits[4] = {0, 0, 0, 0};  // 0 none, 3 twips
  std::vector<CellDef> cells;
  bool operator==(const RowDef&) const = default;
};

enum class PictureKind : uint8_t { Emf, Wmf, Png, Jpeg, Dib, Bitmap };

struct Picture {
  PictureKind kind = PictureKind::Png;
  int kindParam = 0;   // the number of \wmetafileN, \dibitmapN, \wbitmapN
  int width = 0;       // \picw, \pich: the picture's own units
  int height = 0;
  int goalWidth = 0;   // \picwgoal, \pichgoal: twips
  int goalHeight = 0;
  int scaleX = 100;
  int scaleY = 100;
  std::string data;    // the bytes, written back unchanged
  bool operator==(const Picture&) const = default;
};

struct Run {
  int length = 0;   // code points
  int format = 0;   // index into the story's formats
  std::shared_ptr<const Picture> picture;  // length 1, text kObjectChar
  bool operator==(const Run& o) const {
    return length == o.length && format == o.format &&
           (picture == o.picture || (picture && o.picture && *picture == *o.picture));
  }
};

enum class MarkKind : uint8_t { Paragraph, Cell, Row };

struct Paragraph {
  std::u32string text;
  std::vector<Run> runs;  // lengths sum to text.size()
  ParaFormat para;
  MarkKind mark = MarkKind::Paragraph;
  int markFormat = 0;
  RowDef row;  // for a row mark: the row it closes
  int Length() const { return static_cast<int>(text.size()) + 1; }
};

// Sums of paragraph lengths (or any other sizes of a sequence) in O(log n).
class LengthIndex {
 public:
  void Reset(const std::vector<Paragraph>& paras);
  void Reset(const std::vector<int>& lengths);
  void Update(int para, int delta);
  int Prefix(int para) const;  // sum of lengths of paragraphs [0, para)
  int Find(int pos, int* offset) const;  // the entry holding pos (the last one past the end)
  int Total() const { return total_; }

 private:
  std::vector<int> tree_;
  int total_ = 0;
};

class Story {
 public:
  Story();
  explicit Story(const CharFormat& base);

  int Intern(const CharFormat& format);
  const CharFormat& Format(int index) const { return formats_[static_cast<size_t>(index)]; }
  int FormatCount() const { return static_cast<int>(formats_.size()); }

  const std::vector<Paragraph>& Paragraphs() const { return paras_; }
  int ParagraphCount() const { return static_cast<int>(paras_.size()); }
  const Paragraph& Para(int i) const { return paras_[static_cast<size_t>(i)]; }

  // Positions.
  int Length() const { return index_.Total(); }
  int Locate(int pos, int* offset) const;  // clamps pos into [0, Length())
  int ParaStart(int para) const { return index_.Prefix(para); }

  // Building (the reader and the control): appends text with a format to the
  // last paragraph; the final paragraph is the one being filled.
  void AppendText(std::u32string_view text, int format);
  void AppendPicture(std::shared_ptr<const Picture> picture, int format);
  // Closes the paragraph being filled with a mark and starts the next one
  // with the same paragraph format.
  void EndParagraph(MarkKind mark, int markFormat);
  Paragraph& Last() { return paras_.back(); }
  // Drops the paragraph being filled (a stream's last mark becomes the final).
  void DropLast() {
    if (paras_.size() > 1) paras_.pop_back();
  }
  // Repairs what building may leave: runs merged, table rows closed, the
  // final paragraph out of any table; rebuilds the position index.
  void Normalize();

  // Editing, by position. Insert returns the position after the insertion.
  int InsertText(int pos, std::u32string_view text, int format);
  void Delete(int start, int end);
  // Inserts a whole story at pos (the last paragraph of `other` merges with
  // the text after pos); returns the position after it.
  int InsertStory(int pos, const Story& other);
  // A copy of [start, end) as a story of its own; a range touching a table
  // row takes the whole row.
  Story Extract(int start, int end) const;
  // The range Extract takes for [start, end): widened to whole table rows.
  void WholeRows(int start, int end, int* first, int* last) const;

  // Whole paragraphs, for undo records: a copy of [first, first + count)
  // and the replacement of such a range (the position index is rebuilt).
  std::vector<Paragraph> CopyParagraphs(int first, int count) const;
  void ReplaceParagraphs(int first, int count, std::vector<Paragraph> paras);

  // Formats over ranges.
  int FormatAt(int pos) const;  // the format of the character at pos (or the mark)
  void ApplyCharFormat(int start, int end, uint32_t mask, const CharFormat& value);
  void SetParaFormat(int firstPara, int lastPara, const ParaFormat& format, uint64_t fields);
  static ParaFormat MergeParaFormat(const ParaFormat& format, uint64_t fields, const ParaFormat& value);
  Paragraph& MutablePara(int i) { return paras_[static_cast<size_t>(i)]; }

  // Plain text: CR LF between paragraphs, tabs between cells, hidden text
  // included; the final mark gives nothing.
  std::string PlainText() const;
  std::u32string TextRange(int start, int end) const;

  bool operator==(const Story& other) const;  // same text and same effective formats

 private:
  // The paragraphs and offsets of [start, end) widened to whole rows.
  void RowSpan(int start, int end, int* pa, int* oa, int* pb, int* ob) const;
  void SplitRunAt(Paragraph& p, int offset);
  static Paragraph CutTail(Paragraph& p, int offset, int run);
  static void MergeRuns(Paragraph& p);

  std::vector<CharFormat> formats_;
  std::map<std::string, int> formatLookup_;
  std::vector<Paragraph> paras_;
  LengthIndex index_;
};

// Character-format mask bits for Story::ApplyCharFormat (the rich-edit
// values).
enum : uint32_t {
  kMaskBold = 0x1,
  kMaskItalic = 0x2,
  kMaskUnderline = 0x4,
  kMaskStrikeout = 0x8,
  kMaskProtected = 0x10,
  kMaskSmallCaps = 0x40,
  kMaskAllCaps = 0x80,
  kMaskHidden = 0x100,
  kMaskSubscript = 0x30000,  // subscript and superscript together
  kMaskUnderlineType = 0x00800000,
  kMaskBackColor = 0x04000000,
  kMaskCharset = 0x08000000,
  kMaskOffset = 0x10000000,
  kMaskFace = 0x20000000,
  kMaskColor = 0x40000000,
  kMaskSize = 0x80000000,
};
// Applies the masked fields of `value` to `format`.
CharFormat MergeCharFormat(const CharFormat& format, uint32_t mask, const CharFormat& value);

// Paragraph-format field bits for Story::SetParaFormat (the rich-edit mask
// values).
enum : uint64_t {
  kParaStartIndent = 0x1,
  kParaRightIndent = 0x2,
  kParaOffset = 0x4,
  kParaAlignment = 0x8,
  kParaTabs = 0x10,
  kParaNumbering = 0x20,
  kParaSpaceBefore = 0x40,
  kParaSpaceAfter = 0x80,
  kParaLineSpacing = 0x100,
  kParaStyle = 0x400,
  kParaNumberingStyle = 0x2000,
  kParaNumberingTab = 0x4000,
  kParaNumberingStart = 0x8000,
};

// Canonical forms: what RTF cannot express is brought into the form reading
// it back gives (style, numbering and line-spacing fields, tab order).
void CanonicalizeParaFormat(ParaFormat& p);
void CanonicalizeCharFormat(CharFormat& f);

// UTF-8 <-> code points. Invalid bytes become U+FFFD.
std::u32string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);

// Windows code page 1252: the byte for a code point (-1 when it has none) and
// the code point of a byte.
int ToCp1252(char32_t c);
char32_t FromCp1252(unsigned char b);

}  // namespace richtext
