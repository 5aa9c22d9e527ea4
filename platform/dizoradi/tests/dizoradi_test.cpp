// The macro library: the script language through the session calls, the
// limits, macro files and the macro dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "DIZORADI.h"
#include "dizoradihost.h"
#include "kesugdi.h"
#include "kesutest/TempTree.h"
#include "winhost.h"

namespace {

// Drives the macro library from outside, through its session calls. A table of scripts gives the
// expected number, string and error line of a call, and one loop runs it on a session that is
// cleared between rows. The remaining tests cover what needs several calls in a row: refused and
// replaced sources, macro files in two encodings, and the edit dialog answered by a hook. The
// fixture opens a session before a test and ends it afterwards, so definitions do not pass from
// one test to the next.
struct Case {
  const char* source;  // loaded with AddMacro ("" for none)
  const char* call;
  // Compared with a tolerance of 1e-9. Rows that expect an error have 0 here, which is what
  // Execute returns when a script fails.
  double number;
  const char* text;   // the string result
  const char* error;  // "" for none; otherwise the start of the error text
  int line;           // of the error
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session = DIZORADI_StartSession(); }
  void TearDown() override { DIZORADI_EndSession(session); }
  // Stays 0, an id that resolves to no session, until SetUp has run.
  int session = 0;
};

// Some rows pin down rules that are easy to break. Power binds tighter than the sign, so -2 ^ 2 is
// -4. Halves round to the even neighbour, so CInt(2.5) + CInt(3.5) + CLng(-2.5) is 2 + 4 - 2 = 4.
// Not, And, Or and Xor bind in that order: Not 0 And 6 is 6, Or 1 makes 7, Xor 3 makes 4. In the
// ByRef row x is raised twice to 3 while the ByVal y stays 1, giving 31.
const Case kCases[] = {
    // Literals, operators and their precedence.
    {"", "1 + 2 * 3 ^ 2", 19, "", "", 0},
    {"", "-2 ^ 2", -4, "", "", 0},
    {"", "2 ^ -1", 0.5, "", "", 0},
    {"", "7 \\ 2 + 7 Mod 3", 4, "", "", 0},
    {"", "&HFF + .5 + 1E-3", 255.501, "", "", 0},
    {"", "&HFFFF", -1, "", "", 0},
    {"", "\"a \"\"b\"\"\"", 0, "a \"b\"", "", 0},
    {"", "\"12\" + \"3\"", 123, "123", "", 0},
    {"", "\"12\" + 3", 15, "", "", 0},
    {"", "\"2,5\" * 2", 5, "", "", 0},
    {"", "\"x\" & 1.5 & True", 0, "x1.5True", "", 0},
    {"", "True", -1, "", "", 0},
    {"", "Empty", 0, "", "", 0},
    {"", "Not 0 And 6 Or 1 Xor 3", 4, "", "", 0},
    {"", "(1 < 2) And (\"b\" > \"a\") And (\"10\" = 10) And (\"B\" < \"a\")", -1, "", "", 0},
    {"", "10 / 4", 2.5, "", "", 0},
    {"", "1 / 0", 0, "", "Division durch Null", 0},
    {"", "5 Mod 0", 0, "", "Division durch Null", 0},
    {"", "CInt(2.5) + CInt(3.5) + CLng(-2.5)", 4, "", "", 0},
    {"", "CInt(3000000000)", 0, "", "Überlauf", 0},
    {"", "\"abc\" * 2", 0, "", "Typen unverträglich", 0},
    {"", "1 +", 0, "", "Syntaxfehler: unerwartetes 'Zeilenende'", 0},
    {"", "(1 + 2", 0, "", "Syntaxfehler: ')' erwartet", 0},
    // Built-ins.
    {"", "Abs(-2) + Sgn(-3) + Sqr(16) + Int(-1.5) + Fix(-1.5)", 2, "", "", 0},
    {"", "Round(2.5) + Round(3.5) + Round(1.005, 2)", 7, "", "", 0},
    {"", "Round(Exp(1) * Log(10) + Sin(0) + Cos(0) + Tan(0) + Atn(1) * 4, 6)", 10.400668, "", "", 0},
    {"", "CStr(1 / 3)", 0.333333333333333, "0.333333333333333", "", 0},
    {"", "CStr(0.1 + 0.2) & \"|\" & CStr(1E+20) & \"|\" & CStr(-0.5)", 0, "0.3|1E+20|-0.5", "", 0},
    {"", "CDbl(\"1.5\") + CBool(\"True\") + IsNumeric(\"1,5\") + IsEmpty(Empty) + IsArray(Array())", -2.5, "", "", 0},
    {"", "Len(\"Fläche\") & Left(\"Fläche\", 3) & Right(\"abc\", 2) & Mid(\"Fläche\", 3, 2)", 0, "6Fläbcäc", "", 0},
    {"", "InStr(\"abcabc\", \"c\") + InStr(4, \"abcabc\", \"c\") * 10 + InStrRev(\"abcabc\", \"a\") * 100", 463, "", "", 0},
    {"", "Replace(UCase(\"äb\") & LCase(\"CD\"), \"B\", \"x\")", 0, "Äxcd", "", 0},
    {"", "\"[\" & Trim(\" a \") & LTrim(\" b \") & RTrim(\" c \") & Space(2) & String(3, \"z\") & \"]\"", 0,
     "[ab  c  zzz]", "", 0},
    {"", "StrComp(\"a\", \"B\") & StrComp(\"a\", \"A\", 1) & StrReverse(\"abc\")", 0, "10cba", "", 0},
    {"", "Join(Split(\"a,b,c\", \",\"), \"-\") & UBound(Split(\"a b\")) & LBound(Array(1))", 0, "a-b-c10", "", 0},
    {"", "Chr(65) & Asc(\"ä\")", 0, "A228", "", 0},
    {"", "Left(\"a\")", 0, "", "Falsche Anzahl an Argumenten für 'Left'", 0},
    {"", "Frobnicate(1)", 0, "", "Unbekannte Funktion 'Frobnicate'", 0},
    // Procedures, scopes and statements.
    {"Function Sq(x)\n  Sq = x * x\nEnd Function", "sq( 1.5)", 2.25, "", "", 0},
    {"Function F(n)\r\n If n <= 1 Then F = 1 Else F = n * F(n - 1)\r\nEnd Function", "F(10)", 3628800, "", "", 0},
    {"Function Text(a, b)\n Text = a & \"/\" & b\nEnd Function", "Text( 1.5, 2)", 0, "1.5/2", "", 0},
    {"Function Num()\n Num = \"42\"\nEnd Function", "Num", 42, "42", "", 0},
    {"Sub S(ByRef a, ByVal b)\n a = a + 1: b = b + 1\nEnd Sub\n"
     "Function T()\n Dim x, y: x = 1: y = 1\n S x, y\n Call S(x, y)\n T = x * 10 + y\nEnd Function",
     "T()", 31, "", "", 0},
    {"Dim g\ng = 5\nConst K = 2\nFunction G2()\n G2 = g * K\nEnd Function", "G2()", 10, "", "", 0},
    {"Function Loops()\n Dim i, s, a(3), x\n For i = 0 To 3: a(i) = i * i: Next\n"
     " For i = 10 To 1 Step -3\n  s = s + i\n Next\n For Each x In a\n  s = s + x\n Next\n"
     " i = 0\n Do While i < 5\n  i = i + 1\n  If i = 4 Then Exit Do\n Loop\n s = s + i\n"
     " Do\n  i = i + 1\n Loop Until i >= 7\n While i < 9\n  i = i + 1\n Wend\n Loops = s + i * 1000\nEnd Function",
     "Loops()", 9000 + 22 + 14 + 4, "", "", 0},
    {"Function Pick(v)\n Select Case v\n  Case 1, 2\n   Pick = \"small\"\n  Case \"x\"\n   Pick = \"ex\"\n"
     "  Case Else\n   Pick = \"other\"\n End Select\nEnd Function",
     "Pick(2) & Pick(\"x\") & Pick(9)", 0, "smallexother", "", 0},
    {"Function Grade(v)\n If v > 10 Then\n  Grade = 3\n ElseIf v > 5 Then\n  Grade = 2\n Else\n  Grade = 1\n End If\nEnd Function",
     "Grade(11) * 100 + Grade(6) * 10 + Grade(1)", 321, "", "", 0},
    {"Function R()\n Dim a()\n ReDim a(2)\n a(2) = 7\n ReDim Preserve a(4)\n R = a(2) + UBound(a)\nEnd Function", "R()",
     11, "", "", 0},
    {"Function Early(x)\n Early = 1\n If x Then Exit Function\n Early = 2\nEnd Function", "Early(True) + Early(False)", 3, "",
     "", 0},
    {"Sub Nothing2()\nEnd Sub", "Nothing2()", 0, "", "", 0},
    {"Public Function P(a) ' comment\n  Rem another\n  P = a + _\n      1\nEnd Function", "P(1)", 2, "", "", 0},
    // Errors with their place in the source.
    {"Option Explicit\nFunction E()\n  E = undefinedName\nEnd Function", "E()", 0, "",
     "Variable nicht definiert: 'undefinedName'", 3},
    {"Function A(x)\n A = x(5)\nEnd Function\nFunction B()\n Dim v(2)\n B = v(3)\nEnd Function", "B()", 0, "",
     "Index außerhalb des gültigen Bereichs", 6},
    {"Function W(a, b)\nW = 1\nEnd Function", "W(1)", 0, "", "Falsche Anzahl an Argumenten für 'W'", 0},
    {"Function Deep(n)\n Deep = Deep(n + 1)\nEnd Function", "Deep(1)", 0, "",
     "Skript abgebrochen: zu tiefe Verschachtelung", 2},
    {"Function Spin()\n Do\n Loop\nEnd Function", "Spin()", 0, "", "Skript abgebrochen: zu viele Schritte", 2},
    {"Function Big()\n Dim s: s = \"x\"\n Do\n  s = s & s\n Loop\nEnd Function", "Big()", 0, "",
     "Skript abgebrochen: zu viel Speicher", 4},
    {"Function Huge()\n Dim a(2000000)\nEnd Function", "Huge()", 0, "", "Skript abgebrochen: zu viel Speicher", 2},
};

TEST_F(SessionTest, TheLanguageAnswersNumbersTextsAndErrorsWithTheirPlace) {
  for (const Case& c : kCases) {
    // Rows reuse names such as F and T, so definitions of an earlier row must go first.
    DIZORADI_ClearSession(session);
    // Far below the default of ten million, so the endless loop row ends quickly; the other rows
    // have to finish within it.
    DIZORADI_SetStepLimit(session, 200000);
    int line = -1;
    int column = -1;
    if (*c.source != '\0') {
      DIZORADI_AddMacro(session, c.source);
      // An assertion, not an expectation: if a source does not load, its call says nothing useful,
      // and the test stops here with the source printed.
      ASSERT_STREQ(DIZORADI_GetLastError(session, &line, &column), "") << c.source;
    }
    const double number = DIZORADI_Execute(session, c.call);
    const std::string error = DIZORADI_GetLastError(session, &line, &column);
    // Results such as 255.501 have no exact binary form, hence the tolerance.
    EXPECT_NEAR(number, c.number, 1e-9) << c.call;
    EXPECT_STREQ(DIZORADI_GetStrResult(session), c.text) << c.call;
    // Searching backwards from position 0 can match only at the start, so a row may give just the
    // beginning of a longer message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.call << ": " << error;
    if (*c.error != '\0') {
      EXPECT_EQ(line, c.line) << c.call << ": " << error;
    }
  }
}

TEST_F(SessionTest, SourcesDefineReplaceRefuseAndKeepWhatLoadedBefore) {
  struct Bad {
    const char* source;
    const char* error;
    int line;
    int column;
  };
  const Bad bad[] = {
      {"Function F()\nF = CreateObject(\"x\")\nEnd Function", "Nicht unterstützt: 'CreateObject'", 2, 5},
      {"x = 1\nOn Error Resume Next", "Nicht unterstützt: 'On'", 2, 1},
      {"Set x = y", "Nicht unterstützt: 'Set'", 1, 1},
      {"Function G()\nG = Now\nEnd Function", "Nicht unterstützt: 'Now'", 2, 5},
      {"y = MsgBox(\"a\")", "Nicht unterstützt: 'MsgBox'", 1, 5},
      {"z = Rnd", "Nicht unterstützt: 'Rnd'", 1, 5},
      {"Dim m(2, 3)", "Nicht unterstützt: 'm(,)'", 1, 5},
      {"Execute \"x\"", "Nicht unterstützt: 'Execute'", 1, 1},
      {"Function A()\nEnd Function\nFunction a()\nEnd Function", "Name doppelt definiert: 'a'", 3, 10},
      {"Function A(\nEnd Function", "Syntaxfehler: 'Name' erwartet", 1, 12},
      {"If x Then\nx = 1\n", "Syntaxfehler: 'End' erwartet", 3, 1},
      {"x = \"open", "Syntaxfehler: '\"' erwartet", 1, 10},
      {"x = 1 # 2", "Syntaxfehler: unerwartetes '#'", 1, 7},
  };
  // Loaded before the refused sources, so that the checks after the loop can tell whether a failed
  // load disturbed it.
  DIZORADI_AddMacro(session, "Function Keep()\nKeep = 7\nEnd Function\nDim counter\ncounter = 1");
  for (const Bad& b : bad) {
    int line = 0;
    int column = 0;
    EXPECT_FALSE(DIZORADI_AddMacro(session, b.source)) << b.source;
    EXPECT_STREQ(DIZORADI_GetLastError(session, &line, &column), b.error) << b.source;
    EXPECT_EQ(line, b.line) << b.source;
    EXPECT_EQ(column, b.column) << b.source;
  }
  EXPECT_EQ(DIZORADI_Execute(session, "Keep()"), 7) << "what loaded before stays";
  // A later source replaces a procedure of an earlier one; globals live on.
  EXPECT_TRUE(DIZORADI_AddMacro(session, "Function Keep()\nKeep = counter + 10\nEnd Function\ncounter = counter + 1"));
  // The second source's top-level statement raises counter from 1 to 2, and Keep reads it when
  // called: 2 + 10 = 12. A value of 11 would mean the statement did not run.
  EXPECT_EQ(DIZORADI_Execute(session, "Keep()"), 12);
  // Every call clears the last error first.
  DIZORADI_Execute(session, "Missing()");
  // Both position pointers may be null when just the text is wanted.
  EXPECT_STRNE(DIZORADI_GetLastError(session, nullptr, nullptr), "");
  DIZORADI_Execute(session, "1");
  EXPECT_STREQ(DIZORADI_GetLastError(session, nullptr, nullptr), "");
  DIZORADI_ClearSession(session);
  // After the clear the procedure is unknown, although two sources had defined it.
  DIZORADI_Execute(session, "Keep()");
  EXPECT_STREQ(DIZORADI_GetLastError(session, nullptr, nullptr), "Unbekannte Funktion 'Keep'");
  // Unknown sessions answer nothing.
  EXPECT_EQ(DIZORADI_Execute(999999, "1"), 0);
  EXPECT_STREQ(DIZORADI_GetStrResult(999999), "");
  EXPECT_STREQ(DIZORADI_GetLastError(999999, nullptr, nullptr), "");
  // Id 0 is refused like an unknown one.
  EXPECT_FALSE(DIZORADI_AddMacro(0, "x = 1"));
}

TEST_F(SessionTest, MacroFilesAreReadAsUtf8OrCp1252AndAMissingFileIsNoError) {
  kesutest::TempTree tree;
  const std::string utf8 = tree.Path("u.bas");
  const std::string cp1252 = tree.Path("c.bas");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is loaded.
  std::ofstream(utf8, std::ios::binary) << "Function U()\r\n U = \"Fläche\"\r\nEnd Function\r\n";
  // The literal is split after E4 because a hex escape takes every hex digit that follows, and the
  // c of "che" would be one.
  std::ofstream(cp1252, std::ios::binary) << "Function C()\n C = \"Fl\xE4" "che\"\nEnd Function\n";
  EXPECT_TRUE(DIZORADI_LoadMacroFile(session, utf8.c_str()));
  EXPECT_TRUE(DIZORADI_LoadMacroFile(session, cp1252.c_str()));
  // Both functions in one expression: the texts match only if the CP1252 file was converted to
  // UTF-8 on loading.
  DIZORADI_Execute(session, "U() & C()");
  EXPECT_STREQ(DIZORADI_GetStrResult(session), "FlächeFläche");
  EXPECT_TRUE(DIZORADI_LoadMacroFile(session, tree.Path("missing.bas").c_str()));
  EXPECT_STREQ(DIZORADI_GetLastError(session, nullptr, nullptr), "");
  // The shipped macro file loads cleanly and its functions answer.
  EXPECT_TRUE(DIZORADI_LoadMacroFile(session, KESU_DATA_DIR "/VBScriptZUX.bas"));
  EXPECT_STREQ(DIZORADI_GetLastError(session, nullptr, nullptr), "");
  EXPECT_NEAR(DIZORADI_Execute(session, "KreisFlaeche( 2)"), 3.14159265358979, 1e-12);
  DIZORADI_Execute(session, "Nachweis( 1.5)");
  EXPECT_STREQ(DIZORADI_GetStrResult(session), "nicht erfüllt");
  // Execute returns 0 for a failed call too, so the error check on the next line is what tells the
  // two apart.
  EXPECT_EQ(DIZORADI_Execute(session, "OnInitDocument( \"a\", \"b\")"), 0);
  EXPECT_STREQ(DIZORADI_GetLastError(session, nullptr, nullptr), "");
  // A directory exists but is no regular file, so unlike a missing file it must be reported, with
  // the path as the caller gave it.
  const std::string folder = tree.Path("");
  EXPECT_FALSE(DIZORADI_LoadMacroFile(session, folder.c_str()));
  EXPECT_EQ(std::string(DIZORADI_GetLastError(session, nullptr, nullptr)),
            "Makrodatei kann nicht gelesen werden: " + folder);
}

TEST_F(SessionTest, TheMacroDialogReturnsTheEditedTextOrNothing) {
  KesuResetWindowSystem();
  const char* picture = std::getenv("KESU_TEST_OUTPUT");
  std::string seenError;
  {
    // Runs while EditMacro is waiting in its modal dialog and plays the user: it reads the fields,
    // changes the text and presses OK. The enclosing block ends the hook before the next one is
    // set.
    KesuScopedModalHook hook([&](HWND dialog) {
      char caption[64] = {};
      GetWindowTextA(dialog, caption, sizeof caption);
      EXPECT_STREQ(caption, "Makro bearbeiten");
      char error[256] = {};
      GetDlgItemTextA(dialog, DIZORADI_IDC_ERROR, error, sizeof error);
      seenError = error;
      HWND edit = GetDlgItem(dialog, DIZORADI_IDC_TEXT);
      DWORD start = 0;
      DWORD end = 0;
      SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      // The edit control holds CR LF line ends: 12 characters of the first line plus 2 give 14,
      // and column 7 lies 6 further on, which makes 20.
      EXPECT_EQ(start, 20u) << "the caret stands at line 2, column 7";
      // The picture is written only when the environment names an output folder.
      if (picture != nullptr) KesuRenderWindowToPng(dialog, (std::string(picture) + "/makro_bearbeiten.png").c_str());
      SetWindowTextA(edit, "Function F()\r\n  F = 2\r\nEnd Function");
      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    const char* text = DIZORADI_EditMacro(session, "Function F()\n  F = 1 +\nEnd Function",
                                          "Syntaxfehler: unerwartetes 'Zeilenende'", 2, 7);
    ASSERT_NE(text, nullptr);
    // The control's CR LF comes back as plain LF, the line end the caller passed in.
    EXPECT_STREQ(text, "Function F()\n  F = 2\nEnd Function");
  }
  // The dialog adds the place to the message on a second line. It was copied out in the hook
  // because the dialog is gone by now.
  EXPECT_EQ(seenError, "Syntaxfehler: unerwartetes 'Zeilenende'\nZeile 2, Spalte 7");
  {
    KesuScopedModalHook hook([](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    // Null means cancelled, which keeps it apart from a text the user emptied on purpose.
    EXPECT_EQ(DIZORADI_EditMacro(session, "x = 1", "", 0, 0), nullptr);
  }
}

}  // namespace
