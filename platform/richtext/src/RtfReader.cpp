/*
 * Turns RTF text into a Story of paragraphs, formatted text runs and pictures in one forward pass.
 * Run splits the input into braces, control words and text bytes and keeps a stack of State, so
 * that formatting set inside a group ends with it. The destination in the top State decides where
 * words and characters go: into the story, a font, colour or style table, a picture or numbering
 * record, or nowhere. Text passes through two buffers: raw bytes, which FlushBytes decodes, then
 * characters of one format, which FlushText appends to the story. Bytes must be flushed before the
 * state they were read under changes, because decoding consults the top State.
 */
#include "RtfReader.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace richtext {
namespace {

constexpr int kMaxDepth = 4096;
// Bound on a parsed number, 2^30, so that it still fits an int when negated.
constexpr int kNumberLimit = 1 << 30;
// Bound on lengths, 4194304 twips; sums such as li + fi stay far from int overflow.
constexpr int kTwipsLimit = 1 << 22;

// Where the current group's content goes. It is part of State, so a nested group inherits it until
// a destination word changes it, and the closing brace restores the outer one.
enum class Dest : uint8_t {
  Body,        // text goes into the story
  Skip,        // everything ignored
  FontTable,
  ColourTable,
  StyleSheet,
  Pict,
  Pn,
  PnText,      // the "\pntxta"/"\pntxtb" texts of a numbering group
  Object,      // only its result is read
};

struct FontEntry {
  std::string name;
  uint8_t charset = 0;
  uint8_t pitchFamily = 0;
};

// Settings scoped to a group: copied on an opening brace and dropped on the closing one. Table
// rows, pictures and numbering under construction live in Reader instead and outlast groups.
struct State {
  Dest dest = Dest::Body;
  int uc = 1;
  // Character state in RTF terms.
  int font = -1;  // -1: the default font
  int halfPoints = 24;
  int cf = 0;
  int hl = 0;
  uint32_t effects = 0;
  uint8_t underline = kUnderlineNone;
  int offset = 0;  // twips
  // Paragraph state; indents as RTF gives them.
  ParaFormat para;
  // Kept apart from para because CurrentPara needs li and fi together, and sl together with
  // slMult, whatever order the words come in.
  int li = 0;
  int fi = 0;
  bool slMult = false;
  int sl = 0;
};

// Code page of a font character set (0: the document's ANSI code page).
int CodePageOfCharset(int charset) {
  switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    // 10000 is the Macintosh code page; Decode gives it a name of its own instead of the "CP"
    // prefix.
    case 77: return 10000;
    default: return 0;
  }
}

class Reader {
 public:
  Reader(std::string_view in, bool full) : in_(in), full_(full) {}
  ~Reader() {
    // Converters that failed to open are cached as -1 as well, and must not be passed to
    // iconv_close.
    for (auto& [cp, cd] : converters_)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }

  // Returns false with a message for a wrong header, too deep nesting or a \bin length beyond the
  // input. Input that merely stops inside open groups is accepted. out is written only on success.
  bool Run(Story* out, std::string* error) {
    size_t i = 0;
    while (i < in_.size() && (in_[i] == ' ' || in_[i] == '\r' || in_[i] == '\n' || in_[i] == '\t')) ++i;
    if (in_.substr(i, 5) != "{\\rtf") return Fail(error, "not RTF: the text does not start with {\\rtf");
    // pos_ is left on the opening brace, so the loop pushes the first State itself.
    pos_ = i;
    stack_.reserve(64);
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        // The buffered bytes belong to the state before the brace, so they are decoded before the
        // stack changes.
        FlushBytes();
        skipChars_ = 0;
        dirty_ = true;
        // The message repeats the value of kMaxDepth and has to change with it.
        if (stack_.size() >= kMaxDepth) return Fail(error, "groups nested deeper than 4096");
        stack_.push_back(stack_.empty() ? State{} : stack_.back());
        // The first control word of a group may name its destination; text or another word clears
        // this flag.
        pendingDestination_ = true;
        ignorable_ = false;
      } else if (c == '}') {
        ++pos_;
        FlushBytes();
        skipChars_ = 0;
        dirty_ = true;
        if (stack_.empty()) break;
        PopGroup();
        if (stack_.empty()) break;  // the end of the outer group ends the text
      } else if (c == '\\') {
        if (!ControlWord(error)) return false;
      } else if (c == '\r' || c == '\n') {
        // Raw line breaks are layout of the source, not text; they neither count as fallback
        // characters nor clear pendingDestination_.
        ++pos_;
      } else {
        ++pos_;
        if (stack_.empty()) continue;
        pendingDestination_ = false;
        if (skipChars_ > 0) {
          --skipChars_;
          continue;
        }
        TextByte(static_cast<unsigned char>(c));
      }
    }
    // For input cut short inside a group: the last bytes still need Top(), so they are decoded
    // before the remaining groups are popped.
    FlushBytes();
    while (!stack_.empty()) PopGroup();
    Finish();
    *out = std::move(story_);
    return true;
  }

 private:
  static bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
  }

  State& Top() { return stack_.back(); }

  // --- groups
  void PopGroup() {
    State closing = std::move(stack_.back());
    stack_.pop_back();
    // The outermost state is about to vanish, so its paragraph format is saved for Finish to put
    // on the last, unterminated paragraph.
    if (stack_.empty() && closing.dest == Dest::Body) lastPara_ = {CurrentPara(closing)};
    switch (closing.dest) {
      case Dest::FontTable:
        if (fontOpen_) CommitFont();
        break;
      case Dest::StyleSheet:
        if (styleOpen_) CommitStyle();
        break;
      case Dest::Pict:
        // Groups nested inside a picture inherit Pict, so the picture is committed only when the
        // enclosing group is something else.
        if (pictOpen_ && (stack_.empty() || stack_.back().dest != Dest::Pict)) CommitPicture(closing);
        break;
      case Dest::Pn:
        if (!stack_.empty() && stack_.back().dest != Dest::Pn) CommitNumbering();
        break;
      default:
        break;
    }
  }

  // --- tokens
  bool ControlWord(std::string* error) {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return true;
    const char c = in_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      // Escaped bytes and literal characters join the byte buffer unflushed, so that a double-byte
      // character split over two escapes, or an escape and a plain byte, is decoded as a whole.
      if (c != '\'' && c != '\\' && c != '{' && c != '}') FlushBytes();
      Symbol(c);
      return true;
    }
    FlushBytes();
    // At most 32 letters form the word; the rest of an overlong one is read past so that it does
    // not turn up as text.
    const size_t start = pos_;
    while (pos_ < in_.size() && pos_ - start < 32 && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;  // overlong
    bool hasParam = false;
    bool negative = false;
    long long value = 0;
    // A minus belongs to the word only if a digit follows; otherwise it stays in the input as
    // text.
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
        std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      hasParam = true;
      // Digits stop accumulating once the limit is reached but are still consumed. For 99999999999
      // the value grows to 9999999999, which fits a long long, and is then cut to 2^30.
      if (value < kNumberLimit) value = value * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    // One space after a word is its delimiter and is swallowed; a second space is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    value = std::min<long long>(value, kNumberLimit);
    const int param = static_cast<int>(negative ? -value : value);
    if (stack_.empty()) return true;

    // Handled ahead of the destinations, so that binary data is jumped over in skipped groups too.
    // Its bytes may include braces and backslashes, which must not be parsed.
    if (word == "bin") {
      FlushBytes();
      const size_t n = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
      // Compared with what is left rather than adding n to pos_, so that no overflow is possible;
      // pos_ does not exceed the size here.
      if (n > in_.size() - pos_) return Fail(error, "\\bin runs past the end of the text");
      if (Top().dest == Dest::Pict) picture_.data.append(in_.substr(pos_, n));
      pos_ += n;
      return true;
    }
    if (word == "u") {
      FlushBytes();
      Unicode(param);
      skipChars_ = Top().uc;
      pendingDestination_ = false;
      return true;
    }
    skipChars_ = 0;
    const bool destination = pendingDestination_;
    pendingDestination_ = false;
    // Known destinations are tried before the \* rule, so "{\*\shppict" is read although it is
    // marked ignorable.
    if (destination && Destination(word)) return true;
    // An unknown word after \* means the whole group may be dropped by a reader that does not know
    // it.
    if (ignorable_ && destination) {
      Top().dest = Dest::Skip;
      return true;
    }
    Word(word, hasParam, param);
    return true;
  }

  // Handles a backslash followed by a non-letter. pos_ already stands behind that character.
  void Symbol(char c) {
    const bool destination = pendingDestination_;
    pendingDestination_ = false;
    switch (c) {
      case '\'': {
        int v = 0;
        int digits = 0;
        // Takes up to two hex digits: \'e9 gives 14 * 16 + 9 = 233. The result is a byte in the
        // font's code page, not yet a character.
        while (digits < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_]))) {
          const char h = in_[pos_++];
          v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
          ++digits;
        }
        if (digits == 0) return;
        // An escaped byte counts as one fallback character.
        if (skipChars_ > 0) {
          --skipChars_;
          return;
        }
        TextByte(static_cast<unsigned char>(v));
        return;
      }
      case '*':
        if (destination) {
          ignorable_ = true;
          // Keeps the next word eligible as a destination, now with ignorable_ set.
          pendingDestination_ = true;
        }
        return;
      case '\\':
      case '{':
      case '}':
        if (skipChars_ > 0) {
          --skipChars_;
          return;
        }
        TextByte(static_cast<unsigned char>(c));
        return;
      case '~': return Char(0x00A0);
      case '-': return Char(0x00AD);
      case '_': return Char(0x2011);
      case '\r':
      // A backslash at the end of a line means the same as \par.
      case '\n': return Word("par", false, 0);
      case '\t': return Char(U'\t');
      default: return;
    }
  }

  // Destination words that start a group of their own meaning.
  bool Destination(std::string_view w) {
    State& s = Top();
    if (s.dest == Dest::Skip) return true;
    if (w == "fonttbl") return SetDest(Dest::FontTable);
    if (w == "colortbl") return SetDest(Dest::ColourTable);
    if (w == "stylesheet") return SetDest(Dest::StyleSheet);
    if (w == "pict") {
      // There is one picture_ buffer, so a picture that is not directly in body text is skipped
      // instead of overwriting it.
      if (s.dest != Dest::Body) return SetDest(Dest::Skip);
      picture_ = Picture{};
      pictOpen_ = true;
      nibble_ = -1;
      return SetDest(Dest::Pict);
    }
    // The picture group inside inherits Body and is therefore read; nonshppict, which holds the
    // alternative form, is in the skipped list.
    if (w == "shppict") return SetDest(s.dest == Dest::Body ? Dest::Body : Dest::Skip);
    if (w == "pn") return SetDest(s.dest == Dest::Body ? Dest::Pn : Dest::Skip);
    if (w == "pntxta" || w == "pntxtb") {
      if (s.dest != Dest::Pn) return SetDest(Dest::Skip);
      // Text of the coming group is added through this pointer to the string after or before the
      // number.
      pnText_ = w == "pntxta" ? &pnAfter_ : &pnBefore_;
      pnText_->clear();
      return SetDest(Dest::PnText);
    }
    if (w == "object" || w == "shp") return SetDest(s.dest == Dest::Body ? Dest::Object : Dest::Skip);
    // Inside an object or shape, the result group returns to Body, so its text and pictures land
    // in the story; other text of the object is dropped.
    if (w == "result" || w == "shprslt") {
      if (s.dest == Dest::Object) return SetDest(Dest::Body);
      return SetDest(Dest::Skip);
    }
    if (w == "fldrslt") return SetDest(s.dest == Dest::Body ? Dest::Body : Dest::Skip);
    // The destination stays as it is. The field's instruction group is skipped and its result
    // group is read as body text.
    if (w == "field") return SetDest(s.dest);
    static const char* const kSkipped[] = {
        "info",     "header",    "headerl",  "headerr",   "headerf",  "footer",    "footerl",  "footerr",
        "footerf",  "pntext",    "listtext", "nonshppict", "footnote", "annotation", "xe",      "tc",
        "txe",      "fldinst",   "objdata",  "filetbl",   "revtbl",   "listtable", "listoverridetable",
        "rsidtbl",  "template",  "userprops", "docvar",   "xmlnstbl", "pgdsctbl",  "ftnsep",   "ftnsepc",
        "ftncn",    "aftnsep",   "aftnsepc", "aftncn",    "background", "generator", "themedata",
        "colorschememapping", "latentstyles", "datastore", "shpinst", "bkmkstart", "bkmkend", "picprop",
        "blipuid"};
    for (const char* k : kSkipped)
      if (w == k) return SetDest(Dest::Skip);
    return false;
  }
  static bool SetDestOn(State& s, Dest d) {
    s.dest = d;
    return true;
  }
  bool SetDest(Dest d) { return SetDestOn(Top(), d); }

  // Sends a word to the handler of the current destination. For body text the handlers are tried
  // in turn, and each returns true for a word it has claimed.
  void Word(std::string_view w, bool hasParam, int param) {
    State& s = Top();
    switch (s.dest) {
      case Dest::Skip:
      case Dest::PnText:
        if (s.dest == Dest::PnText && w == "bullet") pnText_->push_back(0x2022);
        return;
      case Dest::FontTable: return FontWord(w, hasParam, param);
      case Dest::ColourTable: return ColourWord(w, param);
      case Dest::StyleSheet: return StyleWord(w, param);
      case Dest::Pict: return PictWord(w, hasParam, param);
      case Dest::Pn: return PnWord(w, param);
      case Dest::Object: return;
      case Dest::Body: break;
    }
    if (w == "rtf" || w == "ansi") return;
    if (w == "deff") {
      defaultFont_ = param;
      return;
    }
    if (w == "ansicpg") {
      ansiCodePage_ = param > 0 ? param : 1252;
      return;
    }
    if (w == "uc") {
      // Bounded because the value becomes a count of input characters to discard.
      s.uc = std::clamp(param, 0, 10);
      return;
    }
    if (CharWord(s, w, hasParam, param)) return;
    if (ParaWord(s, w, hasParam, param)) return;
    if (TableWord(w, param)) return;
    if (w == "par") return Mark(MarkKind::Paragraph);
    if (w == "cell") return Mark(MarkKind::Cell);
    if (w == "row") {
      // The row definition is stored before Mark, since Mark ends the paragraph that carries it.
      // row_ is not reset, so a following row without \trowd uses it again.
      story_.Last().row = row_;
      return Mark(MarkKind::Row);
    }
    if (w == "nestcell") return Mark(MarkKind::Paragraph);  // nested tables flattened
    if (w == "tab") return Char(U'\t');
    if (w == "line") return Char(0x0B);
    static const std::pair<const char*, char32_t> kChars[] = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005}, {"zwj", 0x200D}, {"zwnj", 0x200C}};
    for (const auto& [name, ch] : kChars)
      if (w == name) return Char(ch);
  }

  // Changes character state and sets dirty_, so that FormatIndex builds a new format for the next
  // character.
  bool CharWord(State& s, std::string_view w, bool hasParam, int param) {
    auto toggle = [&](uint32_t bit) {
      // \b and \b1 switch on, \b0 switches off.
      const bool on = !hasParam || param != 0;
      s.effects = on ? (s.effects | bit) : (s.effects & ~bit);
      dirty_ = true;
      return true;
    };
    if (w == "plain") {
      s.font = -1;
      s.halfPoints = 24;
      s.cf = s.hl = 0;
      s.effects = 0;
      s.underline = kUnderlineNone;
      s.offset = 0;
      dirty_ = true;
      return true;
    }
    if (w == "f") {
      s.font = param;
      dirty_ = true;
      return true;
    }
    if (w == "fs") {
      // The cap keeps the height at 3276 * 10 = 32760 twips or less.
      if (param > 0) s.halfPoints = std::min(param, 3276);  // "\fs0" keeps the size
      dirty_ = true;
      return true;
    }
    if (w == "cf") {
      s.cf = param;
      dirty_ = true;
      return true;
    }
    if (w == "highlight" || w == "cb" || w == "chcbpat") {
      s.hl = param;
      dirty_ = true;
      return true;
    }
    if (w == "b") return toggle(kBold);
    if (w == "i") return toggle(kItalic);
    if (w == "strike") return toggle(kStrikeout);
    if (w == "scaps") return toggle(kSmallCaps);
    if (w == "caps") return toggle(kAllCaps);
    if (w == "v") return toggle(kHidden);
    if (w == "protect") return toggle(kProtected);
    static const std::pair<const char*, uint8_t> kUnderlines[] = {
        {"ul", kUnderlineSingle}, {"ulw", kUnderlineWord}, {"uldb", kUnderlineDouble},
        {"uld", kUnderlineDotted}, {"uldash", 5}, {"uldashd", 6}, {"uldashdd", 7},
        {"ulwave", kUnderlineWave}, {"ulth", 9}, {"ulnone", kUnderlineNone}};
    for (const auto& [name, kind] : kUnderlines) {
      if (w == name) {
        s.underline = hasParam && param == 0 ? uint8_t{kUnderlineNone} : kind;
        dirty_ = true;
        return true;
      }
    }
    if (w == "super" || w == "sub" || w == "nosupersub") {
      // The two positions exclude each other, so both bits are cleared before one is set.
      s.effects &= ~(kSuperscript | kSubscript);
      if (w == "super") s.effects |= kSuperscript;
      if (w == "sub") s.effects |= kSubscript;
      dirty_ = true;
      return true;
    }
    if (w == "up" || w == "dn") {
      // Half-points to twips: without a number 6 applies, giving 60 twips; \dn stores the value as
      // negative.
      const int v = std::clamp(hasParam ? param : 6, 0, 3276) * 10;
      s.offset = w == "up" ? v : -v;
      dirty_ = true;
      return true;
    }
    // Words claimed without effect, so that the later handlers are not searched for them.
    return w == "lang" || w == "langfe" || w == "langnp" || w == "langfenp" || w == "nouicompat" ||
           w == "viewkind" || w == "deflang" || w == "deflangfe" || w == "loch" || w == "hich" ||
           w == "dbch" || w == "kerning" || w == "expnd" || w == "expndtw" || w == "charscalex";
  }

  // Paragraph words touch State only. The format reaches the story when Mark or the end of the
  // outer group calls CurrentPara, so the values at the end of the paragraph count. dirty_ is not
  // needed, as character formats do not use these fields.
  bool ParaWord(State& s, std::string_view w, bool hasParam, int param) {
    ParaFormat& p = s.para;
    const int twips = std::clamp(param, -kTwipsLimit, kTwipsLimit);
    if (w == "pard") {
      p = ParaFormat{};
      s.li = s.fi = 0;
      s.sl = 0;
      s.slMult = false;
      return true;
    }
    if (w == "s") {
      // styles_ holds heading styles alone, so other style numbers become the normal style.
      const auto it = styles_.find(param);
      p.style = it != styles_.end() ? it->second : kStyleNormal;
      return true;
    }
    if (w == "intbl") {
      p.inTable = !hasParam || param != 0;
      return true;
    }
    if (w == "ql") return p.alignment = kAlignLeft, true;
    if (w == "qr") return p.alignment = kAlignRight, true;
    if (w == "qc") return p.alignment = kAlignCenter, true;
    if (w == "qj" || w == "qd") return p.alignment = kAlignJustify, true;
    if (w == "li") return s.li = twips, true;
    if (w == "fi") return s.fi = twips, true;
    if (w == "ri") return p.rightIndent = twips, true;
    if (w == "sb") return p.spaceBefore = twips, true;
    if (w == "sa") return p.spaceAfter = twips, true;
    if (w == "sl") return s.sl = twips, true;
    if (w == "slmult") return s.slMult = param != 0, true;
    if (w == "tx") {
      // Tab stops beyond 32 are dropped.
      if (p.tabs.size() < 32) p.tabs.push_back(twips);
      return true;
    }
    return false;
  }

  // Builds row_ and cell_ from the row definition. Properties of a cell come before its \cellx,
  // which completes the cell and adds it to the row.
  bool TableWord(std::string_view w, int param) {
    const int twips = std::clamp(param, -kTwipsLimit, kTwipsLimit);
    if (w == "trowd") {
      row_ = RowDef{};
      cell_ = CellDef{};
      return true;
    }
    if (w == "trgaph") return row_.gap = twips, true;
    if (w == "trleft") return row_.left = twips, true;
    if (w == "trql") return row_.alignment = 0, true;
    if (w == "trqc") return row_.alignment = 1, true;
    if (w == "trqr") return row_.alignment = 2, true;
    if (w == "trrh") return row_.height = twips, true;
    static const char* const kPad[] = {"trpaddl", "trpaddt", "trpaddr", "trpaddb"};
    static const char* const kPadUnit[] = {"trpaddfl", "trpaddft", "trpaddfr", "trpaddfb"};
    for (int k = 0; k < 4; ++k) {
      if (w == kPad[k]) return row_.padding[k] = twips, true;
      if (w == kPadUnit[k]) return row_.paddingUnits[k] = std::clamp(param, 0, 3), true;
    }
    if (w == "clvertalt") return cell_.vertAlign = 0, true;
    if (w == "clvertalc") return cell_.vertAlign = 1, true;
    if (w == "clvertalb") return cell_.vertAlign = 2, true;
    static const char* const kBorder[] = {"clbrdrl", "clbrdrt", "clbrdrr", "clbrdrb"};
    for (int k = 0; k < 4; ++k) {
      if (w == kBorder[k]) {
        // One bit for each side: 1 left, 2 top, 4 right, 8 bottom. The side is remembered so that
        // a following \brdrnone can clear it again.
        cell_.borders |= static_cast<uint8_t>(1u << k);
        borderSide_ = k;
        return true;
      }
    }
    if (w == "brdrw") return cell_.borderWidth = std::clamp(param, 0, 255), true;
    if (w == "brdrnone" && borderSide_ >= 0) {
      cell_.borders &= static_cast<uint8_t>(~(1u << borderSide_));
      return true;
    }
    if (w == "cellx") {
      // \cellx gives the position of the cell's right edge, not its width.
      cell_.right = twips;
      // Cells beyond 64 are dropped, but cell_ is still reset for the next one.
      if (row_.cells.size() < 64) row_.cells.push_back(cell_);
      cell_ = CellDef{};
      borderSide_ = -1;
      return true;
    }
    return w.substr(0, 2) == "tr" || w.substr(0, 2) == "cl" || w.substr(0, 4) == "brdr" || w == "itap" ||
           w == "nestrow" || w == "nonesttables";
  }

  void FontWord(std::string_view w, bool hasParam, int param) {
    if (w == "f" && hasParam) {
      // A new font number also ends an entry that had no closing semicolon.
      if (fontOpen_) CommitFont();
      fontOpen_ = true;
      fontNumber_ = param;
      font_ = FontEntry{};
      fontName_.clear();
      return;
    }
    static const char* const kFamilies[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor", "ftech"};
    // The family goes into the high four bits and the pitch into the low ones: \fswiss with \fprq2
    // gives 0x22.
    for (uint8_t k = 0; k < 7; ++k)
      if (w == kFamilies[k]) font_.pitchFamily = static_cast<uint8_t>((font_.pitchFamily & 0x0F) | (k << 4));
    if (w == "fprq") font_.pitchFamily = static_cast<uint8_t>((font_.pitchFamily & 0xF0) | std::clamp(param, 0, 2));
    if (w == "fcharset") font_.charset = static_cast<uint8_t>(std::clamp(param, 0, 255));
  }
  void CommitFont() {
    fontOpen_ = false;
    // The name ends at the first ';'.
    std::u32string name;
    for (char32_t c : fontName_) {
      if (c == ';') break;
      name += c;
    }
    font_.name = ToUtf8(name);
    // A repeated font number replaces the earlier entry.
    fonts_[fontNumber_] = font_;
    fontName_.clear();
    // The cached format may refer to a font whose entry has just changed.
    dirty_ = true;
  }

  // Collects components as 0x00BBGGRR: \red255\green128\blue0 gives 0x000080FF. The semicolon,
  // seen by ColourText, completes the entry.
  void ColourWord(std::string_view w, int param) {
    const auto v = static_cast<uint32_t>(std::clamp(param, 0, 255));
    if (w == "red") colour_ = (colour_ & ~0xFFu) | v, colourSet_ = true;
    if (w == "green") colour_ = (colour_ & ~0xFF00u) | (v << 8), colourSet_ = true;
    if (w == "blue") colour_ = (colour_ & ~0xFF0000u) | (v << 16), colourSet_ = true;
  }
  void ColourText(char32_t c) {
    if (c != ';') return;
    // The first entry without components is the automatic colour.
    colours_.push_back(colourSet_ ? static_cast<int64_t>(colour_) : -1);
    colour_ = 0;
    colourSet_ = false;
    dirty_ = true;
  }

  void StyleWord(std::string_view w, int param) {
    if (w == "s") {
      styleOpen_ = true;
      styleNumber_ = param;
    }
  }
  // Keeps a style only if its name is "heading 1" to "heading 9" in either case; the other names
  // are discarded. Characters outside ASCII become '?', which cannot match.
  void CommitStyle() {
    styleOpen_ = false;
    std::string name;
    for (char32_t c : styleName_) {
      if (c == ';') break;
      name += static_cast<char>(c < 0x80 ? std::tolower(static_cast<int>(c)) : '?');
    }
    // For a name of spaces only, or an empty one, the search gives npos and the whole string is
    // erased.
    name.erase(0, name.find_first_not_of(' '));
    int level = 0;
    if (name.rfind("heading ", 0) == 0) level = std::atoi(name.c_str() + 8);
    // Heading 1 is stored as -2 and heading 9 as -10.
    if (level >= 1 && level <= 9) styles_[styleNumber_] = -(level + 1);
    styleName_.clear();
  }

  void PictWord(std::string_view w, bool hasParam, int param) {
    Picture& p = picture_;
    if (w == "emfblip") p.kind = PictureKind::Emf;
    else if (w == "pngblip") p.kind = PictureKind::Png;
    else if (w == "jpegblip") p.kind = PictureKind::Jpeg;
    else if (w == "wmetafile") p.kind = PictureKind::Wmf, p.kindParam = hasParam ? std::clamp(param, 0, 8) : 8;
    else if (w == "dibitmap") p.kind = PictureKind::Dib, p.kindParam = std::clamp(param, 0, 255);
    else if (w == "wbitmap") p.kind = PictureKind::Bitmap, p.kindParam = std::clamp(param, 0, 255);
    else if (w == "picw") p.width = std::clamp(param, 0, kTwipsLimit);
    else if (w == "pich") p.height = std::clamp(param, 0, kTwipsLimit);
    else if (w == "picwgoal") p.goalWidth = std::clamp(param, 0, kTwipsLimit);
    else if (w == "pichgoal") p.goalHeight = std::clamp(param, 0, kTwipsLimit);
    else if (w == "picscalex") p.scaleX = std::clamp(param, 1, 10000);
    else if (w == "picscaley") p.scaleY = std::clamp(param, 1, 10000);
  }
  // Joins hex digits in pairs: '4' is held in nibble_, then 'D' completes the byte 0x4D. Other
  // characters, such as spaces, are passed over without losing the held digit.
  void PictHex(unsigned char c) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (v < 0) return;
    if (nibble_ < 0) {
      nibble_ = v;
    } else {
      picture_.data += static_cast<char>(nibble_ * 16 + v);
      nibble_ = -1;
    }
  }
  void CommitPicture(const State& s) {
    pictOpen_ = false;
    if (stack_.empty()) return;
    // Text read before the picture has to enter the story first. The picture takes the character
    // format of the enclosing group.
    FlushText();
    story_.AppendPicture(std::make_shared<Picture>(std::move(picture_)), FormatIndex(stack_.back()));
    (void)s;
  }

  void PnWord(std::string_view w, int param) {
    // A bullet set earlier is kept if a body level word follows; pnKind_ refines the numbering
    // type in CommitNumbering.
    if (w == "pnlvlblt") pnNumbering_ = kNumberBullet;
    else if (w == "pnlvlbody" || w == "pnlvlcont") pnNumbering_ = pnNumbering_ ? pnNumbering_ : uint8_t{kNumberArabic};
    else if (w == "pndec") pnKind_ = kNumberArabic;
    else if (w == "pnlcltr") pnKind_ = kNumberLowerLetter;
    else if (w == "pnucltr") pnKind_ = kNumberUpperLetter;
    else if (w == "pnlcrm") pnKind_ = kNumberLowerRoman;
    else if (w == "pnucrm") pnKind_ = kNumberUpperRoman;
    else if (w == "pnstart") pnStart_ = std::clamp(param, 0, 32767);
    else if (w == "pnindent") pnIndent_ = std::clamp(param, 0, kTwipsLimit);
  }
  // Runs after the numbering group is popped, so Top() is the enclosing group, whose paragraphs
  // get the numbering. The collected values are then reset for the next group.
  void CommitNumbering() {
    ParaFormat& p = Top().para;
    if (pnNumbering_ == kNumberBullet)
      p.numbering = kNumberBullet;
    else if (pnNumbering_)
      p.numbering = pnKind_ ? pnKind_ : uint8_t{kNumberArabic};
    else
      p.numbering = kNumberNone;
    p.numberingStart = pnStart_;
    p.numberingTab = pnIndent_;
    // The text around the number selects the style: "(" before it gives 0x100, "." after it 0x200,
    // other text after it 0, and no text after it 0x300.
    if (pnBefore_ == U"(") p.numberingStyle = 0x100;
    else if (pnAfter_ == U".") p.numberingStyle = 0x200;
    else if (!pnAfter_.empty()) p.numberingStyle = 0;
    else p.numberingStyle = 0x300;
    pnNumbering_ = pnKind_ = 0;
    pnStart_ = 1;
    pnIndent_ = 0;
    pnBefore_.clear();
    pnAfter_.clear();
  }

  // --- text
  const FontEntry* FontOf(const State& s) const {
    const int number = s.font >= 0 ? s.font : defaultFont_;
    auto it = fonts_.find(number);
    if (it == fonts_.end()) it = fonts_.find(defaultFont_);
    if (it == fonts_.end() && !fonts_.empty()) it = fonts_.begin();
    return it == fonts_.end() ? nullptr : &it->second;
  }
  // Returns -1 for a symbol font, whose bytes are not text in a code page; FlushBytes tests for
  // that value.
  int CodePageOf(const State& s) const {
    const FontEntry* f = FontOf(s);
    if (f && f->charset == kSymbolCharset) return -1;
    const int cp = f ? CodePageOfCharset(f->charset) : 0;
    return cp ? cp : ansiCodePage_;
  }

  // Routes one byte by destination. Picture and colour data are used at once; bytes for text and
  // names wait in bytes_ so that multi-byte characters can be decoded together.
  void TextByte(unsigned char b) {
    const Dest d = Top().dest;
    if (d == Dest::Pict) return PictHex(b);
    if (d == Dest::Skip || d == Dest::Object || d == Dest::Pn) return;
    if (d == Dest::ColourTable) return ColourText(b);
    if (b < 0x20 && b != '\t') return;
    // Font and style names are decoded as 1252, whatever font the state names.
    const int cp = d == Dest::Body || d == Dest::PnText ? CodePageOf(Top()) : 1252;
    // One buffer holds bytes of a single code page. In code page 932, \'82 and \'a0 collect here
    // and decode together to U+3042.
    if (cp != bytesCodePage_) FlushBytes();
    bytesCodePage_ = cp;
    bytes_ += static_cast<char>(b);
  }

  // Decodes the waiting bytes and passes them to Char, which reads Top(). With bytes waiting, it
  // must be called while the stack still has the state they were read under.
  void FlushBytes() {
    if (bytes_.empty()) return;
    std::string bytes;
    bytes.swap(bytes_);
    const int cp = bytesCodePage_;
    if (cp == -1) {  // Symbol: 8-bit codes
      for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        Char(u >= 0x80 ? kSymbolBase + u : u);
      }
      return;
    }
    if (cp == 1252) {
      for (char b : bytes) Char(FromCp1252(static_cast<unsigned char>(b)));
      return;
    }
    std::u32string decoded;
    // Without a converter for the code page the bytes are read as 1252, so the text is kept.
    if (!Decode(cp, bytes, &decoded)) {
      for (char b : bytes) Char(FromCp1252(static_cast<unsigned char>(b)));
      return;
    }
    for (char32_t c : decoded) Char(c);
  }

  // Returns false only if the system has no converter for the code page. Bytes that do not decode
  // are replaced, not reported.
  bool Decode(int cp, const std::string& bytes, std::u32string* out) {
    auto it = converters_.find(cp);
    if (it == converters_.end()) {
      const std::string name = cp == 10000 ? "MACINTOSH" : "CP" + std::to_string(cp);
      // A failed open is cached too, so it is not tried again for each piece of text.
      it = converters_.emplace(cp, iconv_open("UTF-32LE", name.c_str())).first;
    }
    iconv_t cd = it->second;
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Brings the reused converter back to its initial state, since the last call may have stopped
    // inside a character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> buffer(bytes.size() * 4 + 8);
    char* inPtr = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    while (inLeft > 0) {
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
      if (outLeft < 4) break;
      // An undecodable byte stands for U+FFFD.
      const char32_t bad = 0xFFFD;
      std::memcpy(outPtr, &bad, 4);
      outPtr += 4;
      outLeft -= 4;
      // Skips a single byte and tries again from the next one, so a bad or incomplete sequence
      // does not cost the text behind it.
      ++inPtr;
      --inLeft;
    }
    const size_t n = (buffer.size() - outLeft) / 4;
    out->resize(n);
    // The raw copy relies on char32_t being little-endian, to match UTF-32LE.
    std::memcpy(out->data(), buffer.data(), n * 4);
    return true;
  }

  void Unicode(int param) {
    int v = param < 0 ? param + 65536 : param;
    if (v < 0 || v > 0xFFFF) v = 0xFFFD;
    const auto c = static_cast<char32_t>(v);
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (highSurrogate_) Char(0xFFFD);
      highSurrogate_ = c;
      return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
      if (highSurrogate_) {
        // Joins the pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The fallback
        // characters between the two words are skipped in Run or Symbol and so do not separate the
        // halves.
        const char32_t full = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
        highSurrogate_ = 0;
        return Char(full);
      }
      return Char(0xFFFD);
    }
    Char(c);
  }

  // Takes one decoded character to its destination. Body text is gathered in text_ as long as the
  // format index stays the same.
  void Char(char32_t c) {
    if (highSurrogate_ && !(c >= 0xDC00 && c <= 0xDFFF)) {
      // Cleared before the nested call, which would otherwise come back here without end.
      highSurrogate_ = 0;
      Char(0xFFFD);
    }
    State& s = Top();
    switch (s.dest) {
      case Dest::Body: break;
      case Dest::FontTable:
        if (c == ';' && fontOpen_) {
          CommitFont();
          return;
        }
        fontName_ += c;
        return;
      case Dest::StyleSheet:
        if (c == ';') {
          if (styleOpen_) CommitStyle();
          styleName_.clear();
          return;
        }
        styleName_ += c;
        return;
      case Dest::ColourTable: return ColourText(c);
      case Dest::PnText: pnText_->push_back(c); return;
      default: return;
    }
    const FontEntry* f = FontOf(s);
    if (f && f->charset == kSymbolCharset && c >= 0x80 && c <= 0xFF) c += kSymbolBase;
    const int format = FormatIndex(s);
    // text_ still belongs to the old format and has to be appended before textFormat_ changes.
    if (format != textFormat_) FlushText();
    textFormat_ = format;
    text_ += c;
  }

  void FlushText() {
    if (text_.empty()) return;
    story_.AppendText(text_, textFormat_);
    text_.clear();
  }

  // Returns the story's index for the state's character format. While dirty_ is false the last
  // index is returned without looking at s, so code that changes a value used here has to set
  // dirty_.
  int FormatIndex(const State& s) {
    if (!dirty_) return lastFormat_;
    CharFormat f;
    const FontEntry* font = FontOf(s);
    if (font) {
      f.face = font->name;
      f.charset = font->charset;
      f.pitchFamily = font->pitchFamily;
    }
    // Half-points to twips: the default of 24 is 12 points, or 240 twips.
    f.height = s.halfPoints * 10;
    f.offset = s.offset;
    f.effects = s.effects;
    f.underline = s.underline;
    // Colour 0, an index outside the table and an entry without components give the automatic
    // colour.
    if (s.cf > 0 && s.cf < static_cast<int>(colours_.size()) && colours_[static_cast<size_t>(s.cf)] >= 0) {
      f.effects &= ~kAutoColor;
      f.color = static_cast<uint32_t>(colours_[static_cast<size_t>(s.cf)]);
    } else {
      f.effects |= kAutoColor;
    }
    if (s.hl > 0 && s.hl < static_cast<int>(colours_.size()) && colours_[static_cast<size_t>(s.hl)] >= 0) {
      f.effects &= ~kAutoBackColor;
      f.backColor = static_cast<uint32_t>(colours_[static_cast<size_t>(s.hl)]);
    } else {
      f.effects |= kAutoBackColor;
    }
    lastFormat_ = story_.Intern(f);
    dirty_ = false;
    return lastFormat_;
  }

  ParaFormat CurrentPara(const State& s) const {
    ParaFormat p = s.para;
    // The first line starts at li + fi, and offset moves the later lines from there: \li720\fi-360
    // gives a start of 360 and an offset of 360, so the later lines begin at 720.
    p.startIndent = s.li + s.fi;
    p.offset = -s.fi;
    // With \slmult1 the unit is 240 to a line: 240, 360 and 480 have rules of their own, and
    // others are stored in twentieths of a line, so 276 gives 276 / 12 = 23, or 1.15 lines.
    // Otherwise a positive \sl is a minimum in twips and a negative one an exact height.
    if (s.slMult) {
      if (s.sl == 0 || s.sl == 240) p.lineSpacingRule = 0;
      else if (s.sl == 360) p.lineSpacingRule = 1;
      else if (s.sl == 480) p.lineSpacingRule = 2;
      else p.lineSpacingRule = 5, p.lineSpacing = std::abs(s.sl) / 12;
    } else if (s.sl > 0) {
      p.lineSpacingRule = 3, p.lineSpacing = s.sl;
    } else if (s.sl < 0) {
      p.lineSpacingRule = 4, p.lineSpacing = -s.sl;
    }
    CanonicalizeParaFormat(p);
    return p;
  }

  // Ends the current paragraph. Its waiting text and its format must be in place first, because
  // afterwards Last() no longer refers to it.
  void Mark(MarkKind kind) {
    FlushBytes();
    FlushText();
    const State& s = Top();
    story_.Last().para = CurrentPara(s);
    dirty_ = true;
    story_.EndParagraph(kind, FormatIndex(s));
  }

  // Runs with the stack empty, so it relies on textFormat_ and lastPara_ instead of Top().
  void Finish() {
    FlushText();
    // The paragraph being filled takes the last paragraph state read.
    if (!lastPara_.empty()) story_.Last().para = lastPara_.back();
    // A closing \par leaves an empty paragraph behind it: "a\par" gives "a" and an empty one,
    // which a full stream drops. After a cell, a row or a table paragraph it is kept.
    if (full_ && story_.ParagraphCount() > 1) {
      const Paragraph& last = story_.Last();
      const Paragraph& before = story_.Para(story_.ParagraphCount() - 2);
      if (last.text.empty() && before.mark == MarkKind::Paragraph && !before.para.inTable) story_.DropLast();
    }
    story_.Normalize();
  }

  // A view of the caller's text, which has to outlive the Reader.
  std::string_view in_;
  bool full_;
  size_t pos_ = 0;
  std::vector<State> stack_;
  bool pendingDestination_ = false;
  bool ignorable_ = false;
  int skipChars_ = 0;
  char32_t highSurrogate_ = 0;

  Story story_;
  std::u32string text_;
  int textFormat_ = -1;
  std::string bytes_;
  int bytesCodePage_ = 1252;
  int ansiCodePage_ = 1252;
  std::map<int, iconv_t> converters_;

  int defaultFont_ = 0;
  std::map<int, FontEntry> fonts_;
  bool fontOpen_ = false;
  int fontNumber_ = 0;
  FontEntry font_;
  std::u32string fontName_;
  // Indexed by the \cf and \highlight numbers. The type is wider than the colour so that -1 can
  // mark an entry without components.
  std::vector<int64_t> colours_;
  uint32_t colour_ = 0;
  bool colourSet_ = false;
  std::map<int, int> styles_;
  bool styleOpen_ = false;
  int styleNumber_ = 0;
  std::u32string styleName_;

  Picture picture_;
  bool pictOpen_ = false;
  int nibble_ = -1;

  uint8_t pnNumbering_ = 0;
  uint8_t pnKind_ = 0;
  int pnStart_ = 1;
  int pnIndent_ = 0;
  std::u32string pnBefore_;
  std::u32string pnAfter_;
  std::u32string* pnText_ = &pnAfter_;

  RowDef row_;
  CellDef cell_;
  int borderSide_ = -1;

  bool dirty_ = true;
  int lastFormat_ = 0;
  // Used as an optional value: empty until the outer group closes with body text as its
  // destination, then one element.
  std::vector<ParaFormat> lastPara_;
};

}  // namespace

// Makes the same test as the start of Run, so text refused here would also be refused by ReadRtf.
// Empty text gives false.
bool LooksLikeRtf(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t')) ++i;
  return text.substr(i, 5) == "{\\rtf";
}

bool ReadRtf(std::string_view rtf, Story* out, bool fullStream, std::string* error) {
  Reader reader(rtf, fullStream);
  // Reading goes into a local story, so *out keeps its content if the text is rejected. error may
  // be null.
  Story story;
  if (!reader.Run(&story, error)) return false;
  *out = std::move(story);
  return true;
}

}  // namespace richtext
