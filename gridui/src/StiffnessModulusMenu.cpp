#include "StiffnessModulusMenu.h"

#include <iterator>

#include "MenuCreator.h"

namespace {

struct Soil {
  const char* name;
  const char* range;
  double modulus;
};

// The menu's rows in order; the command id is the row number from 1.
const Soil kSoils[] = {
    {"Torf ", "(0.4-1.0 MN/m²)", 0.7},
    {"Schlick Klei, org. fett ", "(0.5-3.0 MN/m²)", 1.75},
    {"Ton, breiig ", "(0.4-1.0 MN/m²)", 0.7},
    {"Ton, leicht knetbar,weich ", "(1.5-3.0 MN/m²)", 2.25},
    {"Schlick Klei, org. mager ", "(2.0-5.0 MN/m²)", 3.5},
    {"Ton, leicht knetbar, steif ", "(3.0-6.0 MN/m²)", 4.5},
    {"Schluff ", "(3.0-8.0 MN/m²)", 5.5},
    {"Lehm, weich Lößlehm ", "(4.0-8.0 MN/m²)", 6},
    {"Ton, halbfest ", "(6.0-20.0 MN/m²)", 13},
    {"Lehm, Geschiebemergel, fest ", "(6.0-50.0 MN/m²)", 28},
    {"Ton, hart ", "(8.0-50.0 MN/m²)", 29},
    {"Sand, locker, rund ", "(40.0-80.0 MN/m²)", 60},
    {"Sand, locker, eckig ", "(50.0-100.0 MN/m²)", 75},
    {"Sand, mitteldicht, rund ", "(80.0-160.0 MN/m²)", 120},
    {"Sand, mitteldicht, eckig ", "(100.0-200.0 MN/m²)", 150},
    {"Kies, ohne Sand, hart ", "(100.0-200.0 MN/m²)", 150},
    {"Naturschotter, scharfkantig ", "(150.0-300.0 MN/m²)", 225},
};

}  // namespace

double ShowStiffnessModulusMenu(CWnd* owner) {
  CMenuCreator menu;
  UINT id = 1;
  for (const Soil& soil : kSoils) menu.AddItem(CString(soil.name) + "\t" + soil.range, id++, FALSE, FALSE);
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  const UINT choice = menu.TrackMenu(cursor.x, cursor.y, owner);
  if (choice >= 1 && choice <= static_cast<UINT>(std::size(kSoils))) return kSoils[choice - 1].modulus;
  return 0.0;
}
