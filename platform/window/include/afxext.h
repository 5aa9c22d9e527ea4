// The extension part of the class library; everything the module uses of it
// is in afxwin.h.
#pragma once

#include "afxwin.h"
