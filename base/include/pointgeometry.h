// Point geometry of the toolkit: distances and constructed points, sampled
// circles and parabolas, in-place transforms of point lists, and the bridges
// between the toolkit's point types and the geometry library's objects.
// Nothing here keeps state. Angles are radians.
#pragma once

#include "SBEbene.h"
#include "SBGerade.h"
#include "SBPolygon.h"
#include "SBPunkt.h"
#include "SBVieleck.h"
#include "pointtypes.h"
#include "xyline.h"

// Distances and constructed points.
double DistanceXY(XY a, XY b);
double Distance2D(double x1, double y1, double x2, double y2);
// The spatial distance; the points' tolerances play no part.
double Distance3D(XYZ a, XYZ b);
// b - a.
XY XYDifference(XY a, XY b);
XY MidPoint(double x1, double y1, double x2, double y2);
// The larger (smaller) x and the larger (smaller) y, each taken on its own.
XY MaxPoint(double x1, double y1, double x2, double y2);
XY MinPoint(double x1, double y1, double x2, double y2);
// (x, y) moved by length in the direction of the angle.
XY PolarPoint(double x, double y, double angle, double length);
// The point percent / 100 of the way from p1 to p2.
XYZ InterpolateXYZ(XYZ p1, XYZ p2, double percent);
// The crossing of the two lines.
XY IntersectLines(XYLine l1, XYLine l2);

// The point at x1 + s of the parabola y(x) through (x1, y1), (x2, y2) and
// (x3, y3). A second point level with or above the first or the third is
// moved by 0.01 first. When two of the points still share an x the
// parabola has no such form, and the straight line through two points with
// different x (the first and second, else the first and third) stands in
// for it.
XY ParabolaPoint(double x1, double y1, double x2, double y2, double x3, double y3, double s);
// Appends p1 and then count points of that parabola at equal steps of
// |x3 - x1| / count, running from p1 towards larger x.
void AddParabolaPoints(XY p1, double x2, double y2, double x3, double y3, int count, XYVector* out);
// count points on a circle about the origin from the angle 0 on; empty for
// count <= 0.
XYVector MakeCirclePoints(double radius, int count);

// In-place transforms. The forms on plain arrays take a count and give the
// same result as the vector forms. A null list is left alone.
void TranslatePoints(XYVector* v, double dx, double dy);
void TranslateArray(XY* points, int count, double dx, double dy);
void TranslatePointsXYZ(XYZVector* v, double dx, double dy, double dz);
void TranslatePointsXYZ(XYZVector* v, XYZ offset);
void TranslateArrayXYZ(XYZ* points, int count, double dx, double dy, double dz);
// Counter-clockwise about (cx, cy).
void RotatePoints(XYVector* v, double cx, double cy, double angle);
void RotateArray(XY* points, int count, double cx, double cy, double angle);
// About the origin, then moved.
void RotateTranslate(XYVector* v, double angle, double dx, double dy);
void RotateTranslateArray(XY* points, int count, double angle, double dx, double dy);
void RotateTranslateArray(XY* points, int count, double angle, XY offset);
// About the x axis by ax, then the y axis by ay, then the z axis by az.
void RotateArrayXYZ(XYZ* points, int count, double ax, double ay, double az);
// p becomes c + factor * (p - c), per axis where there is a factor per axis.
void ScalePoints(XYVector* v, double cx, double cy, double factor);
void ScalePointsXY(XYVector* v, double cx, double cy, double fx, double fy);
void ScalePointsXYZ(XYZVector* v, XYZ centre, double fx, double fy, double fz);
void ScalePointsXYZ(XYZVector* v, XYZ centre, XYZ factors);
// With flagX set x becomes a - x, with flagY set y becomes b - y.
void MirrorPoints(XYVector* v, double a, double b, bool flagY, bool flagX);
void MirrorArray(XY* points, int count, double a, double b, bool flagY, bool flagX);

// Bridges to the geometry library. Points made from library objects carry
// the standard tolerance.
CSBPunkt MakePunkt(XYZ p);
XYZ PunktToXYZ(CSBPunkt p);
// Start a, direction b - a.
CSBGerade MakeGerade(XYZ a, XYZ b);
// Origin a, spans b - a and c - a.
CSBEbene MakeEbene(XYZ a, XYZ b, XYZ c);
// The area in the plane through the first three points; an invalid area for
// fewer than three points.
CSBVieleck MakeVieleck(XYZVector v);
// The origin and the tips of both spans.
XYZVector EbeneToXYZVector(CSBEbene e);
// The start and the end.
XYZVector GeradeToXYZVector(CSBGerade g);
// The contour points, arcs divided into one chord per full circle.
XYZVector PolygonToXYZVector(CSBPolygon p);
// At least three points, every one from the fourth on in the plane of the
// first three (the geometry library's tolerance).
bool IsPlanar(XYZVector v);
// All points of both lists in the plane of the first three points of a (or
// of b when a has fewer); false when neither has three.
bool AreCoplanar(XYZVector a, XYZVector b);
// The same closed polygon: as many points (at least three), walked from any
// start in either direction, each matched within the tolerance of a's point.
bool IsSamePolygon(XYZVector a, XYZVector b);
