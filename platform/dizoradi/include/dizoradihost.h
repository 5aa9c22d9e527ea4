// For tests and fuzzing: the limits of a session's calls.
#pragma once

extern "C" {
// Statements one call may run (default 10^7); 0 restores the default.
void DIZORADI_SetStepLimit(int session, long long steps);
}

// Control ids of the macro dialog, for tests that answer it.
#define DIZORADI_IDC_TEXT 1001
#define DIZORADI_IDC_ERROR 1002
