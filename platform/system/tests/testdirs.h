// The shared test folder tree, by the name the tests of this folder use.
#pragma once

#include "kesutest/TempTree.h"

using kesutest::TempTree;
