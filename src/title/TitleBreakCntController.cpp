#include "title/TitleBreakCntController.h"

#include <fmt/format.h>

#include <limits>

#include "core/EncryptedPrefs.h"

namespace nt::game {

void TitleBreakCntController::OnStart() {
  breakNum = EncryptedPrefs::LoadInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, 0);
  Show();
}

void TitleBreakCntController::UpdateBreakCnt() {
  // A stored count at the top of the range stays there rather than wrapping.
  if (breakNum < std::numeric_limits<int>::max()) ++breakNum;
  Show();
}

void TitleBreakCntController::SaveBreakCnt() { EncryptedPrefs::SaveInt(ENCRYPTED_PLAYER_TITLE_BREAK_KEY, breakNum); }

void TitleBreakCntController::Show() {
  if (!textBreakCnt) return;
  char buf[16];
  auto end = fmt::format_to_n(buf, sizeof buf, "{}", breakNum).out;
  textBreakCnt->SetText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

}  // namespace nt::game
