// How the program sets up the C library's allocator before anything else.
#pragma once

#include <malloc.h>

// Blocks of this size and above are mapped on their own and given back to
// the system when freed. Left to itself, glibc raises this threshold to the
// largest mapped block freed so far: after the first reload of the galaxy
// (arrays of about 1 MiB) every run's large blocks (the scene's arrays, a
// result page's text of half a MiB, sized a little differently each time)
// came from the heap, and the holes they left between small blocks that live
// on were too small for the next run's, so the heap grew by some 130 KiB a
// run without end. Fixed at glibc's own starting value, it stays put.
inline constexpr int kAllocatorMapThreshold = 128 * 1024;

inline void SetUpAllocator() { mallopt(M_MMAP_THRESHOLD, kAllocatorMapThreshold); }
