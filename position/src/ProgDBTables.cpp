// The fixed tables of the program database: the suite's old-format
// programs, the icon names and the products of the zipped model files.
#include "SuiteCodes.h"

namespace kesu_position {

const ClassicProgram kClassicPrograms[35] = {
    {"BALK", "Einfeldträger", 108},
    {"DLTR", "Durchlaufträger", 109},
    {"STUE", "Stahlbetonstütze", 110},
    {"FUND", "Einzelfundament", 111},
    {"STRF", "Streifenfundament", 112},
    {"PLAT", "Deckenplatte", 113},
    {"TREP", "Treppenlauf", 114},
    {"KONS", "Konsole", 115},
    {"RAHM", "Rahmen", 116},
    {"FACH", "Fachwerk", 117},
    {"HOLZ/BA", "Holzbalken", 118},
    {"HOLZ/ST", "Holzstütze", 119},
    {"STAH/TR", "Stahlträger", 120},
    {"STAH/ST", "Stahlstütze", 121},
    {"MAUE/WA", "Mauerwerkswand", 122},
    {"MAUE/PF", "Mauerwerkspfeiler", 123},
    {"BETO/KO", "Betonkonsole", 124},
    {"STUR", "Sturz", 125},
    {"WAND", "Wandscheibe", 126},
    {"DECK", "Unterzug", 127},
    {"PFAH", "Pfahlgründung", 128},
    {"BOES", "Böschungsbruch", 129},
    {"GRUN", "Grundbruch", 130},
    {"SETZ", "Setzung", 131},
    {"SPUN", "Spundwand", 132},
    {"ERDD", "Erddruck", 133},
    {"KESU", "Winkelstützwand", 134},
    {"LAST", "Lastzusammenstellung", 200},
    {"WIND", "Windlasten", 537},
    {"SCHN", "Schneelasten", 539},
    {"BEWE", "Bewehrungsliste", 108},
    {"DURC", "Durchstanzen", 109},
    {"TRAG", "Trägerrost", 116},
    {"STAB", "Stabwerk", 117},
    {"KRAN", "Kranbahn", 120},
};

const IconName kIconNames[44] = {
    {"IDI_BALK", 108}, {"IDI_DLTR", 109}, {"IDI_STUE", 110}, {"IDI_FUND", 111}, {"IDI_STRF", 112},
    {"IDI_PLAT", 113}, {"IDI_TREP", 114}, {"IDI_KONS", 115}, {"IDI_RAHM", 116}, {"IDI_FACH", 117},
    {"IDI_HOBA", 118}, {"IDI_HOST", 119}, {"IDI_STTR", 120}, {"IDI_STST", 121}, {"IDI_MAWA", 122},
    {"IDI_MAPF", 123}, {"IDI_BEKO", 124}, {"IDI_STUR", 125}, {"IDI_WAND", 126}, {"IDI_DECK", 127},
    {"IDI_PFAH", 128}, {"IDI_BOES", 129}, {"IDI_GRUN", 130}, {"IDI_SETZ", 131}, {"IDI_SPUN", 132},
    {"IDI_ERDD", 133}, {"IDI_KESU", 134}, {"IDI_BEWE", 164}, {"IDI_DURC", 172}, {"IDI_TRAG", 173},
    {"IDI_STAB", 179}, {"IDI_LAST", 200}, {"IDI_KRAN", 201}, {"IDI_PROJ", 204}, {"IDI_DRUC", 207},
    {"IDI_ARCH", 534}, {"IDI_WIND", 537}, {"IDI_KOPF", 538}, {"IDI_SCHN", 539}, {"IDI_EISE", 541},
    {"IDI_oRIX", 549}, {"IDI_TEXT", 559}, {"IDI_VORL", 560}, {"IDI_PLUG", 561},
};

const ZippedProduct kZippedProducts[6] = {
    {100, "_FEPL"}, {101, "_FESC"}, {102, "_FEWA"}, {200, "_RAHM"}, {600, "_STAB"}, {650, "_GRUN"},
};

}  // namespace kesu_position
