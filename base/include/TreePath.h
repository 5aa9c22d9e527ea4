// Tree-control items addressed by paths: the item texts from the top level
// down, joined by backslashes ("Bewehrung\Schnitt A-A"). Whole texts are
// compared, exactly or without regard to case as the caller chooses. Every
// helper returns FALSE (or does nothing) without a tree window.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "afxtempl.h"

// The item with that path below `parent` (null: from the top level).
BOOL FindTreeChildPath(HTREEITEM& item, HTREEITEM parent, const CString& path, CTreeCtrl* tree, BOOL bNoCase);
// Finds the item of the path or inserts it (text only) with every missing
// parent; each insertion is placed by `insertAfter`. FALSE for an empty path.
BOOL InsertTreePath(HTREEITEM& item, const CString& path, CTreeCtrl* tree, HTREEITEM insertAfter, BOOL bNoCase);
// InsertTreePath, then the item's data and its image (normal and selected).
BOOL InsertTreePathWithImage(HTREEITEM& item, const CString& path, DWORD_PTR data, int image, CTreeCtrl* tree,
                             HTREEITEM insertAfter, BOOL bNoCase);
// The item's path.
BOOL GetTreeItemPath(CString& path, HTREEITEM item, CTreeCtrl* tree);
// Finds the item, shows and selects it; without it the first visible item is
// selected and the result is FALSE. The tree is redrawn at once.
BOOL SelectTreePath(HTREEITEM& item, const CString& path, CTreeCtrl* tree, BOOL bNoCase);
// Deletes the item of the path with its subtree.
BOOL DeleteTreePath(const CString& path, CTreeCtrl* tree, BOOL bNoCase);
// FindTreeChildPath, where on the first level an item also matches by its
// data.
BOOL FindTreePathOrData(HTREEITEM& item, HTREEITEM parent, const CString& path, DWORD_PTR data, CTreeCtrl* tree,
                        BOOL bNoCase);
// Appends the items below `item` (null: the whole tree). With bIncludeItem
// the item itself first and then each child before its subtree; without it
// all children of an item together before the grandchildren, the item itself
// left out.
void CollectTreeItems(HTREEITEM item, CTreeCtrl* tree, CArray<HTREEITEM, HTREEITEM>& items, BOOL bIncludeItem);
// Turns redrawing on and redraws the tree at once.
void RedrawTree(CTreeCtrl* tree);
// Writes the path of every item below the first top-level item to the log
// file, one line each.
void DumpTreeToLog(CTreeCtrl* tree, const CString& logPath);
