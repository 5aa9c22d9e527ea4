// What happens with a position's RTF output file after a calculation: shown
// in the viewer, converted to PDF, joined into a Word document or printed.
#pragma once

#include "afx.h"

// By the settings "formatOutput" (0 viewer, 1 PDF, 2 Word document, other
// values nothing) and "bPDF_Open"; a combined document ("gesamtdokument" in
// the path, any case) always goes to the viewer.
void ProcessRtfOutput(const char* path);
// Runs "JoinPdf.exe" on the file and waits; with bOpen the PDF it wrote is
// opened, only after a successful run that left the PDF. FALSE otherwise.
BOOL ConvertRtfToPdf(const char* path, BOOL bOpen);
// Starts "JoinDocx.exe" on the file.
void AppendDocxOutput(const char* path);
// The shell's "print" of the file, hidden.
void PrintRtfFile(const char* path);

// A path as one argument of a command line (the rules the command-line
// splitter undoes), and the PDF name of a file (its extension replaced, or
// ".pdf" appended when it has none).
CString QuoteCommandArgument(const char* path);
CString PdfFileName(const char* path);
