#pragma once
// The results' test of the connection: asks the video-ad service whether its
// "video" placement is ready. When it is not (offline, or no service), the
// player is told that the score will not be registered, and the results
// compare, store and report no high score.

#include "engine/SingletonComponent.h"

namespace nt::game {

class AdsController : public SingletonComponent<AdsController> {
 public:
  static constexpr std::string_view kTypeName = "AdsController";

  // True when "video" is ready; otherwise shows the score-report
  // connection-lost dialog and returns false.
  bool CheckAds();
};

}  // namespace nt::game
