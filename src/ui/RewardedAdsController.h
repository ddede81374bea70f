#pragma once
// The revive's test of the connection and its signal. CheckRewardedAds asks
// the video-ad service whether its "rewardedVideo" placement is ready (no
// advertisement is ever shown); `revive` is raised when the revive is granted
// and taken down by the revive flow, which then continues the run.

#include "engine/SingletonComponent.h"

namespace nt::game {

class RewardedAdsController : public SingletonComponent<RewardedAdsController> {
 public:
  static constexpr std::string_view kTypeName = "RewardedAdsController";

  bool revive = false;

  // True when "rewardedVideo" is ready; otherwise shows the connection-lost
  // dialog and returns false.
  bool CheckRewardedAds();
};

}  // namespace nt::game
