// Material references in position documents: a child element of the
// caller's element, named by its key, with the attributes "kategorie",
// "gruppe", "spez" and "din", and at most one embedded copy of the
// catalogue object (child "objekt" with its "Name" and the object's
// "Eigenschaft" elements), so that a position opens on a computer whose
// catalogues lack the material.
#pragma once

#include "afx.h"

// Writes or refreshes the reference `key` under `parent`. normCode -1 takes
// normName as the norm, any other code the norm name of the code. Empty
// names are filled with the first entries of the catalogue's lists (in the
// document only; the caller's strings are copies). The current catalogue
// object is embedded anew.
void WriteMaterialRef(int parent, CString key, CString kat, CString gruppe, CString spez, int normCode,
                      CString normName);
// Reads the reference `key` under `parent` into the non-null out texts; a
// missing reference leaves them unchanged. With bImport an embedded object
// is offered to the user catalogue first.
void ReadMaterialRef(int parent, CString key, CString* kat, CString* gruppe, CString* spez, CString* din,
                     BOOL bImport);
// Keeps a material name that the catalogues know under the norm of normCode;
// otherwise replaces it by the first non-empty name of the object list and
// returns TRUE. An empty list leaves the name unchanged (FALSE).
BOOL CheckMaterialName(int normCode, CString kat, CString ukat, CString* name);
// The same with a norm text, replacing by the catalogue's default object.
BOOL CheckMaterialNameDefault(CString norm, CString kat, CString ukat, CString* name);
