// Engineering knowledge of the toolkit: the names of the norm codes, the path
// of a program's default-values template, a timber factor and a tabulated
// factor.
#pragma once

#include "afx.h"

// The norm's name for a norm code ("DIN 1045-1" for an unknown code). The
// codes 30 to 32 name the Eurocodes with the German national annex unless
// `bNoNationalAnnex` is set.
CString GetNormName(int code, bool bNoNationalAnnex);
// The same; a second entry point.
CString NormCodeToName(int code, bool bNoNationalAnnex);

// The common data folder's "\Vorlagen\VQ-<program>[_<variant>] Vorbelegung.csx".
CString GetDefaultsTemplatePath(LPCSTR program, LPCSTR variant);

// A factor by timber kind ("NH", "BS", "LH", "FSH"; case-sensitive) and
// density r; under the Eurocode 5 codes (3 and 32) a kind that has no fixed
// value takes 0.65 * sqrt(450 / r) * sqrt(20 / (10 t)), or 0 where r or t is
// not positive (the formula has no value there). `flag` is not used.
double GetTimberFactor(LPCSTR kind, double r, int normCode, int flag, double t);

// A value of the built-in tables, chosen by group, b, x, type, kind and the
// flags (rows by exact x).
double GetTabulatedFactor(int group, int b, double x, int type, int kind, int flag, int type2, int flag2);
// GetTabulatedFactor times 2.67.
double GetTabulatedFactorScaled(int group, int b, double x, int type, int kind, int flag, int type2, int flag2);
