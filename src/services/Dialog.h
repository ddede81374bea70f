#pragma once
// Every dialog text of the game. Each Show operation opens the one-button
// alert (DialogBox) with its title and message and returns at once; the OK
// handler only writes "OK" to the debug log. A dialog shown while another is
// open replaces its texts: there is one box, never a stack.
//
// Every shown title is also recorded, in order, in a process-wide list for
// the headless report; clear it when a session starts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentRef.h"
#include "engine/Routine.h"
#include "engine/SingletonComponent.h"
#include "services/DialogBox.h"

namespace nt::game {

class Dialog : public SingletonComponent<Dialog> {
 public:
  static constexpr std::string_view kTypeName = "Dialog";
  static constexpr float kAutoCloseSeconds = 10;

  // Makes the box up front, so showing a dialog later creates no objects.
  void OnStart() override;

  void ShowDialogGameCenterSignIn();
  void ShowDialogGooglePlayGamesSignIn();
  void ShowDialogInternetConnectionLost();
  void ShowDialogInternetConnectionLost_ScoreReport();
  // The data folder takes no saves: where, and why. The game plays on.
  void ShowDialogSaveFailed(std::string_view folder, std::string_view reason);
  // Waits 10 s of game time, then dismisses whatever dialog is on screen.
  // Start it with StartRoutine(AutoClose()).
  Routine AutoClose();

  // The box of this scene, made on first need.
  DialogBox& box();

  static const std::vector<std::string>& shownTitles() { return shownTitles_; }
  static void ClearShownTitles() { shownTitles_.clear(); }

 private:
  void Show(std::string_view title, std::string_view message);

  ComponentRef<DialogBox> box_;
  static inline std::vector<std::string> shownTitles_;
};

}  // namespace nt::game
