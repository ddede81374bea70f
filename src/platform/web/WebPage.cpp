/*
 * Turns visibility changes and back gestures into calls of the owner's callbacks, counting each
 * pause request even if no callback is set. Visibility events carry the WebPage as user data,
 * while the popstate path enters through an exported C function without arguments and finds the
 * object through g_page.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace {

nt::platform::WebPage* g_page = nullptr;

}  // namespace

// Called by the page's popstate listener.
extern "C" EMSCRIPTEN_KEEPALIVE void nt_web_back_gesture() {
  if (g_page) g_page->BackGesture();
}

namespace nt::platform {

namespace {

EM_JS(void, nt_web_trap_back, (int on), {
  if (!on) {
    // removeEventListener needs the very function that was added, which is why it is kept on
    // Module.
    if (Module.ntBack) window.removeEventListener('popstate', Module.ntBack);
    Module.ntBack = null;
    return;
  }
  history.pushState({neonTunnel: true}, document.title);
  Module.ntBack = function() {
    // Stay on the page: the entry goes back for the next gesture.
    history.pushState({neonTunnel: true}, document.title);
    _nt_web_back_gesture();
  };
  window.addEventListener('popstate', Module.ntBack);
});

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebPage*>(user)->VisibilityChanged(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

WebPage::WebPage(std::function<void(PauseReason)> onPause, std::function<void()> onShown)
    : onPause_(std::move(onPause)), onShown_(std::move(onShown)) {
  g_page = this;
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  nt_web_trap_back(1);
}

WebPage::~WebPage() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  nt_web_trap_back(0);
  // If a later WebPage has taken over g_page, its pointer must survive this destructor.
  if (g_page == this) g_page = nullptr;
}

void WebPage::VisibilityChanged(bool hidden) {
  if (!hidden) {
    if (onShown_) onShown_();
    return;
  }
  ++pauseRequests_;
  if (onPause_) onPause_(PauseReason::Hidden);
}

void WebPage::BackGesture() {
  ++pauseRequests_;
  if (onPause_) onPause_(PauseReason::Back);
}

}  // namespace nt::platform
