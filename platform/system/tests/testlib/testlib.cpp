// A library of ours for the loading tests: routines by name and by ordinal.
#include "winlib.h"

extern "C" __attribute__((visibility("default"))) int KesuTestAdd(int a, int b) { return a + b; }
extern "C" __attribute__((visibility("default"))) int KesuTestAnswer() { return 42; }

KESU_ORDINAL_TABLE = {{1, "KesuTestAdd"}, {23, "KesuTestAnswer"}, {7, "KesuTestMissing"}, {0, nullptr}};
