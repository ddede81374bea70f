#pragma once
// The ad-network SDK, given its key and initialised once at boot. The game
// relies on nothing it returns. The key is never logged, shown or stored.

#include <string_view>

namespace nt::game {

class AdNetworkSdk {
 public:
  // 86 letters, digits and underscores.
  static constexpr size_t kSdkKeyLength = 86;

  virtual ~AdNetworkSdk() = default;
  virtual void SetSdkKey(std::string_view key) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool initialized() const = 0;
};

}  // namespace nt::game
