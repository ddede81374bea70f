/*
 * Turns each situation into a fixed or formatted title and message and passes them to Show, which
 * fills the scene's one DialogBox and then records the title. Both Show and AutoClose reach the
 * box through box(), which creates it when the stored reference is empty. OnStart makes that call
 * early.
 */
#include "services/Dialog.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace nt::game {

void Dialog::OnStart() { box(); }

DialogBox& Dialog::box() {
  DialogBox* b = box_.get();
  if (!b) {
    b = DialogBox::Create(scene());
    box_.Reset(b);
  }
  return *b;
}

void Dialog::Show(std::string_view title, std::string_view message) {
  DialogBox& b = box();
  b.SetButtonLabels("OK");
  // The handler holds nothing of this component: it may outlive it on screen.
  b.Show(title, message, [] { GlobalLog().Info("OK"); });
  shownTitles_.emplace_back(title);
  log().Info("Dialog shown: {}", title);
}

void Dialog::ShowDialogGameCenterSignIn() {
  Show("Game Center Unavailable", "Please sign in to Game Center.");
}

void Dialog::ShowDialogGooglePlayGamesSignIn() {
  Show("Google Play Games Unavailable", "Please sign in to Google Play Games.");
}

void Dialog::ShowDialogInternetConnectionLost() {
  Show("Internet Connection Lost", "Please check it out and try again.");
}

void Dialog::ShowDialogInternetConnectionLost_ScoreReport() {
  Show("Internet Connection Lost", "Please check it out and score will not be registered.");
}

void Dialog::ShowDialogSaveFailed(std::string_view folder, std::string_view reason) {
  // Three lines fit the box; a long folder keeps its end, the part a player
  // recognises.
  constexpr size_t kMaxFolder = 36;
  std::string shown(folder);
  if (shown.size() > kMaxFolder) {
    // Sizes are in bytes: for a 50-byte folder, from is 50 - 33 = 17, so 33 bytes stay and the
    // dots make 36. The loop then skips UTF-8 continuation bytes so the text cannot start inside a
    // character, which can only shorten it.
    size_t from = shown.size() - (kMaxFolder - 3);
    while (from < shown.size() && (static_cast<unsigned char>(shown[from]) & 0xc0) == 0x80) ++from;
    shown = "..." + shown.substr(from);
  }
  Show("Progress Cannot Be Saved",
       fmt::format("Cannot save in {}:\n{}.\nPlay on; this session's progress will be lost.", shown, reason));
}

Routine Dialog::AutoClose() {
  // The box is fetched after the wait, so a dialog opened 8 s into it closes 2 s later, without
  // its OK handler running.
  co_await WaitSeconds{kAutoCloseSeconds};
  box().Dismiss();
}

}  // namespace nt::game
