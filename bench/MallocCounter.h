#pragma once
// Counts calls to malloc, calloc and realloc from every thread and library
// of the process: ours (operator new ends there) and the GL driver's. The
// executable that links MallocCounter.cpp defines those functions, which
// the dynamic linker then uses for every shared library too; they forward
// to glibc's own allocator.
//
// With sites recorded, each counted call also notes the innermost return
// address inside this executable (through the driver's frames), so the GL
// calls of ours that make the driver allocate can be named.

#include <cstdint>
#include <cstdio>

namespace nt::bench {

uint64_t MallocCount();

// Starts or stops noting sites (off at first).
void RecordMallocSites(bool on);
// Prints the sites noted, most calls first, as "calls-per-frame address"
// (addr2line -e EXE -f -C -i ADDRESS... names them).
void PrintMallocSites(std::FILE* out, double perFrames);

}  // namespace nt::bench
