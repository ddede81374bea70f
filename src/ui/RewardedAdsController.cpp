/*
 * A missing video-ad service is logged and then handled like a placement that is not ready: the
 * dialog is shown if there is one, and the caller gets false.
 */
#include "ui/RewardedAdsController.h"

#include "engine/EngineServices.h"
#include "services/Dialog.h"
#include "services/VideoAdService.h"

namespace nt::game {

bool RewardedAdsController::CheckRewardedAds() {
  const VideoAdService* ads = engine().services().Get<VideoAdService>();
  if (!ads) log().Warning("VideoAdServiceis nothing");
  if (ads && ads->IsReady(VideoAdService::kPlacementRewardedVideo)) return true;
  if (Dialog* dialog = Dialog::Instance()) dialog->ShowDialogInternetConnectionLost();
  return false;
}

}  // namespace nt::game
