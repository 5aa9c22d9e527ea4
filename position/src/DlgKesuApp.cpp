// The application object and the module's global objects.
//
// Loading the module library constructs the global objects before the host's
// first call, and unloading destroys them in the reverse order. Each is
// defined with the code it belongs to and takes its place in the order of
// GlobalOrder.h, the application object the first. The table below names
// them in that order, so that every one of them is part of the module
// library even where no code of the module refers to it yet.
#include "DlgKesuApp.h"

#include "BaseData.h"
#include "FontCache.h"
#include "GlobalOrder.h"
#include "MateHandler.h"
#include "PosConverter.h"
#include "ProgDB.h"
#include "RegSettings.h"
#include "SBKonstanten.h"
#include "SketchExport.h"
#include "SketchPalette.h"
#include "StdProfile.h"
#include "ZUXParser.h"
#include "winlib.h"

BEGIN_MESSAGE_MAP(CDlgKesuApp, CWinApp)
END_MESSAGE_MAP()

CDlgKesuApp::CDlgKesuApp() : CWinApp(nullptr) {
  // The drawing controls and the rich text box are embedded controls.
  AfxEnableControlContainer();
  // The position data's sketch export writes its pictures through the
  // drawing controls.
  CBaseData::s_pfnSaveMetafile = &SaveSketchMetafile;
  CBaseData::s_pfnSaveBitmap = &SaveSketchBitmap;
  // The rich-edit window class lives in its library, which stays loaded for
  // the life of the process.
  if (!LoadLibraryA(kRichEditLibrary)) {
    AfxMessageBox("Could not load the RichControl Dll.", MB_ICONEXCLAMATION | MB_OK, 0);
  }
}

CDlgKesuApp theApp KESU_BUILT_AT(kApp);

// The module's global objects after the application object, in the order of
// their construction at load: the formula parser (with its function tables),
// the material handler, the program database, the drawing colours, the
// settings, the profile-database cache and the steel-profile catalogue, the
// font cache, the position converter and the geometry
// constants.
__attribute__((used)) static const void* const kModuleGlobals[] = {
    &g_GlobalParser, &g_MateHandler, &g_ProgDB, g_DrawingColors, &theRegSettings, &ProfileDbCache, &g_StdProfile,
    &theFontCache,   &g_PosConverter, &g_Origin, &g_NullLine, &g_NullPlane,
    &g_PlaneXY,      &g_PlaneYZ,      &g_PlaneZX,
};
