// Counts calls of the global operator new in this program, so a test (or a
// benchmark) can show that a stretch of code allocates nothing.
#pragma once

#include <cstddef>

namespace vx::test {

size_t AllocationCount();

}  // namespace vx::test
