#pragma once
// The save folder of the browser build: an IDBFS folder, a file system in
// memory that is copied to and from the page's IndexedDB. The store writes
// its files there as on the desktop (temporary file, rename); after every
// commit Sync() copies the folder out, so what IndexedDB holds is always a
// whole commit. Copies never overlap: one asked while another runs follows it.

#include <functional>

namespace nt::platform {

class WebSaves {
 public:
  static constexpr const char* kDir = "/saves";

  // Mounts kDir and fills it from IndexedDB; `ready` runs on a later turn of
  // the page's event loop (true when the copy in worked; false still leaves
  // an empty, usable folder).
  static void Mount(std::function<void(bool ok)> ready);
  static void Sync();
};

}  // namespace nt::platform
