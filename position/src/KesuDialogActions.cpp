#include "KesuDialogActions.h"

CKesuDialogActions g_KesuDialogActions;
