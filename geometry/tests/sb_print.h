// Readable failure messages for points in the tests.
#pragma once

#include <ostream>

#include "SBPunkt.h"

inline void PrintTo(const CSBPunkt& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }
