#include "platform/HeadlessPlatform.h"

#include "engine/Engine.h"

namespace nt::platform {

void InstallHeadlessBackends(Engine& /*engine*/) {}

}  // namespace nt::platform
