#pragma once
// The ad-network SDK of a desktop build: it checks the key's form (86
// letters, digits and underscores) and starts. The key is held in memory
// only; no log line, report or file ever carries it.

#include <string>
#include <string_view>

#include "services/AdNetworkSdk.h"

namespace nt::platform {

class LocalAdNetworkSdk final : public game::AdNetworkSdk {
 public:
  explicit LocalAdNetworkSdk(bool offline) : offline_(offline) {}

  void SetSdkKey(std::string_view key) override { key_.assign(key.data(), key.size()); }
  void InitializeSdk() override;
  bool initialized() const override { return initialized_; }

  static bool WellFormedKey(std::string_view key);
  int initializeCalls() const { return calls_; }

 private:
  bool offline_ = false;
  std::string key_;
  bool initialized_ = false;
  int calls_ = 0;
};

}  // namespace nt::platform
