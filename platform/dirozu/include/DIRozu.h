// The material catalogues: the standard catalogue that ships with the suite
// and the user's own catalogue, each a document of the document library
// (VAVIR.h) whose root element this library hands out. Everything below the
// root is read and written through the document library.
//
// Where the catalogues live:
//   standard  <program root>\Stoffe\Standard.xml, read only;
//   user      <per-user data folder>\local\zux\Stoffe\Benutzer.xml (the
//             per-user data folder is the shell's CSIDL_APPDATA folder). When
//             the file is missing it is made from the empty catalogue that
//             ships as <program root>\Stoffe\Benutzer.xml (or, without that
//             or when it is damaged, which is said on standard error, as a
//             new empty catalogue), so the user's catalogue is always
//             written outside the installation.
// The program root is the platform's (kesuroot.h): KESU_ROOT when set, else
// the installation beside the program, else the source tree's data folder
// of a program started from its build tree.
//
// Every opening opens the file anew and gives a new document; DIROZU_Close
// frees it without saving, so that the material editor can write the file.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The root element of the standard catalogue; 0 when it cannot be opened.
int DIROZU_OpenStandard(void);
// Why the last DIROZU_OpenStandard gave 0: a KesuDataFileFault code
// (kesudatafile.h: 1 missing, 2 not a file, 3 unreadable, 4 empty, 5 cut
// short, 6 malformed), 0 after an opening that succeeded or before any.
// `file` (may be null) receives the catalogue's file name (Windows form).
int DIROZU_GetStandardFault(const char** file);
// The root element of the user catalogue; 0 when it cannot be opened or
// made. `mode` 1 is the editor's own opening; it opens the same file.
int DIROZU_OpenUser(int mode);
// Closes the catalogue of a root that one of the openings gave, without
// saving it. FALSE for 0 or a root that is not an open catalogue's.
BOOL DIROZU_Close(int root);
// Writes the catalogue of an open root back to its file (the user catalogue
// after the module added to it). FALSE when the root is not an open
// catalogue's or the file cannot be written.
BOOL DIROZU_Save(int root);

#ifdef __cplusplus
}
#endif
