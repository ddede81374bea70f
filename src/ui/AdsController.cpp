/*
 * Reduces the ad service's state to a yes or no. A missing service and an unready placement both
 * end in the dialog and false; only the missing service logs a warning.
 */
#include "ui/AdsController.h"

#include "engine/EngineServices.h"
#include "services/Dialog.h"
#include "services/VideoAdService.h"

namespace nt::game {

bool AdsController::CheckAds() {
  const VideoAdService* ads = engine().services().Get<VideoAdService>();
  if (!ads) log().Warning("VideoAdServiceis nothing");
  if (ads && ads->IsReady(VideoAdService::kPlacementVideo)) return true;
  if (Dialog* dialog = Dialog::Instance()) dialog->ShowDialogInternetConnectionLost_ScoreReport();
  return false;
}

}  // namespace nt::game
