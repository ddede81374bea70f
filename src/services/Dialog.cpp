#include "services/Dialog.h"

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

Routine Dialog::AutoClose() {
  co_await WaitSeconds{kAutoCloseSeconds};
  box().Dismiss();
}

}  // namespace nt::game
