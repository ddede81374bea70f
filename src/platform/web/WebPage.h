#pragma once
// What the page's life asks of a run: a hidden page (another tab, the phone
// locked, the app switcher) and the phone's back gesture both ask for a
// pause. The back gesture is caught with one extra history entry, put back
// each time it is used, so going back pauses instead of leaving the game.
//
// While the page is hidden the browser stops the frame callbacks; when it
// shows again, onShown runs so the loop can restart its clock.

#include <functional>

namespace nt::platform {

class WebPage {
 public:
  enum class PauseReason { Hidden, Back };

  WebPage(std::function<void(PauseReason)> onPause, std::function<void()> onShown);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // The page's events, also test seams.
  void VisibilityChanged(bool hidden);
  void BackGesture();

  int pauseRequests() const { return pauseRequests_; }

 private:
  std::function<void(PauseReason)> onPause_;
  std::function<void()> onShown_;
  int pauseRequests_ = 0;
};

}  // namespace nt::platform
