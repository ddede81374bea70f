#pragma once
// Counts calls to malloc, calloc and realloc from every thread and library
// of the process: ours (operator new ends there) and the GL driver's. The
// executable that links MallocCounter.cpp defines those functions, which
// the dynamic linker then uses for every shared library too; they forward
// to glibc's own allocator.

#include <cstdint>

namespace nt::bench {

uint64_t MallocCount();

}  // namespace nt::bench
