// The sanitizer build is where the rules the code states are checked
// (VX_ASSERT), whatever flags its build type brings: it must not lose them.
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

TEST(SanitizerBuild, ChecksTheRulesTheCodeStates) { EXPECT_TRUE(VX_ASSERTS_ON); }
