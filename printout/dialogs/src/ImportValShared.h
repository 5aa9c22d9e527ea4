// What the two value-import dialogs share: the position list, the tree of a
// position's exported values and the symbols of taken-over values.
#pragma once

#include "DlgImportVal.h"

namespace importval {

CString Translate(const char* context, const char* text);
void TranslateWindow(const char* context, HWND hWnd);

// The list's columns "Position" and "Programm", the program database's image
// list, full-row selection and the column widths.
void SetupPositionList(CListCtrl& list, const char* context);

// Fills the list with the known ".csx" files of the current folder. Every
// title is mapped to its item; `selectTitle` (compared without regard to
// case) is inserted selected and made visible.
void FillPositionList(CListCtrl& list, CMap<CString, LPCSTR, int, int>& titleToIndex, const CString& selectTitle);

// The title of the single selected item; FALSE unless exactly one is.
BOOL SingleSelectedTitle(CListCtrl& list, CString& title);

// Selects and shows the list item of the title.
void SelectListTitle(CListCtrl& list, CMap<CString, LPCSTR, int, int>& titleToIndex, const CString& title);

// Empties the tree, the map and `values`, then reads the position's
// "exports" into them: the item that ends a value's label carries its index
// + 1. Without "exports" one item says so; a file that cannot be opened
// leaves the tree empty.
void ReadExports(const CString& path, CTreeCtrl& tree, CMap<CString, LPCSTR, HTREEITEM, HTREEITEM>& pathToItem,
                 CImpValArray& values, const char* context);

// The value index of an item (its data − 1), or -1 for any other item.
int ValueIndexOf(CTreeCtrl& tree, HTREEITEM item, const CImpValArray& values);

}  // namespace importval
