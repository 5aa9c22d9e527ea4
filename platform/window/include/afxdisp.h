// Automation: the values, InvokeHelper and the event-sink maps are in
// afxwin.h.
#pragma once

#include "afxwin.h"
