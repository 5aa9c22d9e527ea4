// The minimum concrete of exposure classes, derived with the installation's
// material catalogues as the module's exposure dialog derives it.
#pragma once

#include <string>

// The first concrete of `group` (under the norm's catalogue name) that the
// classes X0 to XM allow; empty when none does.
std::string KesuMinimumConcrete(int normCode, const int (&classes)[7], const std::string& group);
