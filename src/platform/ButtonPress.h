#pragma once
// Enter (or Space, or a pad's A) presses the button on screen when there is
// exactly one a player could press; with more, the pointer has to choose.
// The browser's input backend uses it; `scratch` is kept by the caller so a
// press allocates nothing once it has grown.

#include <vector>

namespace nt {
class Button;
class Scene;
}  // namespace nt

namespace nt::platform {

// True when a button was pressed.
bool PressOnlyButton(Scene& scene, std::vector<Button*>& scratch);

}  // namespace nt::platform
