// Conversions between numbers and texts, cutting and padding texts, files
// and folders, date and time texts, a stopwatch and message boxes.
// Texts are taken by value unless they are outputs.
#pragma once

#include <cstdint>

#include "afx.h"
#include "afxcoll.h"
#include "pointtypes.h"

// Numbers and texts.

// x with `decimals` decimals ("%.<decimals>lf"); a negative count counts as 0.
CString DoubleToString(double x, int decimals);
// x rounded to an integer through its text; saturates at the int range.
int DoubleToInt(double x);
// value in radix 2 to 36 with lower-case digits; signed in radix 10, the
// two's-complement bits in any other radix; empty for another radix.
CString IntToString(int value, int radix);
CString Int64ToString(int64_t value, int radix);
// Reads a number that may use a decimal comma: every "," becomes "." and the
// text is read like atof (leading blanks skipped, reading stops at the first
// character that can't continue the number, 0 when there is none).
double StringToDouble(CString text);
// Reads like atoi, saturating at the int range.
int StringToInt(CString text);
// True when every character is a digit (also for the empty text).
bool IsDigitsOnly(CString text);
// All digits of the text in order, read as one number (0 without digits).
void ExtractInteger(CString text, int* out);
// The non-digits in order, and the digits in order read as one number.
void SplitLettersDigits(CString text, CString* letters, int* number);
// Every run of digits, "," and "." read as a number (decimal comma allowed).
void ParseDoubles(CString text, DBLVector* out);
CString ReplaceCopy(CString text, CString oldText, CString newText);
// Without leading space characters (tabs stay).
CString TrimLeadingBlanks(CString text);
// The text brought to `width` with `fill`: mode 1 right-aligned, mode 2
// centred (an odd extra fill goes in front), any other mode left-aligned. A
// longer text is cut to `width` when `cut` is set, its last kept character
// replaced by "~" when `mark` is set; otherwise it stays whole.
CString PadString(CString text, int width, int mode, char fill, bool cut, bool mark);
// The pieces of the text between separators. The working rest is trimmed of
// white space after each piece, so later pieces lose their leading blanks,
// every piece keeps the blanks before its separator, and a separator at the
// end gives no empty last piece.
void SplitString(CString text, char separator, CStringArray* out);
int CountTokens(CString text, char separator);
// A text of the module's string table; empty when the id is not there.
CString LoadResString(UINT id);
// Whether the object's run-time class has exactly this name.
bool IsClassName(CObject* object, CString name);

// Files and folders (paths in Windows form).

// True when the file can be opened for reading (a folder is no file).
bool FileExists(CString path);
// The file name with its extension: what follows the last "\\" or "/".
CString GetFileNameOfPath(CString path);
// Drive and folder, the folder with its trailing separator.
CString GetDirOfPath(CString path);
// Creates the folder and any missing parents; true when it exists afterwards.
// A drive root ("C:\\") is true without touching the disk.
bool CreateDirectoryPath(CString path);

// Date, time and stopwatch, all in UTC.

// D.M.YYYY, or DD.MM.YYYY when padded.
CString GetDateString(bool padded);
// YYYY.M.D, or YYYY.MM.DD when padded.
CString GetDateStringYMD(bool padded);
// H:M:S, or HH:MM:SS when padded; "." in place of ":" when dots is set.
CString GetTimeString(bool padded, bool dots);

struct StopWatch {
  int64_t seconds;   // since 1970
  int milliseconds;  // 0 to 999
};

void StartStopWatch(StopWatch* watch);
int64_t GetStopWatchMilliseconds(StopWatch start);
// Composes the elapsed-time report, shows it in a message box when `show` is
// set and returns it.
CString ReportStopWatch(StopWatch start, bool show);
// The arithmetic behind the two readers, for a given end reading.
int64_t StopWatchElapsedMilliseconds(StopWatch start, StopWatch end);
CString StopWatchReportText(StopWatch start, StopWatch end);

// Messages.

// A message box without owner; returns the button.
int ShowMessage(CString caption, CString text, int type);

// Shows the text in the short information window, which closes itself after
// `milliseconds`; returns when it has closed. The window belongs to the
// dialog framework, which installs it in g_pfnShowTextDialog when it is
// linked in; without it nothing is shown.
void ShowTextDialog(CString text, int milliseconds);
using ShowTextDialogProc = void (*)(LPCSTR text, int milliseconds);
extern ShowTextDialogProc g_pfnShowTextDialog;
