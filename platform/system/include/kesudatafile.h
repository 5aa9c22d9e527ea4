// Why a data file of the installation (an XML document: the material
// catalogues, the load norms) cannot be used, for messages that name the
// file and what is wrong with it.
#pragma once

enum KesuDataFileFault {
  kDataFileOk = 0,        // present, readable and a well-formed document
  kDataFileMissing = 1,   // no such file
  kDataFileNotAFile = 2,  // a folder or another kind of entry
  kDataFileUnreadable = 3,  // cannot be opened or read (permissions, I/O)
  kDataFileEmpty = 4,     // no bytes, or only white space
  kDataFileCutShort = 5,  // the document ends before its elements are closed
  kDataFileMalformed = 6  // not a well-formed document
};

// The fault of the file at `nativePath`; kDataFileOk for a well-formed one
// (whose content may still not be what its reader expects).
KesuDataFileFault KesuDiagnoseDataFile(const char* nativePath);
// What is wrong with a data file, in words for a line that names the file
// ("is empty", "is cut short", ...).
const char* KesuDataFileFaultText(KesuDataFileFault fault);
