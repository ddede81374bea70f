/*
 * Fills a milestone panel once, on the first frame that finds gameState at 1. OnStart hides the
 * panel and resets the slots from 1 up; OnUpdate then shows it and walks the milestone table,
 * writing the colour and text of each one reached into the matching slot.
 */
#include "stage/ProgressStatus2Manager.h"

#include "core/GameManager.h"

namespace nt::game {

namespace {
struct Milestone {
  int score;
  Color color;
  std::string_view text;
};
using P = ProgressStatus2Manager;
// Nothing between 35000 and 50000.
constexpr Milestone kMilestones[] = {
    {5000, P::cyberColorOrange, "5000"},       {10000, P::cyberColorBluePurple, "10000"},
    {15000, P::cyberColorGreen, "15000"},      {20000, P::cyberColorLightBlue, "20000"},
    {25000, P::cyberColorPink, "25000"},       {30000, P::cyberColorRed, "30000"},
    {35000, P::cyberColorPurple, "35000"},     {50000, P::cyberColorWhite, "50000"},
};
}  // namespace

void ProgressStatus2Manager::OnStart() {
  if (progressStatus) progressStatus->SetActive(false);
  // Slot 0 keeps what the scene gave it.
  for (size_t i = 1; i < note.size(); ++i) {
    if (note[i]) note[i]->color = noteDefaultColor;
  }
  for (size_t i = 1; i < noteText.size(); ++i) {
    if (noteText[i]) noteText[i]->SetText(noteDefaultText);
  }
}

void ProgressStatus2Manager::OnUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != 1 || atOnce) return;
  if (progressStatus) progressStatus->SetActive(true);
  atOnce = true;
  const int s = gm->addScoreTmp;
  size_t m = 1;
  for (const Milestone& stone : kMilestones) {
    // The table must stay in ascending order, because the first milestone out of reach ends the
    // walk. A score of 12000 fills slots 1 and 2 and leaves the later ones at their defaults.
    if (s < stone.score) break;
    if (m < note.size() && note[m]) note[m]->color = stone.color;
    if (m < noteText.size() && noteText[m]) noteText[m]->SetText(stone.text);
    ++m;
  }
}

}  // namespace nt::game
