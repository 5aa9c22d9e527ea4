// Moving the fields of a record (little-endian IEEE 754 doubles) through a
// stdio stream or a CFile. Each function answers 1 when every byte was moved
// and 0 otherwise (also for a null stream); nothing throws.
#pragma once

#include <bit>
#include <cstdio>

class CFile;

static_assert(std::endian::native == std::endian::little, "records are stored as little-endian doubles");
static_assert(sizeof(double) == 8, "records are stored as 8-byte doubles");

// One 8-byte item per field.
int SBReadFields(FILE* file, double* fields, int count);
int SBWriteFields(FILE* file, const double* fields, int count);
// All fields as one block of `count` items.
int SBReadBlock(FILE* file, double* fields, int count);
int SBWriteBlock(FILE* file, const double* fields, int count);

// The same through a CFile: one call of 8 bytes per field, or one call for the
// whole block. Errors the file reports as exceptions give 0.
int SBReadFields(CFile* file, double* fields, int count);
int SBWriteFields(CFile* file, const double* fields, int count);
int SBReadBlock(CFile* file, double* fields, int count);
int SBWriteBlock(CFile* file, const double* fields, int count);

// A count field: a little-endian 32-bit signed integer.
int SBReadInt32(FILE* file, int& value);
int SBWriteInt32(FILE* file, int value);
int SBReadInt32(CFile* file, int& value);
int SBWriteInt32(CFile* file, int value);

// Bytes between the current position and the end of the stream, or -1 when
// the stream cannot tell (a pipe, a null stream). The position is kept.
long long SBRemainingBytes(FILE* file);
long long SBRemainingBytes(CFile* file);
