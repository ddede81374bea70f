#pragma once
// One builder per scene. A builder is the scene's data: its objects, their
// components, the references between them and every scene value.

namespace nt {
class Scene;
}

namespace nt::game {

void BuildBoot(Scene& scene);

}  // namespace nt::game
