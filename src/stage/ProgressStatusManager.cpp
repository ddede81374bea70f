#include "stage/ProgressStatusManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/Time.h"

namespace nt::game {

void ProgressStatusManager::AtFirst() {
  barValue = 0;
  t = 0;
  atOnce = false;
  if (progressStatus) progressStatus->SetActive(false);
}

void ProgressStatusManager::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->gameState == 1 && !atOnce) {
    if (progressStatus) progressStatus->SetActive(true);
    atOnce = true;
    const int s = gm->addScoreTmp;
    const int row = Row(s);
    // The results never open a hidden label; the top row always reads "CRAZY".
    const float fraction = ShowRow(s, row, {-1, true});
    // Row 16 is full from 300000 on; a negative score (a negative points
    // setting) shares the row but has covered none of it.
    barValue = row == kTopRow ? (s < 0 ? 0.0f : 1.0f) : fraction;
  }
  tVal = std::max(0.075f, 2 * (barValue - t));
  t += time().deltaTime * tVal;
  if (t > barValue) t = barValue;
  if (bar) bar->SetValue(t);
}

}  // namespace nt::game
