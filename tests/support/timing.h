// Time limits of the speed tests. A limit holds for the builds a builder
// runs; a build with the address sanitizer does the same work several
// times slower, so its limits are widened by a fixed factor (the test
// still catches an algorithm that grows with the area).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr double timing_allowance = 4.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr double timing_allowance = 4.0;
#else
inline constexpr double timing_allowance = 1.0;
#endif
#else
inline constexpr double timing_allowance = 1.0;
#endif
