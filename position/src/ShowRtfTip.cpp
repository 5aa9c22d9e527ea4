// The host's help-tip callback.
#include "HostInterface.h"

TYPE_SHOWRTFTIP g_ShowRtfTip = nullptr;

void ShowRtfTip(LPCSTR fileName) {
  if (g_ShowRtfTip && fileName && *fileName) g_ShowRtfTip(fileName);
}
