#include "SketchExport.h"

#include <string>

#include "Vistrel.h"
#include "winhost.h"

namespace {

// Runs one save; a failure of the control becomes FALSE and a log line.
template <class Save>
BOOL Saved(LPCSTR path, Save save) {
  try {
    save();
    return TRUE;
  } catch (CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    KesuWindowLog("sketch export to \"%s\" failed: %s", path ? path : "", text);
    return FALSE;
  }
}

}  // namespace

BOOL SaveSketchMetafile(CVistrel2D* pControl, LPCSTR path) {
  if (!pControl || !path) return FALSE;
  return Saved(path, [&] { pControl->SaveMetafile(path); });
}

BOOL SaveSketchBitmap(CVistrel3D* pControl, LPCSTR path) {
  if (!pControl || !path) return FALSE;
  return Saved(path, [&] { pControl->SaveBitmap(path); });
}
