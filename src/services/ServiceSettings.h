#pragma once
// The outside services' settings that come from the build, each with an
// environment override: the leaderboard identifier of the high score and the
// ad-network SDK key. The key is never logged, shown or stored.

#include <string>
#include <string_view>

namespace nt::game {

class ServiceSettings {
 public:
  ServiceSettings() = delete;

  static constexpr char kLeaderboardIdVariable[] = "NEON_TUNNEL_LEADERBOARD_ID";
  static constexpr char kAdSdkKeyVariable[] = "NEON_TUNNEL_AD_SDK_KEY";

  // NT_LEADERBOARD_ID, or the variable when it is set and not empty.
  static std::string LeaderboardId();
  // NT_AD_SDK_KEY, or the variable when it is set and not empty. The SDK
  // checks its form.
  static std::string AdNetworkSdkKey();
};

}  // namespace nt::game
