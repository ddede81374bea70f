// Feeds arbitrary bytes to the preference file loader. Whatever loads must
// write back to a text that loads to the same map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nt::PrefsStore first;
  if (!first.FromText(text)) {
    if (first.size() != 0) __builtin_trap();  // a rejected file loads nothing
    return 0;
  }
  nt::PrefsStore second;
  if (!second.FromText(first.ToText())) __builtin_trap();
  if (second.entries() != first.entries()) __builtin_trap();
  return 0;
}
