// The module codes of the suite as the load transfer compares them: the kind
// of a member module (by the first four characters of its code), beam kind 1
// and its variants (by the first six), and the modules that export no
// support reactions. The suite's sibling modules are not part of this
// system; the codes below are this system's own names for them, kept in this
// one table so that tests and fixtures take them from here.
#pragma once

#include "afx.h"

enum class MemberKind { Other, Roof, Beam, Column, Wall };

namespace modulecodes {

// Codes of the member modules (their first four characters decide the kind).
inline constexpr const char* kRoof = "dach";
inline constexpr const char* kBeam = "trae";
inline constexpr const char* kColumn = "stue";
inline constexpr const char* kWall = "wand";
// Beam kind 1 and its variants: kBeamKind1 followed by the variant digit.
inline constexpr const char* kBeamKind1 = "trae1";
// Beams of kind 2 and 3 (kind digit, then the variant digit).
inline constexpr const char* kBeamKind2 = "trae2";
inline constexpr const char* kBeamKind3 = "trae3";
// Columns of kind 1 and 3 (then the variant digit).
inline constexpr const char* kColumnKind1 = "stue1";
inline constexpr const char* kColumnKind3 = "stue3";
// Plates and crane runways.
inline constexpr const char* kPlate = "plat";
inline constexpr const char* kCraneRunway = "kran";
// This module: "kesu" followed by the variant "g1" to "g3".
inline constexpr const char* kThisModule = "kesug";

// Where roofs and beams of kind 1 keep their spacing: the attribute of this
// child of the source's "input".
inline constexpr const char* kSpacingElement = "system";
inline constexpr const char* kSpacingAttribute = "e";

// The code of a document root: "progname" and "modulename", trailing blanks
// off, lower case, joined.
CString ModuleCodeOf(int root);
MemberKind KindOf(const CString& code);
// Beam kind 1 with a variant from `first` to `last`, over the first six
// characters.
bool IsBeamKind1Variant(const CString& code, int first, int last);
// A code `family` + variant digit from `first` to `last`, over the first six
// characters.
bool IsVariant(const CString& code, const char* family, int first, int last);
// The family of a source module: 1 member (roof, beam, column, wall),
// 2 plate, 3 crane runway, 0 any other.
int SourceFamily(const CString& code);
// Kinds whose two variable groups count as one (one variable group).
bool UsesOneVariableGroup(const CString& code);
// Modules that export no support reactions (this module; the suite's others
// are unknown here).
bool DeliversNoSupportReactions(const CString& code);

}  // namespace modulecodes
