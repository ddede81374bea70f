#pragma once
// Video-ad readiness of a desktop build: the two placements the game asks
// about ("video", "rewardedVideo") are ready while the game is online and
// never when it runs offline. Other placements are never ready. No
// advertisement exists here; every answer is logged and counted.

#include <string_view>

#include "services/VideoAdService.h"

namespace nt::platform {

class LocalVideoAdService final : public game::VideoAdService {
 public:
  explicit LocalVideoAdService(bool offline) : offline_(offline) {}

  bool IsReady(std::string_view placementId) const override;

  bool offline() const { return offline_; }
  int queries() const { return queries_; }

 private:
  bool offline_ = false;
  mutable int queries_ = 0;
};

}  // namespace nt::platform
