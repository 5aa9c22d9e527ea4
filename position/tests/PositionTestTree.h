// The shared test folder tree and environment scope under the names the
// position tests use.
#pragma once

#include "kesutest/TempTree.h"

namespace postest {
using kesutest::TempTree;
using kesutest::ScopedEnv;
using kesutest::ScopedCurrentDir;
}  // namespace postest
