// Counts calls of the global operator new in this program (defined in its own
// file so that no allocation in the measured code is inlined past the counter).
#pragma once

#include <cstddef>

size_t AllocationCount();
