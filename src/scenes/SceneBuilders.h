#pragma once
// One builder per scene. A builder is the scene's data: its objects, their
// components, the references between them and every scene value.

namespace nt {
class Scene;
}

namespace nt::game {

inline constexpr char kInGameScene[] = "InGameTest";
inline constexpr char kTitleScene[] = "Title";
inline constexpr char kInitSecondScene[] = "InitSecond";
// The run scene held at the densest play, for measuring speed (DenseRunHold).
inline constexpr char kInGameDenseScene[] = "InGameDense";

void BuildBoot(Scene& scene);
void BuildInitSecond(Scene& scene);
void BuildTitle(Scene& scene);
void BuildInGameTest(Scene& scene);
void BuildInGameDense(Scene& scene);

}  // namespace nt::game
