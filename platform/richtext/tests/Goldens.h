// Stories and the exact RTF the writer makes of them, shared by the writer
// and reader tests.
#pragma once

#include <string>
#include <vector>

#include "RichText.h"

namespace goldens {

struct Golden {
  const char* name;
  richtext::Story story;
  std::string rtf;
};

using namespace richtext;

inline constexpr uint32_t kFormulaBlue = 0x00FF0D07;  // red 7, green 13, blue 255

inline CharFormat Arial10() { return CharFormat{}; }

inline CharFormat Coloured(uint32_t colour) {
  CharFormat f;
  f.effects &= ~kAutoColor;
  f.color = colour;
  return f;
}

inline CharFormat SymbolFont() {
  CharFormat f;
  f.face = "Symbol";
  f.charset = kSymbolCharset;
  f.pitchFamily = 0x02;
  return f;
}

inline const char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n";
inline const char kGenerator[] = "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1";

// Stories built by hand with the exact bytes the RTF code of the printout
// documents relies on.
inline std::vector<Golden> Goldens() {
  std::vector<Golden> cases;

  {  // A formula run with an uncoloured mark, then a run over two paragraphs.
    Story s;
    const int plain = s.Intern(Arial10());
    const int blue = s.Intern(Coloured(kFormulaBlue));
    s.AppendText(FromUtf8("Fläche "), plain);
    s.AppendText(FromUtf8("A = b*h = 0.00 [cm²]"), blue);
    s.EndParagraph(MarkKind::Paragraph, plain);
    s.AppendText(U"x = 12.50", blue);
    s.EndParagraph(MarkKind::Paragraph, blue);
    s.AppendText(U"n = a + b", blue);
    s.Last().markFormat = plain;
    s.Normalize();
    cases.push_back({"formula", std::move(s),
                     std::string(kHeader) + "{\\colortbl ;\\red7\\green13\\blue255;}\r\n" + kGenerator +
                         "\\pard\\f0\\fs20 Fl\\'e4che \\cf1 A = b*h = 0.00 [cm\\'b2]\\cf0\\par\r\n"
                         "\\cf1 x = 12.50\\par\r\n"
                         "n = a + b\\cf0\\par\r\n"
                         "}\r\n"});
  }
  {  // The empty editor: only the final mark.
    Story s;
    s.Normalize();
    cases.push_back({"empty", std::move(s), std::string(kHeader) + kGenerator + "\\pard\\f0\\fs20\\par\r\n}\r\n"});
  }
  {  // Plain text with the characters RTF escapes and one outside code page 1252.
    Story s;
    s.AppendText(FromUtf8("a\\b {c} \xE2\x82\xAC 5\tx \xCE\xB1"), 0);
    s.Normalize();
    cases.push_back({"plain", std::move(s),
                     std::string(kHeader) + kGenerator +
                         "\\pard\\f0\\fs20 a\\\\b \\{c\\} \\'80 5\\tab x \\u945?\\par\r\n}\r\n"});
  }
  {  // Bold with Symbol letters: ASCII as itself, codes above 0x7F raw.
    Story s;
    CharFormat bold;
    bold.effects |= kBold;
    CharFormat symbol = SymbolFont();
    symbol.effects |= kBold;
    const int b = s.Intern(bold);
    const int sym = s.Intern(symbol);
    s.AppendText(U"Winkel ", b);
    s.AppendText(std::u32string(U"a = 30") + static_cast<char32_t>(kSymbolBase + 0xB0), sym);
    s.Last().markFormat = s.Intern(Arial10());
    s.Normalize();
    cases.push_back({"symbol", std::move(s),
                     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                     "{\\f1\\fnil\\fprq2\\fcharset2 Symbol;}}\r\n" +
                         std::string(kGenerator) +
                         "\\pard\\f0\\fs20\\b Winkel \\f1 a = 30\\'b0\\f0\\b0\\par\r\n}\r\n"});
  }
  {  // A 2 x 2 table with a centred cell, then the closing paragraph.
    Story s;
    ParaFormat cell;
    cell.inTable = true;
    RowDef row;
    row.gap = 28;
    row.padding[0] = row.padding[2] = 28;
    row.paddingUnits[0] = row.paddingUnits[2] = 3;
    row.cells = {CellDef{1000, 0, 0, 0}, CellDef{3000, 0, 0, 0}};
    for (int r = 0; r < 2; ++r) {
      s.Last().para = cell;
      s.AppendText(r == 0 ? U"a" : U"c", 0);
      s.EndParagraph(MarkKind::Cell, 0);
      s.Last().para.alignment = kAlignCenter;
      s.AppendText(r == 0 ? U"b" : U"d", 0);
      s.EndParagraph(MarkKind::Cell, 0);
      s.Last().para = cell;
      s.Last().row = row;
      s.EndParagraph(MarkKind::Row, 0);
    }
    s.Last().para = ParaFormat{};
    s.Normalize();
    const std::string rowText =
        "\\trowd\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3\\cellx1000\\cellx3000\\pard\\intbl";
    cases.push_back({"table", std::move(s),
                     std::string(kHeader) + kGenerator + rowText + "\\f0\\fs20 a\\cell\\qc b\\cell\\ql\\row\r\n" +
                         rowText + " c\\cell\\qc d\\cell\\ql\\row\r\n\\pard\\par\r\n}\r\n"});
  }

  return cases;
}

}  // namespace goldens
