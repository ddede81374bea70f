#pragma once
// The video-ad service, asked only whether a placement is ready: the game's
// test of the connection before it records a high score or revives. No
// advertisement is ever shown.

#include <string_view>

namespace nt::game {

class VideoAdService {
 public:
  static constexpr std::string_view kPlacementVideo = "video";
  static constexpr std::string_view kPlacementRewardedVideo = "rewardedVideo";

  virtual ~VideoAdService() = default;
  virtual bool IsReady(std::string_view placementId) const = 0;
};

}  // namespace nt::game
