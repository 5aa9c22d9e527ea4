#include "SBFlaeche.h"

CSBFlaeche::CSBFlaeche() : CSBEbene(SBType::Flaeche) {}
CSBFlaeche::CSBFlaeche(const CSBFlaeche& other) : CSBEbene(SBType::Flaeche, other) {}
CSBFlaeche::CSBFlaeche(SBType id) : CSBEbene(id) {}
CSBFlaeche::CSBFlaeche(SBType id, const CSBEbene& plane) : CSBEbene(id, plane) {}
CSBFlaeche::~CSBFlaeche() = default;

CSBFlaeche& CSBFlaeche::operator=(const CSBFlaeche& other) {
  CSBEbene::operator=(other);
  return *this;
}

int CSBFlaeche::Read(FILE* file) { return CSBEbene::Read(file); }
int CSBFlaeche::Read(CFile* file) { return CSBEbene::Read(file); }
int CSBFlaeche::Write(FILE* file) const { return CSBEbene::Write(file); }
int CSBFlaeche::Write(CFile* file) const { return CSBEbene::Write(file); }

int CSBFlaeche::IsDegenerate() const { return 0; }
int CSBFlaeche::IsOnBoundary(const CSBPunkt&, double*, int) const { return 0; }
int CSBFlaeche::Intersect(const CSBGerade&, CArray<CSBPunkt, CSBPunkt&>&) const { return 0; }
int CSBFlaeche::Contains(const CSBPunkt&) const { return 0; }
CSBPunkt CSBFlaeche::GetCentroid() const { return CSBPunkt(origin); }
