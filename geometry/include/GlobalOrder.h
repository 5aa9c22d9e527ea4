// The order in which the module's global objects are built when the library
// or program that holds them is loaded, whatever order the linker gives
// their libraries; they are destroyed in the reverse order when it ends.
// Objects without a place here are built after all of these, so an object
// listed here uses none of them while it is built. (The lowest library of
// the module holds this list, so that every library can name its places.)
#pragma once

namespace kesu_global_order {
enum : int {
  kApp = 1,            // the application object
  kGlobalParser,       // the global formula parser
  kFunctionTables,     // the formula evaluator's function tables
  kMateHandler,        // the material handler
  kProgDB,             // the program database (with a local settings object)
  kRegSettings,        // the settings object
  kProfileDbCache,     // the cache of opened profile databases
  kStdProfile,         // the steel-profile catalogue
  kFontCache,          // the font cache
  kPosConverter,       // the position converter
  kGeometryConstants,  // origin, null line and planes
};
}  // namespace kesu_global_order

// Test programs prepare their environment (program root, home) in
// constructors of priorities 101 and 102, before any of these.
#define KESU_BUILT_AT(place) __attribute__((init_priority(1000 + (kesu_global_order::place))))
