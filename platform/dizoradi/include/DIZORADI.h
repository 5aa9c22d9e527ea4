// The macro library: macro sessions that load script sources (files or texts)
// and evaluate calls of their functions. A session is a handle-table id; an
// unknown id answers 0 or "". Returned texts belong to the session until its
// next call. Every call clears the session's last error first.
#pragma once

#include "wintypes.h"

extern "C" {
int DIZORADI_StartSession();
void DIZORADI_EndSession(int session);
// Forgets the session's procedures and variables.
void DIZORADI_ClearSession(int session);
// Loads a macro file (UTF-8, else code page 1252). A missing file loads
// nothing and is no error; an unreadable one is.
BOOL DIZORADI_LoadMacroFile(int session, const char* path);
// Loads a macro text.
BOOL DIZORADI_AddMacro(int session, const char* text);
// The last error ("" for none) with its line and column in the failing
// source (line 0: the call text itself).
const char* DIZORADI_GetLastError(int session, int* line, int* column);
// The dialog "Makro bearbeiten" with the text and the error; the edited text
// when the user confirms, NULL when the user cancels.
const char* DIZORADI_EditMacro(int session, const char* text, const char* error, int line, int column);
// Evaluates a call: Booleans give -1/0, Empty 0, a text that reads as a
// number its value, other texts 0.
double DIZORADI_Execute(int session, const char* call);
// The value of the last call when it was a text, else "".
const char* DIZORADI_GetStrResult(int session);
}
