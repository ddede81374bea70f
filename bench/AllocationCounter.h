#pragma once
// Counts heap allocations made through the global operator new, for
// benchmarks that prove a frame allocates nothing. The replacement operators
// live in AllocationCounter.cpp and serve the whole benchmark executable.
//
//   const uint64_t before = nt::bench::AllocationCount();
//   engine.Step(dt);
//   allocations += nt::bench::AllocationCount() - before;
//   ...
//   state.counters["allocs_per_frame"] = nt::bench::PerIteration(state, allocations);

#include <benchmark/benchmark.h>

#include <cstdint>

namespace nt::bench {

// Allocations (every form of operator new, all threads) since the process began.
uint64_t AllocationCount();

// Between ArmAllocationTrap(true) and (false), an allocation aborts the
// process when NT_BENCH_TRAP_ALLOC=1 is set (run it under a debugger).
void ArmAllocationTrap(bool armed);

// A counter of `total` spread over the benchmark's iterations.
inline benchmark::Counter PerIteration(const benchmark::State& state, uint64_t total) {
  const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
  return benchmark::Counter(static_cast<double>(total) / n);
}

}  // namespace nt::bench
