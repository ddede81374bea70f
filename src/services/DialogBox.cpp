#include "services/DialogBox.h"

#include "engine/RectTransform.h"
#include "engine/UISystem.h"
#include "scenes/SceneKit.h"

namespace nt::game {

namespace {
const Color kBackdrop{0, 0, 0, 0.6f};
const Color kWindow{0.08f, 0.09f, 0.12f, 0.96f};
const Color kButton{0.16f, 0.55f, 0.95f, 1};
}  // namespace

DialogBox* DialogBox::Create(Scene& scene) {
  Canvas* canvas = kit::NewCanvas(scene, std::string(kPanelName), kSortingOrder);
  GameObject* root = &canvas->gameObject();
  auto* box = root->AddComponent<DialogBox>();
  box->canvas_ = canvas;

  // The backdrop is a pointer target covering the screen: presses meant for
  // the game's buttons underneath land on it instead, which makes the box modal.
  GameObject* backdrop = kit::UIFullScreen(scene, root, "DialogBackdrop");
  kit::AddImage(backdrop, kBackdrop);
  backdrop->AddComponent<PointerEvents>();

  GameObject* window = kit::UIElement(scene, root, "DialogWindow", Vec2(0, 0), Vec2(1100, 520));
  kit::AddImage(window, kWindow);
  GameObject* title = kit::UIElement(scene, window, "DialogTitle", Vec2(0, 170), Vec2(1000, 90));
  box->titleText_ = kit::AddText(title, "", 60);
  box->titleText_->bold = true;
  GameObject* message = kit::UIElement(scene, window, "DialogMessage", Vec2(0, 30), Vec2(1000, 150));
  box->messageText_ = kit::AddText(message, "", 42);

  GameObject* ok = kit::UIElement(scene, window, std::string(kButtonName), Vec2(0, -170), Vec2(320, 110));
  kit::AddImage(ok, kButton);
  box->ok_ = ok->AddComponent<Button>();
  GameObject* label = kit::UIFullScreen(scene, ok, "OKLabel");
  box->buttonText_ = kit::AddText(label, "", 48);
  box->ok_->AddListener([box] { box->OnOk(); });

  root->SetActive(false);
  // Pointer presses reach UI only through the scene's UI system.
  scene.GetSystem<UISystem>();
  return box;
}

void DialogBox::SetButtonLabels(std::string_view positive) { buttonText_->SetText(positive); }

void DialogBox::Show(std::string_view title, std::string_view message, std::function<void()> positiveHandler) {
  titleText_->SetText(title);
  messageText_->SetText(message);
  handler_ = std::move(positiveHandler);
  gameObject().SetActive(true);
}

void DialogBox::Dismiss() {
  gameObject().SetActive(false);
  handler_ = nullptr;
}

void DialogBox::OnOk() {
  // Closed before the handler runs, so a handler that opens another dialog keeps it open.
  std::function<void()> handler = std::move(handler_);
  Dismiss();
  if (handler) handler();
}

}  // namespace nt::game
