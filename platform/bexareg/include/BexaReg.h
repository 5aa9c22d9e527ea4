// The section library: cross-sections ("sections") and the profile databases
// that store them.
//
// Units are centimetres throughout (areas cm², second moments cm⁴, ...).
// Coordinates: y horizontal, z vertical (the drawing points call them x, y).
//
// Handles are ints; -1 is invalid. Database and section handles start at 1
// and are never reused in a process, so a stale handle fails cleanly: the
// call returns -1 and a record it was to fill is zeroed.
//
// ---------------------------------------------------------------------------
// Sections
//
// A section is either a shape (a standard shape with its dimensions, as the
// standard database stores it) or a list of wall lines (thin walls along
// straight centre lines, see WLineRecord). A new or initialised section is an
// empty wall-line section.
//
// Shapes (dimensions in cm, in the order BEXA_PRO_SetShape takes them); each
// sits with the lower left corner of its bounding box at the origin until
// BEXA_PRO_Move shifts it:
//   BEXA_SHAPE_I            h, bo, bu, tw, to, tu, r: I or H with parallel
//                           flanges (top bo x to, bottom bu x tu), web tw,
//                           root fillets r.
//   BEXA_SHAPE_CHANNEL      h, b, tw, tf, r1: channel with tapered flanges
//                           (slope 8 % up to h = 30 cm, 5 % above; tf is the
//                           thickness at b/2), root fillet r1, toe radius r1/2.
//                           The web is on the left.
//   BEXA_SHAPE_ANGLE        h, b, t, r1: angle, leg h vertical on the left,
//                           leg b horizontal at the bottom, root fillet r1,
//                           toe radius r1/2 (at most t).
//   BEXA_SHAPE_TEE          h, b, tw, tf, r: tee cut from an I, flange on top.
//   BEXA_SHAPE_RHS          h, b, t, ro, ri: rectangular hollow section with
//                           outer corner radius ro and inner ri.
//   BEXA_SHAPE_CHS          D, t: circular hollow section (t = D/2: a bar).
//   BEXA_SHAPE_BOX          h, b, t: rectangular box with square corners.
//   BEXA_SHAPE_DOUBLE_ANGLE h, b, t, r1, gap: two angles back to back, the
//                           horizontal legs b at the top, gap between the
//                           vertical legs.
//   BEXA_SHAPE_DOUBLE_CHANNEL h, b, tw, tf, r1, gap: two channels back to
//                           back, gap between the webs.
//
// Every shape also carries its wall-line model: the centre lines of its
// plates with their thicknesses; the four further values of each line hold
// the plate's radii (root fillets, toe radii, corner radii), which the
// element records report as r0..r3. So the wall-line calls work on every
// section. Adding a wall line to a shape turns it into a wall-line section
// made of its model lines and the new one.
//
// Outline (BEXA_PRO_GetDrawingPoints): contours of BEXAdefDrawPt; code 0
// starts a contour (outer contours counter-clockwise, holes clockwise), 1 a
// straight line to the point, 2 / -2 an arc centre (the arc runs counter-
// clockwise / clockwise from the previous point to the next one), -1 the last
// edge's end, which is the contour's first point again. Arcs are fillets of
// at most a quarter circle and never cross the horizontal line through their
// centre. A wall-line section's outline is one quadrilateral per wall (the
// wall as a trapezoid along its centre line).
//
// Calculation (BEXA_PRO_Calculate) works from the outline exactly (Green's
// theorem over the line and arc edges, no polygon approximation). A section
// has one sub-section per connected part (a double section has two; wall
// lines are connected where one line's end lies on another line). Torsion:
// Ito is the open part, the sum of l·t³/3 of the plates (for shapes the plates
// without overlap, the web between the flanges; for wall lines the lines'
// lengths with their mean thickness law); for an I with equal flanges it is
// instead the rolled-section formula with root fillets
//   It = 2/3·b·t³·(1 − 0.63·t/b) + 1/3·hs·s³ + 2·α·D⁴,
//   α = (0.145 + 0.1·r/t)·s/t, D = ((t + r)² + (r + s/4)·s)/(2r + t)
// (b, t the flange, s the web, hs = h − 2t the clear web height, r the root
// radius). Itg is the closed cell of hollow shapes (Bredt along the wall's
// mid-line; for an RHS with the corner radius (ro + ri)/2; for a ring
// Itg = 2·I − Ito, so Ito + Itg is its polar moment).
//
// ---------------------------------------------------------------------------
// Databases
//
// A database is a file of nested folders holding projects (stored sections),
// members in insertion order. Keys name a project by its folder path and
// name, "\F\G\name"; empty parts are ignored ("F\name" and "\\F\name" are
// "\F\name"). Names are at most 35 bytes and hold no "\"; keys are at most
// 259 bytes. Keys and folder paths are compared ignoring (ASCII) letter case.
// A folder may hold several projects of one name.
//
// Open modes: 0 an existing file, for reading; 1 and 2 read-write, an empty
// database when the file is missing (the file is written at the first save);
// 3 an empty database whatever the file holds. Every open reads the file anew
// and gives a new handle. A file that is not a database (unreadable, not a
// document of the document library, unknown elements, missing or malformed
// values, invalid dimensions) opens as -1.
//
// The file is a document of the document library (VAVIR.h): the root carries
// "format" = "BexaReg" and "version" = 1; "folder" elements (attribute
// "name") nest, "project" elements (attribute "name") hold a shape (int
// "shape", doubles "d0".."dN" in cm, the offset "dy", "dz") or wall lines
// ("wline" children with "flag", "y1", "z1", "y2", "z2", "t1", "t2",
// "v0".."v3", "group", "param"); the wall-line groups and parameters of a
// shape are "wattr" children ("group", "param"), written only when one is
// set. Values are written losslessly.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- Records (little-endian, fixed layouts) ----

// One point of an outline.
typedef struct BEXAdefDrawPt {
  double x;
  double y;
  int32_t code;
  int32_t unused;
} BEXAdefDrawPt;

// Gross section values. y0, z0: the centroid; Ayy = ∫z² dA (about the
// horizontal centroidal axis, "Iy"), Azz = ∫y² dA ("Iz"), Ayz = ∫y·z dA, all
// about the centroid; phi: the angle from the y axis to the principal axis
// nearest it, degrees counter-clockwise in (-45, 45], 0 without a product
// moment; ym, zm: the shear centre (the centroid for
// sections with two axes of symmetry and for wall-line sections; the heel of
// an angle, the flange's mid-line over the stem of a tee, the thin-walled
// value of a channel and of an I with unequal flanges). Ayw, Azw, Aww, Byy,
// Bzz and Bww (warping and stability values) are 0.
typedef struct GqsRecord {
  double A, Ito, Itg, y0, z0, Ayy, Ayz, Azz, Ayw, Azw, Aww, phi, ym, zm, Byy, Bzz, Bww;
} GqsRecord;

// Further values. kind: 0 a shape, 1 wall lines. Ptyp: 0 I/H, 1 channel,
// 2 tee, 3 rectangular hollow or box, 4 circular hollow, 5 angle, 6 double
// section, 7 wall lines. The plate values by type (cm):
//   0: bo, to top flange; bu, tu bottom flange; ts web; hs = h − to − tu;
//   1: bo = bu = b, to = tu = tf, ts = tw, hs = h − 2·tf;
//   2: bo = b, to = tf, ts = tw, hs = h − tf (bu, tu 0);
//   3: bo = bu = b, to = tu = ts = t, hs = h − 2·t;
//   4: bo = bu = D, to = tu = ts = t, hs = D − 2·t;
//   5: bo = h (leg 1), hs = b − t (leg 2 minus t), ts = to = tu = t, bu = b;
//   6: bo = bu = the overall width, to = tu = tf or t, ts = tw or t,
//      hs = h − to − tu;
//   7: bo = bu = the overall width, hs = the overall height, the rest 0.
// h at 24 and b at 80 are the overall height and width. Coordinate pairs
// (y, z): 32 the lower left and 48 the upper right corner of the bounding
// box, 64 the centroid, 96 the shear centre, 128 the plastic centre (the
// crossing of the equal-area axes).
typedef struct SqsRecord {
  int32_t kind;
  int32_t Ptyp;
  double hs;
  double ts;
  double h;
  double yMin, zMin;
  double yMax, zMax;
  double yS, zS;
  double b;
  double bo;
  double yM, zM;
  double to;
  double bu;
  double yP, zP;
  double tu;
} SqsRecord;

// One element (wall) of a sub-section: its centre line (y1, z1)-(y2, z2),
// thicknesses, length, area, centroid, l·t³/3; r0..r3 its radii (the wall
// line's four further values).
typedef struct TqeRecord {
  double y1, z1, y2, z2;
  double t1, t2;
  double length;
  double area;
  double yS, zS;
  double It;
  double unused[9];
  double r0, r1, r2, r3;
} TqeRecord;

// Values of one sub-section: A; Iy (= ∫z² dA about its centroid); zBottom
// and zTop, the lowest and highest fibre relative to its centroid (zBottom
// is negative); yS, zS its centroid; Iz, Iyz; yLeft, yRight the extreme
// fibres relative to the centroid; Itg its closed cell; It its torsion
// constant (the open part, or the rolled-section formula, see above);
// elements, the number of its elements; the rest 0.
typedef struct TqsRecord {
  double A;
  double Iy;
  double zBottom;
  double zTop;
  double yS, zS;
  double Iz;
  double Iyz;
  double yLeft, yRight;
  double Itg;
  double It;
  double elements;
  double unused[11];
} TqsRecord;

// A wall line: flag (0), 7 reserved bytes, the centre line (y1, z1)-(y2, z2),
// thickness t1 at the start and t2 at the end, four further values (radii).
typedef struct WLineRecord {
  unsigned char flag;
  unsigned char reserved[7];
  double y1, z1, y2, z2;
  double t1, t2;
  double v[4];
} WLineRecord;

#ifdef __cplusplus
static_assert(sizeof(BEXAdefDrawPt) == 24, "BEXAdefDrawPt is 24 bytes");
static_assert(sizeof(GqsRecord) == 136, "GqsRecord is 136 bytes");
static_assert(sizeof(SqsRecord) == 152, "SqsRecord is 152 bytes");
static_assert(sizeof(TqeRecord) == 192, "TqeRecord is 192 bytes");
static_assert(sizeof(TqsRecord) == 192, "TqsRecord is 192 bytes");
static_assert(sizeof(WLineRecord) == 88, "WLineRecord is 88 bytes");
static_assert(offsetof(SqsRecord, Ptyp) == 4 && offsetof(SqsRecord, hs) == 8 && offsetof(SqsRecord, ts) == 16 &&
                  offsetof(SqsRecord, yMin) == 32 && offsetof(SqsRecord, yMax) == 48 &&
                  offsetof(SqsRecord, yS) == 64 && offsetof(SqsRecord, bo) == 88 && offsetof(SqsRecord, yM) == 96 &&
                  offsetof(SqsRecord, to) == 112 && offsetof(SqsRecord, bu) == 120 &&
                  offsetof(SqsRecord, yP) == 128 && offsetof(SqsRecord, tu) == 144,
              "SqsRecord layout");
static_assert(offsetof(TqeRecord, r0) == 160, "TqeRecord radii at 160");
static_assert(offsetof(TqsRecord, zBottom) == 16 && offsetof(TqsRecord, yS) == 32 && offsetof(TqsRecord, zS) == 40 &&
                  offsetof(TqsRecord, It) == 88,
              "TqsRecord layout");
static_assert(offsetof(WLineRecord, y1) == 8 && offsetof(WLineRecord, t1) == 40 && offsetof(WLineRecord, v) == 56,
              "WLineRecord layout");
#endif

enum {
  BEXA_SHAPE_I = 1,
  BEXA_SHAPE_CHANNEL = 2,
  BEXA_SHAPE_ANGLE = 3,
  BEXA_SHAPE_TEE = 4,
  BEXA_SHAPE_RHS = 5,
  BEXA_SHAPE_CHS = 6,
  BEXA_SHAPE_BOX = 7,
  BEXA_SHAPE_DOUBLE_ANGLE = 8,
  BEXA_SHAPE_DOUBLE_CHANNEL = 9
};

// ---- Databases ----

// The handle, or -1 (see the open modes above). `path` in Windows or native form.
int BEXA_DB_Open(const char* path, int mode);
// 0, or -1 for an unknown handle.
int BEXA_DB_Close(int db);
// Writes the database to `path`, or with NULL to the path it was opened
// with; atomic (a failed save leaves the old file). 0 or -1.
int BEXA_DB_Save(int db, const char* path);
// The members of a folder ("" the root): the name goes into `name` (36
// bytes); the result is -1 at the end (or for a missing folder), 0 for a
// profile (project), 1 for a folder. The first call starts the database
// handle's cursor, the next calls continue it.
int BEXA_DB_GetFirstFolderMember(int db, const char* folder, char* name);
int BEXA_DB_GetNextFolderMember(int db, char* name);
// Loads the last project of the key into the section (replacing its content).
// 0, or -1 when the key or the section is missing.
int BEXA_DB_GetProject(int db, const char* key, int section);
// Appends a project of the section's content under the key, creating missing
// folders. 0 or -1 (bad key or name, missing section).
int BEXA_DB_AddProject(int db, const char* key, int section);
// Replaces the content of the last project of the key. 0 or -1 (missing).
int BEXA_DB_SetProject(int db, const char* key, int section);
// Removes every project of the key; 0 when one was removed, else -1.
int BEXA_DB_DeleteProject(int db, const char* key);
// Creates one folder level; an existing folder is success (0), a missing
// parent or a bad name -1.
int BEXA_DB_MakeFolder(int db, const char* folder);
// The key of the first project called `name` in breadth-first order, NUL-
// terminated into `key` (260 bytes); 1 when found, 0 when not found or when
// the key does not fit.
int BEXA_DB_FindFirstMember(int db, const char* name, char* key);
// The file path in Windows form into `path` (256 bytes); 0, or -1 when it
// does not fit 255 characters or the handle is unknown.
int BEXA_DB_GetFilePath(int db, char* path);

// ---- Sections ----

// A new, empty section; its handle.
int BEXA_PRO_Create(void);
// Empties the section. `flag` is accepted for the callers' sake and changes
// nothing. 0 or -1.
int BEXA_PRO_Init(int section, int flag);
// Deletes the section; returns its handle, or -1 when unknown.
int BEXA_PRO_Delete(int section);
// Makes the section the shape `kind` with `count` dimensions (cm, see
// above). 0, or -1 for an unknown kind, a wrong count or dimensions that do
// not make the shape (negative, non-finite, plates that do not fit); the
// section is then unchanged.
int BEXA_PRO_SetShape(int section, int kind, const double* dims, int count);
// The shape kind and its dimensions (up to 8 doubles into `dims`); 0 for a
// wall-line section, -1 for an unknown handle.
int BEXA_PRO_GetShape(int section, double* dims);
// Calculates the section values. 0, or -1 for an empty section.
int BEXA_PRO_Calculate(int section);
// Shifts the section by (dy, dz). 0 or -1.
int BEXA_PRO_Move(int section, double dy, double dz);
// The outline points: with `buffer` NULL `count` receives their number; with
// a buffer `count` is its capacity (never exceeded) and receives the number
// written. 0, or -1 for an unknown handle.
int BEXA_PRO_GetDrawingPoints(int section, BEXAdefDrawPt* buffer, int* count);
// The records (the section is calculated when it is not). 0, or -1 with the
// record zeroed when the section is unknown or empty. The Sqs record is 152
// bytes; nothing beyond it is written.
int BEXA_PRO_GetResultGqs(int section, GqsRecord* gqs);
int BEXA_PRO_GetResultSqs(int section, SqsRecord* sqs);
// Sub-sections, elements of a sub-section; 0 for an unknown or empty section.
int BEXA_PRO_GetnTqs(int section);
int BEXA_PRO_GetnTqe(int section, int sub);
int BEXA_PRO_GetResultTqe(int section, int sub, int element, TqeRecord* tqe);
int BEXA_PRO_GetResultTqs(int section, int sub, TqsRecord* tqs);
// The 24 values BEXAEXT_GetValues hands out (see BEXAEXT.h). 0 or -1 (zeroed).
int BEXA_PRO_GetValues(int section, double* values);
// Wall lines (for shapes, their model lines).
int BEXA_PRO_GetnWLine(int section);
// 0, or -1 (zeroed record) for an unknown section or index.
int BEXA_PRO_GetWLine(int section, int index, WLineRecord* line);
// Appends a wall line; its index, or -1 for a line of zero length, a
// thickness that is not positive or a value that is not finite.
int BEXA_PRO_AddWLine(int section, WLineRecord line);
// The group name (36 bytes; "" when none) and the parameter of a line, and
// setting them for the lines first..last. 0 or -1 (names over 35 bytes,
// indexes out of range).
int BEXA_PRO_GetWLineGroup(int section, int index, char* name);
int BEXA_PRO_SetWLineGroup(int section, int first, int last, const char* name);
int BEXA_PRO_GetWLineParam(int section, int index, int* value);
int BEXA_PRO_SetWLineParam(int section, int first, int last, int value);

#ifdef __cplusplus
}

// A wall line of one thickness from (y1, z1) to (y2, z2), flag and further
// values 0.
inline WLineRecord BexaWallLine(double y1, double z1, double y2, double z2, double t) {
  WLineRecord w{};
  w.y1 = y1;
  w.z1 = z1;
  w.y2 = y2;
  w.z2 = z2;
  w.t1 = w.t2 = t;
  return w;
}
#endif
