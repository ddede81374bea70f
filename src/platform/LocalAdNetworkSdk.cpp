/*
 * Checks the form of a stored key and keeps whether start-up succeeded, so SetSdkKey has to come
 * before InitializeSdk.
 */
#include "platform/LocalAdNetworkSdk.h"

#include <algorithm>

#include "engine/Log.h"

namespace nt::platform {

bool LocalAdNetworkSdk::WellFormedKey(std::string_view key) {
  return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
         });
}

void LocalAdNetworkSdk::InitializeSdk() {
  ++calls_;
  // A malformed key also clears an earlier success. The message states only the expected form,
  // which keeps the key out of the log.
  if (!WellFormedKey(key_)) {
    initialized_ = false;
    GlobalLog().Error("Ad network: not initialised: the SDK key is not {} letters, digits and underscores",
                      kSdkKeyLength);
    return;
  }
  initialized_ = true;
  GlobalLog().Info("Ad network: SDK initialised{}", offline_ ? " (offline: nothing will load)" : "");
}

}  // namespace nt::platform
