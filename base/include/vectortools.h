// Copies, searches, extremes, distinct values and sorting over the toolkit's
// vectors and the class library's arrays. Operations that take a vector by
// value work on the caller's copy; those that change one take a pointer.
#pragma once

#include "afxcoll.h"
#include "afxtempl.h"
#include "pointtypes.h"

// Copies and reversal. The target is cleared first (its storage kept).
void AssignXYVector(XYVector source, XYVector* target);
void AssignFXZZVector(fXZZVector source, fXZZVector* target);
void AssignFXYVector(fXYVector source, fXYVector* target);
int AssignDBLVector(DBLVector source, DBLVector* target);
int AssignINTVector(INTVector source, INTVector* target);
int AssignSTRVector(STRVector source, STRVector* target);
void AppendXYVector(XYVector source, XYVector* target);
void ReverseFXYVector(fXYVector* v);
// Returns the number of elements.
int ReverseFXZZVector(fXZZVector* v);

// Searches: the index of the first match, -1 when there is none.
// Values are equal when they round alike at 4 decimals.
int FindDoubleIndex(DBLVector v, double x);
int FindIntIndex(INTVector* v, int key);
bool ContainsInt(int value, INTVector v);
int FindStringIndex(CStringArray* a, CString text);
int FindSTRVectorIndex(STRVector* v, CString text, bool caseSensitive);

// Extremes; 0 for an empty vector.
int GetMaxInt(INTVector v);
int GetMinInt(INTVector v);
double GetMaxDouble(DBLVector v);
double GetMinDouble(DBLVector v);
double GetMaxX(XYVector v);
double GetMinX(XYVector v);
double GetMaxY(XYVector v);
double GetMinY(XYVector v);
float GetMaxFX(fXYVector v);
float GetMinFX(fXYVector v);
float GetMaxFY(fXYVector v);
float GetMinFY(fXYVector v);

// The distinct x (y) values of the points in order of first appearance,
// equal meaning equal at 4 decimals.
void GetDistinctX(XYVector v, DBLVector* out);
void GetDistinctY(XYVector v, DBLVector* out);
// Removes every value equal to x at 4 decimals.
void RemoveDoubleValue(DBLVector* v, double x);

void AppendStrings(CStringArray* a, CString s1);
void AppendStrings(CStringArray* a, CString s1, CString s2);
void AppendStrings(CStringArray* a, CString s1, CString s2, CString s3);
void AppendStrings(CStringArray* a, CString s1, CString s2, CString s3, CString s4);
// Byte-wise (case-sensitive) order; equal texts may change places.
void SortStrings(CStringArray* a, bool ascending);
void SortSTRVector(STRVector* v, bool ascending);
// Keeps the first of equal (case-sensitive) texts; returns the count left.
int RemoveDuplicateStrings(CStringArray* a);
void AppendDoubles(CArray<double, double>* a, double d1);
void AppendDoubles(CArray<double, double>* a, double d1, double d2);
void AppendDoubles(CArray<double, double>* a, double d1, double d2, double d3);
void AppendDoubles(CArray<double, double>* a, double d1, double d2, double d3, double d4);
