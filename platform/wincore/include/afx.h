// The core of the class library: strings, runtime classes, exceptions, times,
// points and rectangles, message boxes.
#pragma once

#include "afxexcept.h"
#include "afxobj.h"
#include "afxstr.h"
#include "afxtime.h"
#include "atltypes.h"
#include "resstrings.h"
#include "windows.h"

// A message box with the application's title as its caption.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = (UINT)-1);
// The caption of AfxMessageBox (the application's title).
void KesuSetAppTitle(LPCSTR title);
LPCSTR KesuGetAppTitle();

// Checks of debug builds: they cost nothing here and never stop a run.
#define ASSERT(f) ((void)0)
#define ASSERT_VALID(p) ((void)0)
#define ASSERT_KINDOF(class_name, object) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define ENSURE(f) ((void)0)
#define DEBUG_NEW new
