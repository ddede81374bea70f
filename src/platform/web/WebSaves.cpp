/*
 * Mounts the save folder and copies it between memory and IndexedDB. Mount stores the callback,
 * and the end of the first copy calls it through an exported C function; Sync then starts the
 * copies outward.
 */
#include "platform/web/WebSaves.h"

#include <emscripten.h>

#include <utility>

#include "engine/Log.h"

namespace {

std::function<void(bool)>& ReadyCallback() {
  static std::function<void(bool)> ready;
  return ready;
}

}  // namespace

// Called by the page when the first copy from IndexedDB has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void nt_web_saves_loaded(int ok) {
  if (!ok) nt::GlobalLog().Warning("Saves: IndexedDB could not be read; starting from defaults");
  // Moved to a local first, so the callback may itself call Mount and store a new one.
  auto ready = std::move(ReadyCallback());
  if (ready) ready(ok != 0);
}

namespace nt::platform {

namespace {

EM_JS(void, nt_web_saves_mount, (const char* dir), {
  const path = UTF8ToString(dir);
  try {
    // Throws if the folder already exists, which is fine here.
    FS.mkdir(path);
  } catch (e) {
  }
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(err) {
    if (err) console.warn('Saves: ' + err);
    _nt_web_saves_loaded(err ? 0 : 1);
  });
});

EM_JS(void, nt_web_saves_sync, (), {
  const saves = Module.ntSaves || (Module.ntSaves = {busy: false, again: false, done: 0, failed: 0});
  if (saves.busy) {
    // Requests during a copy merge: three of them cause one further copy, which picks up all their
    // changes.
    saves.again = true;
    return;
  }
  saves.busy = true;
  const run = function() {
    FS.syncfs(false, function(err) {
      if (err) {
        saves.failed++;
        console.warn('Saves: IndexedDB write failed: ' + err);
      } else {
        saves.done++;
      }
      if (saves.again) {
        saves.again = false;
        run();
      } else {
        saves.busy = false;
      }
    });
  };
  run();
});

}  // namespace

void WebSaves::Mount(std::function<void(bool ok)> ready) {
  ReadyCallback() = std::move(ready);
  nt_web_saves_mount(kDir);
}

void WebSaves::Sync() { nt_web_saves_sync(); }

}  // namespace nt::platform
