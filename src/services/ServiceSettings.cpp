/*
 * Reads both settings from the environment on every call and falls back to the build's value; a
 * build lacking either default stops at compile time.
 */
#include "services/ServiceSettings.h"

#include <cstdlib>

#ifndef NT_LEADERBOARD_ID_DEFAULT
#error "NT_LEADERBOARD_ID_DEFAULT comes from the build (NT_LEADERBOARD_ID)"
#endif
#ifndef NT_AD_SDK_KEY_DEFAULT
#error "NT_AD_SDK_KEY_DEFAULT comes from the build (NT_AD_SDK_KEY)"
#endif

namespace nt::game {

namespace {
std::string SettingOr(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  // Copies the text, so the result doesn't depend on the environment's own storage.
  return v && *v ? std::string(v) : std::string(fallback);
}
}  // namespace

std::string ServiceSettings::LeaderboardId() { return SettingOr(kLeaderboardIdVariable, NT_LEADERBOARD_ID_DEFAULT); }

std::string ServiceSettings::AdNetworkSdkKey() { return SettingOr(kAdSdkKeyVariable, NT_AD_SDK_KEY_DEFAULT); }

}  // namespace nt::game
