/*
 * Reports a failed check on stderr, then aborts, so control never returns to the caller.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace vx {

void AssertFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace vx
