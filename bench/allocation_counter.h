#pragma once

// Heap allocations made through operator new since the benchmark program started; the counting
// operator new lives in busy_sky_bench.cpp, the one place that replaces it.
long heapAllocations();
