#include "MallocCounter.h"

#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {

std::atomic<uint64_t> g_mallocs{0};
std::atomic<bool> g_recording{false};

// A fixed table, so noting a site never allocates.
struct Site {
  std::atomic<void*> address{nullptr};
  std::atomic<uint64_t> count{0};
};
constexpr int kSites = 512;
Site g_sites[kSites];
thread_local bool t_inside = false;

// The executable's own code: addresses between these.
uintptr_t g_exeBase = 0, g_exeStart = 0, g_exeEnd = 0;

int FindExecutable(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && info->dlpi_name[0] != '\0') return 0;  // the first, unnamed object is the executable
  g_exeBase = info->dlpi_addr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
      g_exeStart = info->dlpi_addr + ph.p_vaddr;
      g_exeEnd = g_exeStart + ph.p_memsz;
    }
  }
  return 1;
}

void Note() {
  if (t_inside) return;
  t_inside = true;
  void* frames[48];
  const int n = backtrace(frames, 48);
  // Frame 0 is here, 1 the malloc below; the first frame of ours after the
  // allocator is the caller of interest.
  for (int i = 2; i < n; ++i) {
    const auto a = reinterpret_cast<uintptr_t>(frames[i]);
    if (a < g_exeStart || a >= g_exeEnd) continue;
    for (Site& s : g_sites) {
      void* expected = nullptr;
      if (s.address.load() == frames[i] || s.address.compare_exchange_strong(expected, frames[i]) ||
          expected == frames[i]) {
        s.count.fetch_add(1, std::memory_order_relaxed);
        break;
      }
    }
    break;
  }
  t_inside = false;
}

inline void Count() {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  if (g_recording.load(std::memory_order_relaxed)) Note();
}

}  // namespace

namespace nt::bench {

uint64_t MallocCount() { return g_mallocs.load(std::memory_order_relaxed); }

void RecordMallocSites(bool on) {
  if (on && g_exeEnd == 0) {
    dl_iterate_phdr(FindExecutable, nullptr);
    void* warm[4];
    backtrace(warm, 4);  // its first call loads the unwinder, which allocates
  }
  g_recording.store(on);
}

void PrintMallocSites(std::FILE* out, double perFrames) {
  Site* order[kSites];
  int n = 0;
  for (Site& s : g_sites) {
    if (s.address.load()) order[n++] = &s;
  }
  std::sort(order, order + n, [](const Site* a, const Site* b) { return a->count.load() > b->count.load(); });
  for (int i = 0; i < n; ++i) {
    const auto a = reinterpret_cast<uintptr_t>(order[i]->address.load());
    // A return address: the call is just before it.
    std::fprintf(out, "%8.2f  0x%zx\n", static_cast<double>(order[i]->count.load()) / perFrames,
                 static_cast<size_t>(a - g_exeBase - 1));
  }
}

}  // namespace nt::bench

extern "C" {
void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}
}
