// The section library's value list: the main values of a section in one
// array of 24 doubles, as a section table shows them. Callers find the routine
// by ordinal 2 (GetProcAddress(module, MAKEINTRESOURCEA(2))) or link it.
//
// The section is calculated first. Units cm; y horizontal, z vertical.
//    0 A             area
//    1 Iy            second moment about the horizontal centroidal axis
//    2 Iz            second moment about the vertical centroidal axis
//    3 Iyz           product moment about the centroid
//    4 y, 5 z        the centroid (library coordinates; the offsets by which
//                    the section is moved to centre it)
//    6 phi           angle of the principal axis nearest the y axis, degrees
//    7 I1, 8 I2      principal second moments (major, minor)
//    9 zTop          distance of the highest fibre above the centroid
//   10 zBottom       distance of the lowest fibre below the centroid
//   11 yRight, 12 yLeft   distances of the extreme fibres to the right / left
//   13 Wy            elastic modulus about y for the farther fibre (the smaller one)
//   14 Wz            elastic modulus about z, likewise
//   15 Wply, 16 Wplz plastic moduli about the equal-area axes
//   17 iy, 18 iz     radii of gyration
//   19 It            torsion constant (open part plus closed cell)
//   20 Avz           shear area for a force along z (EN 1993-1-1 6.2.6 for
//                    rolled I, channels, tees, hollow sections; else the
//                    walls parallel to the force)
//   21 Avy           shear area for a force along y
//   22 ym, 23 zm     the shear centre
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// 0, or -1 with every value 0 for an unknown or empty section.
int BEXAEXT_GetValues(int section, double* values);

#ifdef __cplusplus
}
#endif
