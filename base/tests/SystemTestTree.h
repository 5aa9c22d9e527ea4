// The shared test folder tree and environment scope under the names the
// tests of the system services use.
#pragma once

#include "kesutest/TempTree.h"

namespace systest {
using TestTree = kesutest::TempTree;
using kesutest::ScopedEnv;
}  // namespace systest
