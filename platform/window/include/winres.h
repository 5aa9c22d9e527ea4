// The module's resources: dialog templates, the string table, menus, icons
// and bitmaps. They are written as text files under res/ (the grammar is in
// res/README.md) and compiled into the window library; tests and tools may
// load more from text at run time. Later definitions of the same id replace
// earlier ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "winuser.h"

// One control of a dialog template. Positions and sizes are dialog units.
struct KesuDialogItem {
  std::string className;  // "Button", "Edit", "MFCGridCtrl", "{CLSID}" ...
  int id = 0;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
};

struct KesuDialogTemplate {
  UINT id = 0;            // 0 for a template known by name only
  std::string name;       // the symbolic name, when the file gave one
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units; cx, cy = client size
  std::string caption;
  std::string className;  // empty: the dialog class
  UINT menuId = 0;
  int pointSize = 8;      // the template font (DS_SETFONT)
  std::string typeface = "MS Sans Serif";
  int weight = 400;
  BOOL italic = FALSE;
  std::vector<KesuDialogItem> items;
  std::string source;     // "file:line" of the definition
};

struct KesuMenuTemplateItem {
  std::string text;  // empty for a separator
  UINT id = 0;
  UINT flags = 0;    // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, ...
  std::vector<KesuMenuTemplateItem> popup;
};

struct KesuMenuTemplate {
  UINT id = 0;
  std::vector<KesuMenuTemplateItem> items;
};

// A toolbar: the size of its buttons and their command ids in order, 0 for
// a separator. Its button images are the bitmap resource with the same id.
struct KesuToolbarTemplate {
  UINT id = 0;
  int buttonWidth = 16;
  int buttonHeight = 15;
  std::vector<UINT> buttons;
};

struct KesuAcceleratorTemplate {
  UINT id = 0;
  std::vector<ACCEL> entries;
};

// A file under res/ that a resource names (icons, bitmaps), with its bytes.
struct KesuResourceData {
  std::string path;  // relative to res/, with forward slashes
  const unsigned char* data = nullptr;
  size_t size = 0;
};

// Look-ups; nullptr when there is no such resource.
const KesuDialogTemplate* KesuFindDialogTemplate(UINT id);
// MAKEINTRESOURCE(id) or a template name.
const KesuDialogTemplate* KesuFindDialogTemplate(LPCSTR nameOrId);
const KesuMenuTemplate* KesuFindMenuTemplate(UINT id);
const KesuToolbarTemplate* KesuFindToolbarTemplate(UINT id);
const KesuAcceleratorTemplate* KesuFindAcceleratorTemplate(UINT id);
const KesuResourceData* KesuFindIconResource(UINT id);
const KesuResourceData* KesuFindBitmapResource(UINT id);
// Any file under res/ by its relative path ("bitmaps/edit.bmp").
const KesuResourceData* KesuFindResourceFile(const char* relativePath);
// Every dialog template id that is defined, in ascending order.
std::vector<UINT> KesuDialogTemplateIds();

// Icons and cursors: LoadIconA / LoadCursorA give shared handles; these tell
// the drawing library what a handle stands for. A standard icon or cursor
// (IDI_*, IDC_*) has its standard id and no data.
UINT KesuIconId(HICON icon);
const KesuResourceData* KesuIconData(HICON icon);

// Parses resource text and registers what it defines (dialogs, strings into
// the string table, menus, toolbars, accelerators, icons, bitmaps). `sourceName` names the text in
// messages. Faulty statements are skipped; their messages ("file:line: ...")
// go to `errors` when given, else to the window log. Returns TRUE when the
// text had no faults.
BOOL KesuLoadResourceText(const char* sourceName, std::string_view text, std::vector<std::string>* errors = nullptr);
// The same for a file on disk.
BOOL KesuLoadResourceFile(const char* path, std::vector<std::string>* errors = nullptr);

// Dialog units to pixels with the base units of a template's font (8-point
// "MS Sans Serif": 6 x 13 pixels): x * baseX / 4, y * baseY / 8.
SIZE KesuDialogBaseUnits(const KesuDialogTemplate& dialogTemplate);
RECT KesuDialogUnitsToPixels(SIZE baseUnits, const RECT& dialogUnits);
