// What the host program and the tests need of the controls library beyond
// the control API itself.
#pragma once

#include "winhost.h"

// Registers the standard and common control classes. The library does it
// when it is loaded; calling it again does nothing more.
void KesuRegisterStandardControls();

// The command id of the enabled menu item at a path of item texts joined
// with backslashes ("Ansicht\\Bemaßung"; the "&" marks and the shortcut text
// after a tab do not count), or 0. A menu hook can choose by it.
UINT KesuFindMenuPath(HMENU menu, const char* path);

// Answers a file dialog (open or save) that a modal hook got: goes to the
// folder of `path`, selects the file in the list when it is there (the
// dialog's selection-change notification), puts the name into the file
// name box and presses the OK button. FALSE when `dialog` is no file dialog.
BOOL KesuAnswerFileDialog(HWND dialog, const char* path);
// Answers a folder picker: selects the folder (the callback hears of it)
// and presses OK. FALSE when `dialog` is no folder picker.
BOOL KesuAnswerFolderDialog(HWND dialog, const char* path);
// Template ids the modal hook sees (KesuGetDialogTemplateId) for the file
// dialogs and the folder picker.
#define KESU_IDD_FILEDIALOG 0x7F10
#define KESU_IDD_FOLDERDIALOG 0x7F11
