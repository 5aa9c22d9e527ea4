// Codes of the suite's other modules that the program database and the
// position-file readers know by name.
#pragma once

namespace kesu_position {

// Old-format modules whose code has two parts: the long form ("HOLZ/BA") and
// the four-letter short form their executables and old files use ("HOBA").
struct TwoPartCode {
  const char* longCode;
  const char* shortCode;
};
inline constexpr TwoPartCode kTwoPartCodes[] = {
    {"HOLZ/BA", "HOBA"}, {"HOLZ/ST", "HOST"}, {"STAH/TR", "STTR"}, {"STAH/ST", "STST"},
    {"MAUE/WA", "MAWA"}, {"MAUE/PF", "MAPF"}, {"BETO/KO", "BEKO"},
};

// The one old-format module whose executable ends in "W" instead of "DW".
inline constexpr const char* kClassicExeSuffixWCode = "RAHM";

// The module whose old files carry its bare four-letter code in the first
// line instead of a product code.
inline constexpr const char* kBareOldFormatCode = "DLTR";

// Zipped model files of the maker's other products.
inline constexpr const char* kZippedModelExtension = ".zmd";
// Name prefix of the model-data entry inside such an archive.
inline constexpr const char* kZippedModelEntryPrefix = "Mdat";

// Old-format programs of the suite: code, German title, icon resource id.
struct ClassicProgram {
  const char* code;
  const char* title;
  int icon;
};
extern const ClassicProgram kClassicPrograms[35];

// Icon names of the program-database files and their resource ids.
struct IconName {
  const char* name;
  int id;
};
extern const IconName kIconNames[44];

// The program codes of the zipped model files by their module type.
struct ZippedProduct {
  int moduleType;
  const char* code;
};
extern const ZippedProduct kZippedProducts[6];

// The one program whose display name never shows its variant.
inline constexpr const char* kPlainDisplayCode = "LAST";
// The suite's own tools, shown under the suite's name.
inline constexpr const char* kToolCodes[] = {"PROJ", "DRUC", "ARCH"};

}  // namespace kesu_position
