// VX_ASSERT(condition): checks a rule that a comment states (a precondition,
// "not while the world ticks") where the rule is written. On in debug builds
// (no NDEBUG) and wherever VX_ASSERTS is defined (the sanitizer build sets it),
// off in release builds, where the condition is not evaluated. A broken rule
// prints the condition and where it is, then aborts: it is a fault of the
// calling code, never of input, so nothing may go on from it.
#pragma once

namespace vx {

[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);

}  // namespace vx

#if defined(VX_ASSERTS) || !defined(NDEBUG)
#define VX_ASSERTS_ON 1
#define VX_ASSERT(condition) ((condition) ? static_cast<void>(0) : ::vx::AssertFailed(#condition, __FILE__, __LINE__))
#else
#define VX_ASSERTS_ON 0
// sizeof keeps the condition compiled (so it stays correct) without running it.
#define VX_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
