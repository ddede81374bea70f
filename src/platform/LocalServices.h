#pragma once
// Installs the local outside services into an engine: the games service,
// analytics, video-ad readiness and the ad-network SDK. Installing again
// replaces them (the runner does, once it knows the data folder and the
// player's choices).

#include <string>

namespace nt {
class Engine;
}

namespace nt::platform {

struct LocalServiceOptions {
  std::string dataDir;       // empty: nothing is read or written
  bool offline = false;      // sign-ins and reports fail, no placement is ready
  bool noAnalytics = false;  // the analytics check reports UnavailableDisabled
};

void InstallLocalServices(Engine& engine, const LocalServiceOptions& options);

}  // namespace nt::platform
