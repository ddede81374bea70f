#pragma once
// A modal alert drawn with the engine's UI: a dimmed backdrop that swallows
// pointer presses, a window with a title, a message and one button on an
// object named "OK" (so the input script's "press OK" answers it). Showing
// returns at once and the game runs on underneath; pressing the button closes
// the box, then runs its handler (on the main thread, like every UI press).
//
// The box sits on the root of its own panel (a canvas above every game
// canvas), so the box and the objects it drives come and go together.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"

namespace nt::game {

class DialogBox : public Component {
 public:
  static constexpr std::string_view kTypeName = "DialogBox";
  std::string_view typeName() const override { return kTypeName; }

  static constexpr int kSortingOrder = 1000;  // above every game canvas
  static constexpr std::string_view kPanelName = "DialogCanvas";
  static constexpr std::string_view kButtonName = "OK";

  DialogBox() = default;
  DialogBox(const DialogBox&) = delete;  // owns its panel objects

  // Makes the panel (closed) as a new root of the scene.
  static DialogBox* Create(Scene& scene);

  // Only a positive button exists; the game never asks for a negative one.
  void SetButtonLabels(std::string_view positive);
  // Opens the box with these texts, or retitles it if already open.
  void Show(std::string_view title, std::string_view message, std::function<void()> positiveHandler);
  // Closes the box without running the handler; closed stays closed.
  void Dismiss();

  bool isOpen() const { return gameObject().activeSelf(); }
  const std::string& title() const { return titleText_->text(); }
  const std::string& message() const { return messageText_->text(); }
  const std::string& buttonLabel() const { return buttonText_->text(); }
  Canvas* canvas() const { return canvas_; }
  Button* okButton() const { return ok_; }

 private:
  void OnOk();

  Canvas* canvas_ = nullptr;
  Text* titleText_ = nullptr;
  Text* messageText_ = nullptr;
  Text* buttonText_ = nullptr;
  Button* ok_ = nullptr;
  std::function<void()> handler_;
};

}  // namespace nt::game
