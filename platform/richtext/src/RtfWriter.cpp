/*
 * Turns a Story into an RTF byte string, and escapes plain UTF-8 text for use inside RTF. Writer
 * makes two passes: Collect gives fonts and colours their table numbers in order of first use,
 * then WriteHeader prints the tables and WriteParagraph emits the body, looking those numbers up.
 * The body is written as differences: cur_, font_, cf_, hl_ and para_ mirror what a reader of the
 * stream would have set by now, so a control word goes out when the wanted value departs from
 * them. The flag word_ remembers whether the output ends in an open control word, which decides if
 * the next literal needs a separating blank.
 */
#include "RtfWriter.h"

#include <cstdio>
#include <map>
#include <tuple>

namespace richtext {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned b) {
  out += "\\'";
  out += kHex[(b >> 4) & 0xF];
  out += kHex[b & 0xF];
}

void AppendUnicode(std::string& out, char32_t c) {
  auto one = [&out](unsigned unit) {
    out += "\\u";
    out += std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit)));
    out += '?';
  };
  if (c > 0xFFFF) {
    const char32_t v = c - 0x10000;
    one(0xD800 + (v >> 10));
    one(0xDC00 + (v & 0x3FF));
  } else {
    one(c);
  }
}

// Appends one character of text; returns true when it went out as a literal
// (which needs the blank after a preceding control word).
void AppendChar(std::string& out, char32_t c, bool symbol, bool escapeAscii) {
  if (c >= 0x20 && c < 0x80) {
    if (escapeAscii && (c == '\\' || c == '{' || c == '}')) out += '\\';
    out += static_cast<char>(c);
    return;
  }
  // Symbol fonts bypass the code page: kSymbolBase + 0xB0 and plain 0xB0 both come out as \'b0,
  // the raw glyph code in the font.
  if (symbol) {
    if (c >= kSymbolBase + 0x80 && c <= kSymbolBase + 0xFF) return AppendHexByte(out, c - kSymbolBase);
    if (c >= 0x80 && c <= 0xFF) return AppendHexByte(out, c);
  }
  const int b = ToCp1252(c);
  if (b >= 0x80) return AppendHexByte(out, static_cast<unsigned>(b));
  if (c < 0x20 && !escapeAscii) {
    out += static_cast<char>(c);
    return;
  }
  AppendUnicode(out, c);
}

// With escapeAscii false, backslashes and braces pass through, so a string that already holds RTF
// keeps its control words and groups while its non-ASCII characters are converted.
std::string Escape(std::string_view utf8, bool escapeAscii) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t c : FromUtf8(utf8)) {
    if (c < 0x20 && escapeAscii) {
      out += static_cast<char>(c);  // line ends and tabs stay as given
      continue;
    }
    AppendChar(out, c, false, escapeAscii);
  }
  return out;
}

using FontKey = std::tuple<std::string, uint8_t, uint8_t>;  // face, pitch and family, charset

class Writer {
 public:
  Writer(const Story& story, bool finalMark) : s_(story), finalMark_(finalMark) {}

  std::string Run() {
    Collect();
    WriteHeader();
    for (int i = 0; i < s_.ParagraphCount(); ++i) WriteParagraph(i);
    out_ += "}\r\n";
    // out_ is a member, so without the explicit move it would be copied. The writer is spent
    // afterwards: a second Run would start from stale state.
    return std::move(out_);
  }

 private:
  // --- first pass: fonts, colours and styles in order of first use
  void Use(const CharFormat& f) {
    const FontKey key{f.face, f.pitchFamily, f.charset};
    if (!fontIndex_.count(key)) {
      fontIndex_.emplace(key, static_cast<int>(fonts_.size()));
      fonts_.push_back(key);
    }
    if (!(f.effects & kAutoColor)) UseColour(f.color);
    if (!(f.effects & kAutoBackColor)) UseColour(f.backColor);
  }
  void UseColour(uint32_t c) {
    // The top byte is dropped here and again in CharDelta; both masks must agree or the lookup
    // there throws.
    c &= 0xFFFFFF;
    if (!colourIndex_.count(c)) {
      // Colour numbers start at 1 because entry 0 of the table is the empty one, standing for the
      // automatic colour.
      colourIndex_.emplace(c, static_cast<int>(colours_.size()) + 1);
      colours_.push_back(c);
    }
  }
  void Collect() {
    for (int i = 0; i < s_.ParagraphCount(); ++i) {
      const Paragraph& p = s_.Para(i);
      for (const richtext::Run& r : p.runs) Use(s_.Format(r.format));
      // This condition must match the early return in WriteParagraph. A mark format written there
      // but not collected here would make fontIndex_.at throw.
      if (finalMark_ || i + 1 < s_.ParagraphCount()) Use(s_.Format(p.markFormat));
      // Bit n stands for heading n: a style of -4 sets bit 3, which WriteHeader lists as \s3, the
      // same number ParaWords computes for the paragraph.
      if (p.para.style < kStyleNormal && p.para.style >= -10) headings_ |= 1u << (-p.para.style - 1);
    }
    // Without any run or written mark the font table would be empty although \deff0 refers to font
    // 0. The story must have at least one paragraph.
    if (fonts_.empty()) Use(s_.Format(s_.Para(0).markFormat));
  }

  // --- header
  void WriteHeader() {
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl";
    static const char* const kFamilies[] = {"nil", "roman", "swiss", "modern", "script", "decor", "tech"};
    for (size_t i = 0; i < fonts_.size(); ++i) {
      const auto& [face, pitchFamily, charset] = fonts_[i];
      // The high four bits choose the family and the low two the pitch: 0x22 gives \fswiss\fprq2.
      // Families from 7 up fall back to nil, and pitch 0 is left out.
      const unsigned family = pitchFamily >> 4;
      out_ += "{\\f" + std::to_string(i) + "\\f" + kFamilies[family < 7 ? family : 0];
      if (pitchFamily & 0x3) out_ += "\\fprq" + std::to_string(pitchFamily & 0x3);
      out_ += "\\fcharset" + std::to_string(charset) + " ";
      for (char32_t c : FromUtf8(face)) {
        // A bare semicolon would end the font entry, so one inside a face name is written as hex.
        if (c == ';')
          AppendHexByte(out_, ';');
        else
          AppendChar(out_, c, false, true);
      }
      out_ += ";}";
    }
    out_ += "}\r\n";
    if (!colours_.empty()) {
      out_ += "{\\colortbl ;";
      for (uint32_t c : colours_) {
        // Red sits in the lowest byte: 0x00FF0D07 becomes \red7\green13\blue255.
        out_ += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                std::to_string((c >> 16) & 0xFF) + ";";
      }
      out_ += "}\r\n";
    }
    if (headings_) {
      out_ += "{\\stylesheet{ Normal;}";
      for (int k = 1; k <= 9; ++k)
        if (headings_ & (1u << k)) out_ += "{\\s" + std::to_string(k) + " heading " + std::to_string(k) + ";}";
      out_ += "}\r\n";
    }
    out_ += "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1";
    word_ = true;
  }

  // --- body primitives
  void Word(const char* w) {
    out_ += w;
    word_ = true;
  }
  void Word(const char* w, int n) {
    out_ += w;
    out_ += std::to_string(n);
    word_ = true;
  }
  void Text(char32_t c, bool symbol) {
    if (c == U'\t') return Word("\\tab");
    if (c == 0x0B) return Word("\\line");
    if (c >= 0x20 && c < 0x80 && word_) out_ += ' ';
    AppendChar(out_, c, symbol, true);
    word_ = false;
  }

  // --- character formats
  void CharDelta(const CharFormat& f) {
    const int font = fontIndex_.at(FontKey{f.face, f.pitchFamily, f.charset});
    if (font != font_) Word("\\f", font_ = font);
    // Divides by ten with rounding to get half points: 200 gives \fs20, 225 gives \fs23.
    // cur_.height holds the rounded value, so heights that round alike cause no output.
    const int half = (f.height + 5) / 10;
    if (half != cur_.height) Word("\\fs", cur_.height = half);
    const int cf = f.effects & kAutoColor ? 0 : colourIndex_.at(f.color & 0xFFFFFF);
    if (cf != cf_) Word("\\cf", cf_ = cf);
    const int hl = f.effects & kAutoBackColor ? 0 : colourIndex_.at(f.backColor & 0xFFFFFF);
    if (hl != hl_) Word("\\highlight", hl_ = hl);
    Toggle(f, kBold, "\\b", "\\b0");
    Toggle(f, kItalic, "\\i", "\\i0");
    if (f.underline != cur_.underline) {
      switch (f.underline) {
        case kUnderlineNone: Word("\\ulnone"); break;
        case kUnderlineWord: Word("\\ulw"); break;
        case kUnderlineDouble: Word("\\uldb"); break;
        case kUnderlineDotted: Word("\\uld"); break;
        case 5: Word("\\uldash"); break;
        case 6: Word("\\uldashd"); break;
        case 7: Word("\\uldashdd"); break;
        case kUnderlineWave: Word("\\ulwave"); break;
        case 9: Word("\\ulth"); break;
        default: Word("\\ul"); break;
      }
      cur_.underline = f.underline;
    }
    Toggle(f, kStrikeout, "\\strike", "\\strike0");
    Toggle(f, kSmallCaps, "\\scaps", "\\scaps0");
    Toggle(f, kAllCaps, "\\caps", "\\caps0");
    Toggle(f, kHidden, "\\v", "\\v0");
    // The two bits are handled as a pair because a single word replaces one position by the other.
    // If both are set, superscript wins.
    const uint32_t script = f.effects & (kSuperscript | kSubscript);
    if (script != (cur_.effects & (kSuperscript | kSubscript))) {
      Word(script & kSuperscript ? "\\super" : script ? "\\sub" : "\\nosupersub");
      cur_.effects = (cur_.effects & ~(kSuperscript | kSubscript)) | script;
    }
    if (f.offset != cur_.offset) {
      if (f.offset >= 0)
        Word("\\up", (f.offset + 5) / 10);
      else
        Word("\\dn", (-f.offset + 5) / 10);
      cur_.offset = f.offset;
    }
    Toggle(f, kProtected, "\\protect", "\\protect0");
  }
  void Toggle(const CharFormat& f, uint32_t bit, const char* on, const char* off) {
    if ((f.effects & bit) == (cur_.effects & bit)) return;
    Word(f.effects & bit ? on : off);
    // The bits are known to differ at this point, so the XOR copies the wanted value into cur_.
    cur_.effects ^= bit;
  }

  // --- paragraph formats
  void ParaWords(const ParaFormat& p, const ParaFormat* from) {
    // With `from`, only what differs, with explicit resets; else everything
    // that differs from the defaults after "\pard".
    static const ParaFormat kDefault;
    const ParaFormat& b = from ? *from : kDefault;
    if (p.style != b.style) Word("\\s", p.style < kStyleNormal ? -p.style - 1 : 0);
    if (p.inTable && !from) Word("\\intbl");
    if (p.numbering != kNumberNone && !from) Numbering(p);
    if (p.alignment != b.alignment) {
      switch (p.alignment) {
        case kAlignRight: Word("\\qr"); break;
        case kAlignCenter: Word("\\qc"); break;
        case kAlignJustify: Word("\\qj"); break;
        default: Word("\\ql"); break;
      }
    }
    // The first line starts at startIndent and the others hang by offset: startIndent 0 with
    // offset 284 gives \li284 and \fi-284.
    const int li = p.startIndent + p.offset;
    const int fi = -p.offset;
    if (li != b.startIndent + b.offset) Word("\\li", li);
    if (p.rightIndent != b.rightIndent) Word("\\ri", p.rightIndent);
    if (fi != -b.offset) Word("\\fi", fi);
    if (p.spaceBefore != b.spaceBefore) Word("\\sb", p.spaceBefore);
    if (p.spaceAfter != b.spaceAfter) Word("\\sa", p.spaceAfter);
    // Rule and value are compared together since both feed \sl. With \slmult1, 240 means single
    // spacing, so rule 5 with a value of 20 gives 20 * 12 = 240. A negative \sl asks for exact
    // height, a positive one with \slmult0 for a minimum.
    if (p.lineSpacingRule != b.lineSpacingRule || p.lineSpacing != b.lineSpacing) {
      switch (p.lineSpacingRule) {
        case 1: Word("\\sl", 360), Word("\\slmult", 1); break;
        case 2: Word("\\sl", 480), Word("\\slmult", 1); break;
        case 3: Word("\\sl", p.lineSpacing), Word("\\slmult", 0); break;
        case 4: Word("\\sl", -p.lineSpacing), Word("\\slmult", 0); break;
        case 5: Word("\\sl", p.lineSpacing * 12), Word("\\slmult", 1); break;
        default: Word("\\sl", 240), Word("\\slmult", 1); break;
      }
    }
    if (!from)
      for (int t : p.tabs) Word("\\tx", t);
  }
  void Numbering(const ParaFormat& p) {
    out_ += "{\\*\\pn";
    if (p.numbering == kNumberBullet) {
      out_ += "\\pnlvlblt";
    } else {
      out_ += "\\pnlvlbody";
      static const char* const kKinds[] = {"\\pndec", "\\pnlcltr", "\\pnucltr", "\\pnlcrm", "\\pnucrm"};
      const int kind = p.numbering - kNumberArabic;
      out_ += kKinds[kind >= 0 && kind < 5 ? kind : 0];
      out_ += "\\pnstart" + std::to_string(p.numberingStart);
    }
    out_ += "\\pnindent" + std::to_string(p.numberingTab);
    if (p.numbering == kNumberBullet) {
      out_ += "{\\pntxtb\\bullet}";
    } else {
      // The second byte selects the punctuation around the number: 0x100 gives (1), 0x200 gives 1.
      // and 0x300 the bare number; other values give 1).
      switch (p.numberingStyle & 0xFF00) {
        case 0x100: out_ += "{\\pntxtb(}{\\pntxta)}"; break;
        case 0x200: out_ += "{\\pntxta.}"; break;
        case 0x300: break;
        default: out_ += "{\\pntxta)}"; break;
      }
    }
    out_ += "}";
    word_ = false;
  }
  // Compares the fields that ParaWords leaves out or cannot reset when writing a difference. If
  // one of them changed, the caller has to start over from \pard.
  static bool DeltaWritable(const ParaFormat& a, const ParaFormat& b) {
    return a.tabs == b.tabs && a.numbering == b.numbering && a.numberingStart == b.numberingStart &&
           a.numberingTab == b.numberingTab && a.numberingStyle == b.numberingStyle;
  }
  // The story keeps the row definition on the paragraph that ends the row, while RTF wants it
  // ahead of the cells, so this searches forward for it.
  void RowStart(int first) {
    int r = first;
    while (r + 1 < s_.ParagraphCount() && s_.Para(r).mark != MarkKind::Row) ++r;
    const RowDef& row = s_.Para(r).row;
    Word("\\trowd");
    Word("\\trgaph", row.gap);
    if (row.left) Word("\\trleft", row.left);
    if (row.alignment == 1) Word("\\trqc");
    if (row.alignment == 2) Word("\\trqr");
    if (row.height) Word("\\trrh", row.height);
    static const char* const kPad[] = {"\\trpaddl", "\\trpaddt", "\\trpaddr", "\\trpaddb"};
    static const char* const kPadUnit[] = {"\\trpaddfl", "\\trpaddft", "\\trpaddfr", "\\trpaddfb"};
    // A padding of zero is still written when it has a unit, so that value and unit stay together.
    for (int k = 0; k < 4; ++k)
      if (row.padding[k] || row.paddingUnits[k]) Word(kPad[k], row.padding[k]);
    for (int k = 0; k < 4; ++k)
      if (row.paddingUnits[k]) Word(kPadUnit[k], row.paddingUnits[k]);
    static const char* const kBorder[] = {"\\clbrdrl", "\\clbrdrt", "\\clbrdrr", "\\clbrdrb"};
    for (const CellDef& c : row.cells) {
      if (c.vertAlign == 1) Word("\\clvertalc");
      if (c.vertAlign == 2) Word("\\clvertalb");
      for (int k = 0; k < 4; ++k) {
        if (!(c.borders & (1u << k))) continue;
        Word(kBorder[k]);
        Word("\\brdrw", c.borderWidth);
        Word("\\brdrs");
      }
      // \cellx closes the definition of one cell, so the alignment and border words for that cell
      // have to come before it.
      Word("\\cellx", c.right);
    }
  }

  void WriteParagraph(int i) {
    const Paragraph& p = s_.Para(i);
    const bool last = i + 1 == s_.ParagraphCount();
    const Paragraph* prev = i > 0 ? &s_.Para(i - 1) : nullptr;
    if (p.para.inTable) {
      const bool rowStart = !prev || !prev->para.inTable || prev->mark == MarkKind::Row;
      if (rowStart) {
        RowStart(i);
        Word("\\pard");
        ParaWords(p.para, nullptr);
      } else if (!(p.para == para_)) {
        if (DeltaWritable(p.para, para_)) {
          ParaWords(p.para, &para_);
        } else {
          Word("\\pard");
          ParaWords(p.para, nullptr);
        }
      }
      para_ = p.para;
    } else if (!prev || prev->para.inTable || !(p.para == para_)) {
      Word("\\pard");
      ParaWords(p.para, nullptr);
      para_ = p.para;
    }
    size_t at = 0;
    for (const richtext::Run& r : p.runs) {
      const CharFormat& f = s_.Format(r.format);
      CharDelta(f);
      if (r.picture) {
        WritePicture(*r.picture);
      } else {
        const bool symbol = f.IsSymbol();
        for (int k = 0; k < r.length; ++k) Text(p.text[at + static_cast<size_t>(k)], symbol);
      }
      // Picture runs advance the position too, since their length counts in p.text.
      at += static_cast<size_t>(r.length);
    }
    if (last && !finalMark_) return;
    CharDelta(s_.Format(p.markFormat));
    switch (p.mark) {
      case MarkKind::Paragraph: out_ += "\\par\r\n"; break;
      case MarkKind::Cell: out_ += "\\cell"; break;
      case MarkKind::Row: out_ += "\\row\r\n"; break;
    }
    // The line break after \par and \row already ends the word; \cell stays open and needs a blank
    // before a literal.
    word_ = p.mark == MarkKind::Cell;
  }

  void WritePicture(const Picture& pic) {
    out_ += "{\\pict";
    switch (pic.kind) {
      case PictureKind::Emf: out_ += "\\emfblip"; break;
      case PictureKind::Png: out_ += "\\pngblip"; break;
      case PictureKind::Jpeg: out_ += "\\jpegblip"; break;
      case PictureKind::Wmf: out_ += "\\wmetafile" + std::to_string(pic.kindParam); break;
      case PictureKind::Dib: out_ += "\\dibitmap" + std::to_string(pic.kindParam); break;
      case PictureKind::Bitmap: out_ += "\\wbitmap" + std::to_string(pic.kindParam); break;
    }
    out_ += "\\picw" + std::to_string(pic.width) + "\\pich" + std::to_string(pic.height);
    out_ += "\\picwgoal" + std::to_string(pic.goalWidth) + "\\pichgoal" + std::to_string(pic.goalHeight);
    if (pic.scaleX != 100) out_ += "\\picscalex" + std::to_string(pic.scaleX);
    if (pic.scaleY != 100) out_ += "\\picscaley" + std::to_string(pic.scaleY);
    for (size_t k = 0; k < pic.data.size(); ++k) {
      // The break at k = 0 also separates the last size word from the data; without it, leading
      // hex digits would be read as part of the number.
      if (k % 64 == 0) out_ += "\r\n";
      // Goes through unsigned char because a negative char would index outside kHex.
      const auto b = static_cast<unsigned char>(pic.data[k]);
      out_ += kHex[b >> 4];
      out_ += kHex[b & 0xF];
    }
    out_ += "\r\n}";
    word_ = false;
  }

  const Story& s_;
  const bool finalMark_;
  std::string out_;
  std::vector<FontKey> fonts_;
  std::map<FontKey, int> fontIndex_;
  std::vector<uint32_t> colours_;
  std::map<uint32_t, int> colourIndex_;
  uint32_t headings_ = 0;
  // What the stream has set so far: the reader's defaults at the start.
  bool word_ = false;
  // No font has number -1, so the first CharDelta always writes \f.
  int font_ = -1;
  int cf_ = 0;
  int hl_ = 0;
  struct {
    uint32_t effects = 0;
    uint8_t underline = kUnderlineNone;
    int height = 24;  // half points
    int offset = 0;
  } cur_;
  // The format last written or found equal to it; WriteParagraph compares the next paragraph
  // against this.
  ParaFormat para_;
};

}  // namespace

std::string WriteRtf(const Story& story, bool finalMark) { return Writer(story, finalMark).Run(); }

std::string RtfEscape(std::string_view utf8) { return Escape(utf8, true); }

std::string RtfEscapeNonAscii(std::string_view utf8) { return Escape(utf8, false); }

}  // namespace richtext
